#pragma once
// One deck (Player 1 or Player 2): its stream and what the engine does with it, its play state with the
// status text its label shows, the loaded title's values and its pitch. Every change that other parts
// react to is announced by a signal; the composition root connects the receivers.

#include "decks/playstate.h"
#include "platform/audio/audio.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class QLabel;

namespace sonavi {

class DeckSet;

// How a title came to start; the receivers of Deck::titleStarted take from it what the start sets off
// (the charts count, the cover, the screensaver...).
enum class StartedBy {
    Playlist,     // PlaySelected: Play, a double click, a fade button, the scan
    NextTitle,    // the next-title buttons, also pressed by the automatic mix and continuous play
    PreListening, // the archive's play button: the archive's current record in the play mode "Probehoeren"
    WishList,     // "Titel abspielen" of the wish list
    CommandLine,  // a file named on the command line
};

// The values of the title a deck has loaded, read once when it starts.
struct StartedTitle {
    int deck = 0;
    QString path;
    QString artist;
    QString title;
    QString format;  // "MP3", "OGG", "WAV", "FLAC", "AIFF", "XM"... (titleformat.h)
    std::optional<int> bitrate = 0; // kbps; none for a tracker module
    int sampleRate = 0; // 0 when unreadable
    QString album;
    QString year;
    QString genre;
    QString comment; // the ID3v1 comment
    QString rating;  // the last "MusicMatch_Preference" comment
    QString lyric;
    StartedBy by = StartedBy::Playlist;
};

// What the engine last did with the deck's stream: paused, started, or stopped (also when its start
// failed). It differs from the play state where a failed start still reads Playing, a muted or scanned
// deck plays, or a deck halts for its next title.
enum class StreamState { Paused = 0, Playing = 1, Stopped = 2 };

class Deck : public QObject {
    Q_OBJECT
public:
    Deck(int number, DeckSet& set);

    int number() const { return number_; }

    // The stream last loaded; it stays after the stream was freed (the engine then refuses calls on it).
    audio::Handle Stream() const { return stream_; }
    // The file last loaded (also when it could not be opened).
    const QString& Path() const { return path_; }

    // The deck holds a stream made elsewhere, as if it had loaded the file.
    void setLoaded(audio::Handle stream, const QString& path)
    {
        stream_ = stream;
        path_ = path;
    }
    // Frees the stream and loads the file as the new one, with the equalizer and reverb when they are on;
    // then announces loaded (the volumes follow it). The new handle, 0 when the file cannot be opened.
    // The stream state stays. The file's sound is opened beforehand, beside the window (nullptr: the file
    // will not play).
    audio::Handle load(const QString& path, std::unique_ptr<audio::Decoder> sound);
    // The same, opening the file on the calling thread within the open's deadline: for a caller that may wait.
    audio::Handle load(const QString& path);
    // Announces the start (announcePlay) and starts the stream, looping, where it stands.
    void start();
    // Pause came while the title loaded: the stream starts without a sound and pauses at once, so that it stands
    // paused at its start and resume goes on from there (Paused; Stopped when it will not play). Nothing is
    // announced: the play state stays the pause's. The clock shows the stream where it stands.
    void startPaused();
    // The stream pauses: Paused.
    void pause();
    // The stream pauses where it stands, keeps its place and stays allocated: Stopped. The play state
    // stays; callers that show the stop set it.
    void stop();
    // The stream goes on: Playing (whatever the engine answers).
    void resume();
    // The stream is let go; the handle stays.
    void freeStream();
    // A start (or a reload) that left the deck no title to play: the deck holds nothing of the title before,
    // neither its stream nor its values; its status reads "Fehler!", its clock stands at "00:00/00:00", and
    // startFailed follows, so that nothing shows the title before any more.
    void failStart();
    // 0..100, passed on untested.
    void setVolume(int volume);
    // The stream is playing (perhaps still waiting for its first data).
    bool sounds() const;

    // Positions and lengths in whole seconds (halves to even); negative when the stream is gone.
    qint32 positionSeconds() const;
    qint32 positionMinutes() const;
    qint32 positionSecondsPart() const; // 0..59; 0 for a negative position
    qint32 lengthSeconds() const;
    // The title has played through its end: the stream loops, so it goes on from its start. A seek back is
    // no end.
    bool wentRound() const;
    // Moves to the percentage of the length, to a whole second; 0 rewinds.
    void seekPercent(int percent);
    // Fills Spectrum()[0..255] with the current spectrum.
    void fetchSpectrum();

    StreamState DeckState() const { return streamState_; }
    // Without the engine: the main window's loading, and a reload that must not change the state.
    void setDeckState(StreamState state) { streamState_ = state; }

    PlayState state() const { return state_; }
    QString status() const { return statusText(state_); }
    // A real change is announced at once: playing or stopped, then stateChanged.
    void setState(PlayState state);
    // The deck (again) plays: the state passes through Starting to Playing, so that a deck that already
    // played announces the start as well.
    void announcePlay();
    // The label that shows the status text (nullptr detaches).
    void attachStatusLabel(QLabel* label);
    // The state is Playing and the deck does not play an audio CD.
    bool isPlaying() const;

    const StartedTitle& title() const { return title_; }
    void setTitle(const StartedTitle& title);
    // The start routine has started the title: titleStarted with its values.
    void announceTitleStarted() { emit titleStarted(title_); }

    // The rate last applied by the pitch slider, unrounded.
    double pitchRate() const { return pitchRate_; }
    void setPitchRate(double rate) { pitchRate_ = rate; }

    // 0..255: the last spectrum; 256 is never written.
    std::array<float, 257>& Spectrum() { return spectrum_; }

    // Player 2 plays an audio CD (its list then holds the CD's tracks); the CD stream, 0 when none. Both
    // are asked of the set's AudioCdSource; Player 1 never plays a CD.
    bool playsAudioCd() const;
    audio::Handle cdStream() const;

    // The remaining time "mm:ss" that lblCount shows; a real change is announced.
    const QString& remainingTime() const { return remainingTime_; }
    void setRemainingTime(const QString& text);

    // Requests that the deck's controls carry out.
    void askPitchSlider(int value) { emit pitchSliderSet(number_, value); }
    void askNextTitle() { emit nextTitleAsked(number_); }
    void resetClock(const QString& clock) { emit clockReset(number_, clock); }
    // The clock shows where the stream stands.
    void showTime() { emit timeShown(number_, positionSeconds(), lengthSeconds()); }
    void announceTitleEnded() { emit titleEnded(number_); }

signals:
    void stateChanged(int deck);
    // The state became Playing (a start, a resume, the end of muting; not on an audio CD): the values of
    // the title loaded.
    void playing(const sonavi::StartedTitle& title);
    // The state changed to anything but playing.
    void stopped(int deck);
    // A title from a playlist is about to start on the deck (PlaySelected, the next title): the
    // pre-listening in the headphones ends.
    void titleStarting(int deck);
    // The start routine started a title on the deck (also one whose file would not play).
    void titleStarted(const sonavi::StartedTitle& title);
    // The title came to its end and was stopped.
    void titleEnded(int deck);
    // A start on the deck failed (failStart): what showed the title before is cleared.
    void startFailed(int deck);
    void remainingTimeChanged(int deck, const QString& text);
    // A file was loaded: the volumes are due (ActVol).
    void loaded(int deck);
    // The pitch slider is to take value (a title start resets it to 100).
    void pitchSliderSet(int deck, int value);
    // The next-title button of the deck is to be pressed.
    void nextTitleAsked(int deck);
    // The clock back to its start: SPos 0, LTiempo clock, lblCount "00:00".
    void clockReset(int deck, const QString& clock);
    // The clock at position of length (seconds): LTiempo, lblCount and SPos.
    void timeShown(int deck, qint32 position, qint32 length);

private:
    // The new stream of path takes the old one's place, with its effects: loaded.
    audio::Handle takeStream(const QString& path, audio::Handle stream);

    int number_;
    DeckSet& set_;
    audio::Handle stream_ = 0;
    QString path_;
    StreamState streamState_ = StreamState::Stopped;
    PlayState state_ = PlayState::Ready;
    QPointer<QLabel> statusLabel_;
    StartedTitle title_;
    double pitchRate_ = 44100;
    std::array<float, 257> spectrum_ {};
    QString remainingTime_ = QStringLiteral("00:00");
};

} // namespace sonavi
