#pragma once
// The loudness window: it scans one MP3 file's level at 500 points, draws it, recommends a gain step and
// changes the file's loudness in place with mp3gain. It can also play the file with a level meter.
// What it needs of the decks (their streams let go before it plays or changes the file) it asks for.

#include "core/openwindow.h"
#include "core/pathlook.h"
#include "core/workerloop.h"
#include "platform/audio/audio.h"
#include "platform/audio/openbeside.h"
#include "soundtools/loudness.h"

#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace sonavi {

class LevelMeter;
class LevelPicture;

class frmGain : public QWidget {
    Q_OBJECT
public:
    // mp3gain: the program that changes the file.
    frmGain(QWidget* parent, const QString& mp3gain);
    ~frmGain() override;

    QLabel* lblQuellPfad;
    QLabel* Label14;
    QLabel* Label9;
    QSlider* Slider1;
    QLabel* lblDB;
    QPushButton* Command1;
    QPushButton* cmdPlay;
    QPushButton* cmdStop;
    QPushButton* cmdAnalyse;
    QPushButton* Command2;
    std::array<LevelPicture*, 2> picAnalyse {};
    std::array<LevelMeter*, 2> picVUMeter {};
    QLabel* lblStatus;
    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* Timer3;

    // The file the window works on; setting it starts the window's checks, as on a window just opened on
    // it. While a scan or a change of the file runs, the window goes over to the new file when it has ended.
    void setPath(const QString& path);
    const QString& path() const { return path_; }
    const QString& driveKind() const { return driveKind_; }
    const LevelCounts& counts() const { return counts_; }
    audio::Handle stream() const { return stream_; }
    // How the window opens its file for the scan and for playing (tests hand in stand-ins).
    void setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline);

    void cmdAnalyse_Click();
    void Command1_Click();
    void cmdPlay_Click();
    void cmdStop_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

signals:
    // Both decks are to let their streams go.
    void releaseDecksRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The scan once the file has been opened beside the window (nullptr: it will not open): its points are
    // read beside the window and shown as they come.
    void scan(std::unique_ptr<audio::Decoder> decoder);
    void showPoint(int k, const LevelPoint& point);
    // decodable: the whole file was read; status: the status line's text then.
    void scanEnded(bool decodable, const QString& status);
    void startPlaying(std::unique_ptr<audio::Decoder> decoder);
    void Slider1_Change(int value);
    // Asks whether the playing is to stop for the change (the file is in use); false, with the window told so, when
    // not.
    bool mayStopPlaying();
    // Hands the file to mp3gain with the slider's step.
    void changeLoudness();
    void gainChanged(int exitCode, const QString& errorText);
    void freeStream();
    void setBusy(bool busy);
    // The file asked for while the window was busy, taken when the work has ended.
    void takePendingPath();

    QString mp3gain_;
    QString path_;
    QString pendingPath_;
    QString driveKind_;
    audio::Handle stream_ = 0;
    LevelCounts counts_;
    bool busy_ = false;
    bool scanning_ = false; // busy_ with a scan, not with a change of the file
    bool lookingInUse_ = false; // busy_ with the look whether the file is in use, before a change
    LastLook inUseLook_;
    WorkerLoop* scanRun_ = new WorkerLoop(this);
    audio::LatestOpen scanOpen_ {*this};
    audio::LatestOpen playOpen_ {*this};
};

// Opens the one loudness window for files the playlists and the archive hand it.
class LoudnessOpener : public QObject {
    Q_OBJECT
public:
    explicit LoudnessOpener(QWidget* mainWindow);

    // The playlist's item on the selected row's file: mp3gain must be there (else the offer of the version
    // query) and the file must exist and be writable; the window opens once the look at the file has answered.
    void WLGain_Click(const QString& path);
    // The window on path, shown not modal and in front; the window already open goes over to path. The
    // caller has checked the file and found mp3gain.
    frmGain* open(const QString& path, const QString& mp3gain);

signals:
    // The version query is to offer the missing component.
    void updateWindowRequested(const QString& UpdateMode);
    void releaseDecksRequested();

private:
    QWidget* mainWindow_;
    OpenWindow<frmGain> window_;
    // The file's look, beside the window: a share that does not answer holds it, not the window.
    LatestLook* look_;
};

} // namespace sonavi
