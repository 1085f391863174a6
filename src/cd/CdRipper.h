#pragma once
// The ripping run: the "Rippen" button's checks, then one checked row at a time: the row's CD track is read on
// a worker (a disc that answers late holds only the worker) into a working WAV of the ripper's own in the data
// folder, named after TRACK<n>.WAV; lame encodes it into a file of its own beside the MP3 while Timer1 shows how
// far it has grown, and when lame has ended well with the whole track (decoded to its end on a worker thread, away
// from the window) the file replaces the MP3, the WAV goes, the row is unchecked and the run goes on with the next
// checked row. A row that fails or is cancelled removes only its own files. What the window shows of it goes out
// as signals.

#include "platform/audio/cd.h"

#include <QColor>
#include <QObject>
#include <QFutureWatcher>
#include <QPointer>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace sonavi {

class ChildProcess;
class LatestLook;
class LeftoverNote;
class RipperTrackModel;
class WaveFileWriter;
class WorkerLoop;
class WorkerTicket;
struct Config;

// On the copy's worker: the track's samples into the WAV, then the WAV finished and noted; false when the track
// cannot be read, the WAV cannot be written, or the ticket was stopped (nothing of the WAV stays then). Progress
// 0..10000.
bool copyTrackToWav(WaveFileWriter& writer, LeftoverNote& note, const QString& wav, WorkerTicket& ticket);

// What the window holds at the moment "Rippen" is pressed.
struct RipOptions {
    QString album;
    QString folder; // where the MP3 files go
    int kbit = 128;
};

class CdRipper : public QObject {
    Q_OBJECT
public:
    // Messages are shown over dialogParent; the WAV files go to the settings' data folder.
    CdRipper(RipperTrackModel& tracks, const Config& settings, QWidget* dialogParent);
    ~CdRipper() override;

    QTimer* Timer1; // 100 ms while lame runs: the MP3's growth, looked at beside the window
    // lame's MP3 not growing for this long ends the row as failed.
    static constexpr qint64 kEncoderStallMs = 60000;

    void setDrive(std::shared_ptr<audio::CdDrive> drive) { drive_ = std::move(drive); }
    // How a row's track is opened as a decode stream, on the copy's worker (tests hand in stand-ins).
    using TrackOpen = std::function<audio::Handle(const audio::CdDrive& drive, int track)>;
    void setTrackOpen(TrackOpen open) { trackOpen_ = std::move(open); }

    // The click on "Rippen": checks the names, then starts the first checked row, or ends the run when none
    // is checked.
    void Rippen(const RipOptions& options);
    void Timer1_Timer();

    // "1" from the start of a run until a click finds no checked row.
    bool RipRunActive() const { return runActive_; }
    // A row is being read or encoded.
    bool busy() const { return phase_ != Phase::Idle; }
    bool encoding() const { return phase_ == Phase::Encoding; }

    // The tray was opened: the run stops without a word; lame runs to its end, its WAV is removed then and
    // its MP3 kept when complete.
    void stopWatching();
    // The window closes (or the program quits): lame is ended, and the temporary WAV and lame's unfinished file
    // are removed on a worker of the global thread pool, never on the window's thread.
    void cancel();

signals:
    // An invalid colour keeps the one shown.
    void statusChanged(const QString& text, const QColor& colour = {});
    void windowEnabled(bool on);
    void busyChanged(bool busy);
    void selectRow(int row);
    void focusAlbum();
    // Listening ends before a row is read.
    void stopPlayback();
    // 0..10000: the reading's and then the encoding's progress.
    void progressChanged(int value);
    // The row's MP3 is complete: "Rippen" is pressed again.
    void rowComplete();

private:
    enum class Phase { Idle, Extracting, Encoding };
    // How a row's copy into its WAV ended; Failed also when no worker could be had.
    enum class RipCopy { Failed, Unreadable, Written };
    struct RowCopy {
        RipCopy copy = RipCopy::Failed;
        QString part; // lame's file, made once the WAV is written
    };
    void RipTrack(int row, const RipOptions& options);
    void encodeTrack(int row, const RipOptions& options, const QString& part);
    // lame's file has size bytes now: the progress, or the row's end when it has not grown for too long.
    void followGrowth(qint64 size);
    // Timer1 off: a look at lame's file on its way answers nothing.
    void stopTimer1();
    void encoderEnded(int exitCode);
    void rowEncoded(bool complete);
    void rowDone();
    // Runs work on a worker, away from the window, then hands its answer to then on this object's thread,
    // unless the run has stopped meanwhile. One at a time.
    void runBeside(std::function<bool()> work, std::function<void(bool)> then);
    void fail();
    // The row's track cannot be read: said, then fail().
    void unreadable();
    // The row's noted files (its WAV, lame's unfinished file) go on a worker, once running has ended.
    void discardRowFiles(QFuture<bool> running);
    void endEncoder();
    void setPhase(Phase phase);
    void unlockDoor();

    RipperTrackModel& tracks_;
    const Config& settings_;
    QWidget* dialogParent_;
    std::shared_ptr<audio::CdDrive> drive_;
    TrackOpen trackOpen_;
    WorkerLoop* copy_; // the track's copy into the WAV
    LatestLook* growth_; // the look at lame's file
    Phase phase_ = Phase::Idle;
    bool runActive_ = false;
    bool cancelled_ = false;
    int RipRow = -1; // from 0
    QString lblQuelle; // the row's WAV
    QString lblZiel;   // the row's MP3
    QString part_;     // what lame writes until the row is complete
    qint64 partSize_ = 0;
    qint64 lastGrowthMs_ = 0;
    qint64 trackBytes_ = 0;
    int kbit_ = 128; // lame's constant bitrate for the row
    QPointer<ChildProcess> encoder_;
    std::shared_ptr<LeftoverNote> note_; // the row's files: its WAV once finished, lame's file
    QFutureWatcher<bool>* beside_ = nullptr; // the work runBeside runs for this row, while it runs
};

} // namespace sonavi
