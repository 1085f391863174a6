#pragma once
// Player 2's audio CD mode: entering and leaving it, playing a track of the disc on a CD stream, the
// 40 ms display timer Timer8, the end of playback after a read error, and loading the disc's stored
// names. It keeps the shared CD state up to date; what the mode changes on Player 2, its playlist, the
// menus and the display goes out as signals that the composition root connects.

#include "cd/CdBase.h"
#include "cd/CdState.h"
#include "platform/audio/cd.h"

#include <QObject>
#include <QVector>
#include <memory>

class QComboBox;
class QLabel;
class QTimer;
class QWidget;

namespace sonavi {

class CdTrackStream;
struct Config;

class AudioCdPlayer : public QObject {
    Q_OBJECT
public:
    // The hidden drive list cmbCDs goes into Player 2's frame, the CD symbol imgCD into its display.
    // settings: the CDDB server, the data folder's disc files and the continuous play switch.
    AudioCdPlayer(CdState& state, const Config& settings, QWidget* frame, QWidget* display, QObject* parent = nullptr);
    ~AudioCdPlayer() override;

    CdState& state;
    const Config& settings;
    QTimer* Timer8 = nullptr; // 40 ms while the mode is on
    QComboBox* cmbCDs = nullptr;
    QLabel* imgCD = nullptr;
    CdBase* CdBase1 = nullptr;

    // The menu commands.
    void AudioCdStarten_Click();
    void AudioCdBeenden_Click();
    // Track from 0: the selected row minus one.
    void PlayCdTrack(int track);
    void CDError();
    void Timer8_Timer();
    // The CD symbol shows the mode.
    void showAudioCdMode(bool on);
    // The display timer off while a position slider is held, and on again; only in the mode.
    void switchDisplayTimer(bool on);
    // The disc's stored names replace the rows, when it has a record file.
    void CdAuslesen();
    // The disc the mode plays, for its lookup.
    CddbDisc cddbDisc() const;

    // Closing the program: the door is unlocked and the CD stream stopped.
    void unlockDoor();
    // Player 2's Stop and Pause: the track playing stops or pauses; a track still opening then does not start, or
    // starts paused at its beginning, so that Play goes on from there.
    void stopStream();
    void pauseStream();

    // Followed: the crossfader's value (-100..100) sets the CD stream's volume.
    void setCrossfader(int value) { crossfader_ = value; }
    // The CD stream's volume by the crossfader.
    int crossfaderVolume() const;

signals:
    // LArtist(2) and LSong(2), painted at once.
    void captions(const QString& artist, const QString& song);
    // Timer3 off, GespielteSekunden 0.
    void stopArchivePlayTiming();
    // AudioCdStarten enabled and AudioCdBeenden the opposite.
    void startMenuEnabled(bool on);
    // Entering, before the playlists are saved: analyzer(2) cleared and shown, the screensaver's text,
    // Label17, the playlist file menus off, Player 2's file stream stopped.
    void enteringDisplay();
    // Both playlists into the default playlist database.
    void savePlaylists();
    // Leaving, before the mode ends: analyzer(2) hidden, Label17 back.
    void leavingDisplay();
    // Player 2's list gets its own rows back from the playlist database.
    void restorePlaylist();
    // Player 2's display: SPos(2) in percent, LTiempo(2), lblCount(2), the spectrum (256 values).
    void positionChanged(int percent);
    void clockChanged(const QString& clock);
    void remainingChanged(const QString& remaining);
    void spectrum(const QVector<float>& values);
    // Continuous play asks for Player 2's next title.
    void nextTitleRequested();
    // The main window takes the focus.
    void focusMainWindow();

private:
    void enter();
    void commonEnd();
    void errorEnd();
    void dropStream();
    // The current track has ended: continuous play asks for the next title, once for each track.
    void trackEnd();

    audio::CdDriveList drives_;
    std::shared_ptr<audio::CdDrive> drive_; // drive 0 while the mode may use it
    std::unique_ptr<CdTrackStream> stream_;
    bool doorLocked_ = false;
    bool entering_ = false; // the drives or the disc are read for entering the mode
    bool trackEnded_ = false; // the current stream's end was handled
    bool pauseHeld_ = false; // Pause came while the track opened
    int crossfader_ = 0;
};

} // namespace sonavi
