#pragma once
// One deck (Player 1 or Player 2): its stream, its play state with the status text its label shows, the
// loaded title's values and its pitch. Every change that other parts react to is announced by a signal.

#include "platform/audio/audio.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class QLabel;

namespace sonavi {

// The values of the title a deck has loaded, read once when it starts.
struct StartedTitle {
    int deck = 0;
    QString path;
    QString artist;
    QString title;
    QString format;  // "MP3" or "OGG"
    int bitrate = 0; // kbps
    int sampleRate = 0; // 0 when unreadable
    QString album;
    QString year;
    QString genre;
    QString comment; // the ID3v1 comment
    QString rating;  // the last "MusicMatch_Preference" comment
    QString lyric;
};

class Deck : public QObject {
    Q_OBJECT
public:
    explicit Deck(int number, QObject* parent = nullptr);

    int number() const { return number_; }

    // The stream last loaded; it stays after the stream was freed elsewhere.
    audio::Handle Stream() const { return stream_; }
    // The file last loaded (also when it could not be opened).
    const QString& Path() const { return path_; }
    void setLoaded(audio::Handle stream, const QString& path);

    // The play state of the stream: 0 paused, 1 playing, 2 stopped or the start failed. The status text
    // (Label14 / Label15) usually follows it, but not always: a failed start reads "play" with state 2, a
    // scan reads "scan" while the stream plays, a halt before the next title keeps the text.
    int DeckState() const { return deckState_; }
    void setDeckState(int state) { deckState_ = state; }
    const QString& status() const { return status_; }
    // A real change of the text is announced at once (titleStarted or leftPlay, then stateChanged).
    void setStatus(const QString& text);
    // The label that shows the status text (nullptr detaches).
    void attachStatusLabel(QLabel* label);
    // The status reads "play" and the deck does not play an audio CD.
    bool isPlaying() const;

    const StartedTitle& title() const { return title_; }
    void setTitle(const StartedTitle& title);

    // The rate last applied by the pitch slider, unrounded.
    double pitchRate() const { return pitchRate_; }
    void setPitchRate(double rate) { pitchRate_ = rate; }

    // 0..255: the last spectrum; 256 is never written.
    std::array<float, 257>& Spectrum() { return spectrum_; }

    // Player 2 plays an audio CD (its list then holds the CD's tracks); the CD stream, 0 when none.
    bool playsAudioCd() const { return audioCd_; }
    void setPlaysAudioCd(bool on) { audioCd_ = on; }
    audio::Handle cdStream() const { return cdStream_; }
    void setCdStream(audio::Handle stream) { cdStream_ = stream; }

    // The remaining time "mm:ss" that lblCount shows; a real change is announced.
    const QString& remainingTime() const { return remainingTime_; }
    void setRemainingTime(const QString& text);

    // Requests that the deck's controls carry out.
    void askPitchSlider(int value) { emit pitchSliderSet(number_, value); }
    void askNextTitle() { emit nextTitleAsked(number_); }
    void resetClock(const QString& clock) { emit clockReset(number_, clock); }
    void announceLoaded() { emit loaded(number_); }
    void announceTitleEnded() { emit titleEnded(number_); }

signals:
    void stateChanged(int deck);
    // The status became "play" (not on an audio CD): the loaded title's values.
    void titleStarted(const sonavi::StartedTitle& title);
    // The status changed to anything but playing.
    void leftPlay(int deck);
    // The title came to its end and was stopped.
    void titleEnded(int deck);
    void remainingTimeChanged(int deck, const QString& text);
    // A file was loaded: the volumes are due (ActVol).
    void loaded(int deck);
    // The pitch slider is to take value (a title start resets it to 100).
    void pitchSliderSet(int deck, int value);
    // The next-title button of the deck is to be pressed.
    void nextTitleAsked(int deck);
    // The clock back to its start: SPos 0, LTiempo clock, lblCount "00:00".
    void clockReset(int deck, const QString& clock);

private:
    int number_;
    audio::Handle stream_ = 0;
    QString path_;
    int deckState_ = 2;
    QString status_ = QStringLiteral("bereit"); // the labels' design text
    QPointer<QLabel> statusLabel_;
    StartedTitle title_;
    double pitchRate_ = 44100;
    std::array<float, 257> spectrum_ {};
    bool audioCd_ = false;
    audio::Handle cdStream_ = 0;
    QString remainingTime_ = QStringLiteral("00:00");
};

} // namespace sonavi
