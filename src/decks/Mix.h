#pragma once
// The mix of the two decks as far as the decks share it: the crossfader and its fade, the master volume,
// talk-over, the mute flags, the automatic mix and the play mode. Changes that other parts show are
// announced by signals; the sliders on the main window follow the values and write them back.

#include <QObject>
#include <QString>

namespace sonavi {

class Mix : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The crossfader's step per tick: -1 or +1 fade, -100 or +100 jump, 0 idle.
    int FadeDirection() const { return fadeDirection_; }
    void setFadeDirection(int step) { fadeDirection_ = step; }
    // 1: a crossfader at its end stops the deck it has faded out; 0 at start.
    int FaderStopsFarDeck() const { return faderStopsFarDeck_; }
    void setFaderStopsFarDeck(int on) { faderStopsFarDeck_ = on; }
    // Runs of the crossfader's change handling while FaderStopsFarDeck is armed.
    int FaderMoveCount() const { return faderMoveCount_; }
    void setFaderMoveCount(int count) { faderMoveCount_ = count; }
    // The automatic mix has been started for the title now ending.
    bool MixStarted() const { return mixStarted_; }
    void setMixStarted(bool started) { mixStarted_ = started; }
    // "Probehoeren" while a title plays as a pre-listening (the automatic mix leaves it alone), "Player"
    // after a start from a playlist.
    const QString& PlayMode() const { return playMode_; }
    void setPlayMode(const QString& mode) { playMode_ = mode; }
    bool preListening() const { return playMode_ == QLatin1String("Probehoeren"); }
    // Index (from 1) of the playlist row being started on a deck.
    qint16 PlayingRow() const { return playingRow_; }
    void setPlayingRow(int row) { playingRow_ = static_cast<qint16>(row); }

    // The crossfader SFader's value: -100 Player 1 alone, 0 both, 100 Player 2 alone.
    int crossfader() const { return crossfader_; }
    void setCrossfader(int value)
    {
        if (value == crossfader_)
            return;
        crossfader_ = value;
        emit crossfaderChanged(value);
    }

    // The master volume hscroll1, 0..100.
    static constexpr int kDesignMasterVolume = 35;
    int masterVolume() const { return masterVolume_; }
    void setMasterVolume(int value)
    {
        if (value == masterVolume_)
            return;
        masterVolume_ = value;
        emit masterVolumeChanged(value);
    }

    // Talk-over: the microphone is open and the music ducked.
    bool talkOver() const { return talkOver_; }
    void setTalkOver(bool on)
    {
        if (on == talkOver_)
            return;
        talkOver_ = on;
        emit talkOverChanged(on);
    }

    // Mute flags: "" or "1".
    const QString& muted(int deck) const { return deck == 2 ? Player2Muted : Player1Muted; }
    bool isMuted(int deck) const { return !muted(deck).isEmpty(); }
    void setMuted(int deck, bool on)
    {
        QString& flag = deck == 2 ? Player2Muted : Player1Muted;
        if (flag.isEmpty() != on)
            return;
        flag = on ? QStringLiteral("1") : QString();
        emit muteChanged(deck, on);
    }
    void clearMuteFlags()
    {
        setMuted(1, false);
        setMuted(2, false);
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
    void crossfaderChanged(int value);
    void masterVolumeChanged(int value);
    void talkOverChanged(bool on);
    void muteChanged(int deck, bool on);
    void muteMarksHidden();
    void mixPointBlinks();

private:
    int fadeDirection_ = 0;
    int faderStopsFarDeck_ = 0;
    int faderMoveCount_ = 0;
    bool mixStarted_ = false;
    QString playMode_;
    qint16 playingRow_ = 0;
    QString Player1Muted;
    QString Player2Muted;
    int crossfader_ = 0;
    int masterVolume_ = kDesignMasterVolume;
    bool talkOver_ = false;
    bool autoMix_ = false;
    bool scheduledTitle_ = false;
};

} // namespace sonavi
