#pragma once
// The recorder window "Sonavi - Rekorder": input and level, record and stop, the running time, a level
// meter of both channels, listening to the finished recording and saving a copy of it. The work is the
// Recorder's; the window shows its state.

#include "soundtools/recorder.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

namespace sonavi {

class Recorder;
struct Config;

// One channel's level: a filled box from the bottom, level / 120 of the height.
class RecLevelPicture : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // 0..128; below 0 clears the picture.
    void setLevel(int level);
    double lit() const { return lit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double lit_ = 0;
};

class frmRecTest : public QWidget {
    Q_OBJECT
public:
    // The window with its recording device and inputs open, not shown; nullptr after Error_ when the
    // device cannot be opened. It deletes itself when it closes. recordingFile defaults to temp.mp3 in the
    // settings' data folder, where saving also starts; the recording is made from devices (the card's where
    // empty).
    static frmRecTest* open(QWidget* parent, const Config& settings, const QString& recordingFile = {},
                            RecorderDevices devices = {});
    ~frmRecTest() override;

    QComboBox* cmbInput;
    QSlider* sldInputLevel;
    QLabel* Label4;
    QPushButton* btnRecord;
    QLineEdit* txtVR;
    QProgressBar* Slider1;
    QPushButton* btnPlay;
    QPushButton* Command1; // "Speichern"
    std::array<RecLevelPicture*, 2> picVUMeter {};
    QTimer* Timer1;     // level meter, 50 ms
    QTimer* tmrRecTest; // time and progress, 100 ms

    Recorder& recorder() { return *recorder_; }
    // A copy of the recording is on its way.
    bool saving() const { return saving_; }

    // A warning titled "Error": the message, a blank line and "Error Code : ".
    static void Error_(QWidget* parent, const QString& message, const QString& code = {});

    void btnRecord_Click();
    void btnPlay_Click();
    void cmdSaveRecording_Click();
    void UpdateRecDisplay();
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmRecTest(QWidget* parent, const Config& settings, const QString& recordingFile, RecorderDevices devices);
    void finished(bool ok);
    void save();
    void showPreviewPlaying(bool playing);

    const Config& settings_;
    std::unique_ptr<Recorder> recorder_;
    bool previewPlaying_ = false; // the play button reads "Stop" while it is
    bool saveWaiting_ = false; // "Speichern" during a recording waits for lame
    bool saving_ = false;
};

} // namespace sonavi
