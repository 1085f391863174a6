#pragma once
// The mix of the two decks as far as the decks share it: the fade of the crossfader, the mute flags, the
// automatic mix and the play mode. Changes that other parts show are announced by signals.

#include <QObject>
#include <QString>

namespace sonavi {

class Mix : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The crossfader's step per tick: -1 or +1 fade, -100 or +100 jump, 0 idle.
    int FadeDirection = 0;
    // 1: a crossfader at its end stops the deck it has faded out; 0 at start.
    int FaderStopsFarDeck = 0;
    // Runs of the crossfader's change handling while FaderStopsFarDeck is armed.
    int FaderMoveCount = 0;
    // The automatic mix has been started for the title now ending.
    bool MixStarted = false;
    // "Probehoeren" while a title plays as a pre-listening (the automatic mix leaves it alone), "Player"
    // after a start from a playlist.
    QString PlayMode;
    // Index (from 1) of the playlist row being started on a deck.
    qint16 PlayingRow = 0;

    // Mute flags: "" or "1".
    QString& muted(int deck) { return deck == 2 ? Player2Muted : Player1Muted; }
    QString Player1Muted;
    QString Player2Muted;
    void clearMuteFlags()
    {
        Player1Muted.clear();
        Player2Muted.clear();
    }
    // The mute marks go (the flags stay as they are).
    void hideMuteMarks() { emit muteMarksHidden(); }

    // The automatic mix switch (CAutoDJ) is on.
    bool autoMixOn() const { return autoMix_; }
    void setAutoMix(bool on) { autoMix_ = on; }
    // The scheduled title's stream is playing; the crossfader then leaves the volumes alone.
    bool scheduledTitlePlaying() const { return scheduledTitle_; }
    void setScheduledTitlePlaying(bool on) { scheduledTitle_ = on; }

    // The mix-point label is to blink (a fader drag or a starting mix).
    void blinkMixPoint() { emit mixPointBlinks(); }

signals:
    void muteMarksHidden();
    void mixPointBlinks();

private:
    bool autoMix_ = false;
    bool scheduledTitle_ = false;
};

} // namespace sonavi
