#pragma once
// The recorder's work without its window: the recording inputs of the sound card's mixer, a recording of
// the default input at 44100 Hz stereo, 16 bit, fed to lame on its standard input (a WAV header first) and
// written to temp.mp3 in the data folder, and the preview stream on the finished file. The device's thread
// only fills the recording's ring buffer; a timer on the GUI thread passes the samples to lame. lame writes beside
// temp.mp3, which a take replaces only when it is whole: a failed or cut one leaves the take before it.

#include "platform/audio/audio.h"
#include "platform/audio/capture.h"
#include "platform/audio/openbeside.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class QTimer;

namespace sonavi {

namespace audio {
class Recording;
}
namespace platform {
class SimpleMixer;
}
class ChildProcess;
struct LameEnd;

// What a recording is made from: the input and the card's mixer; empty ones are the card's (a test hands
// in its own).
struct RecorderDevices {
    audio::CaptureFactory capture;
    std::shared_ptr<platform::SimpleMixer> mixer;
};

// Input setting flags: the level 0..100 in the low 16 bits.
inline constexpr int kInputOff = 0x10000;
inline constexpr int kInputOn = 0x20000;
inline constexpr int kInputLevel = 0x40000;

// The running time: whole seconds (halves to even) as "mm:ss"; below 0 "00:00".
QString recordTimeText(double seconds);
// The header lame reads before the samples: 44100 Hz, two channels, 16 bit, length open.
QByteArray recordWavHeader();
// lame's arguments for writing `target`.
QStringList recordLameArguments(const QString& target);
// Copies the recording to `target` through a temporary file renamed over it: a failed copy leaves no
// half file there.
bool copyRecording(const QString& source, const QString& target);

class Recorder : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Recording, Finishing };

    // Records into recordingFile, from devices (the card's where empty).
    explicit Recorder(QString recordingFile, QObject* parent = nullptr, RecorderDevices devices = {});
    ~Recorder() override;

    // Opens the recording device and lists the inputs; the last input that is on is chosen and its level
    // set to 100. False when the device cannot be opened.
    bool load();
    QStringList inputNames() const { return inputs_; }
    int inputIndex() const { return inputIndex_; }
    // The input calls: an index outside the list (-1 before an input is chosen) answers false.
    std::optional<int> inputSetting(int index) const;
    bool setInput(int index, int flags);
    // The list's click: the chosen input on, every other one off.
    void chooseInput(int listIndex);
    // The level slider: the level of the chosen input.
    void setLevel(int percent);
    // The chosen input's level, as the slider shows it; none without a chosen input.
    std::optional<int> inputLevel() const;

    // Record button: starts a recording, the input of listIndex on; during a recording, stops it.
    void record(int listIndex);
    void stopRecording();
    State state() const { return state_; }
    bool recording() const { return state_ == State::Recording; }

    // The running time and the level of both channels (-1: none).
    double seconds() const;
    qint32 level() const;

    // How the finished recording is opened for the preview (tests hand in stand-ins).
    void setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline);

    QString recordingFile() const { return file_; }
    audio::Handle previewStream() const { return preview_; }
    // Play button: plays the finished recording from its start; stops it.
    bool playPreview();
    void stopPreview();
    // 0..100 through the preview; nullopt when it does not play.
    std::optional<int> previewProgress() const;
    // The passing of samples to lame (every 50 ms while recording). While lame lags behind, the samples
    // wait in the recording's ring buffer rather than in memory without bound.
    void feedEncoder();

signals:
    // The preview is gone: playing and saving wait for the new recording.
    void previewReleased();
    void recordingStarted();
    // The recording device or lame did not start; the text says which.
    void startFailed(const QString& text);
    // lame finished: ok with a whole take in temp.mp3 (the preview, opened beside the window, is open), else
    // with lame's complaint, and no take to play or save. Until then the recorder is Finishing.
    void recordingFinished(bool ok);
    void encoderFailed(const QString& text, int exitCode);

private:
    void releasePreview();
    // lame has ended: a recording still running stops; false when it was, for then the take is not whole.
    bool encoderEnded();
    // lame's file has taken the recording file's place (the preview opens on it) or has gone.
    void takeFinished(const LameEnd& end);
    // The preview (0: none), or lame's complaint.
    void recordingEnded(audio::Handle preview, const QString& errorText, int exitCode);
    void allInputsOffThenOn(int chosen);

    QString file_;
    std::shared_ptr<platform::SimpleMixer> givenMixer_;
    std::shared_ptr<platform::SimpleMixer> mixer_;
    std::unique_ptr<audio::Recording> recording_;
    std::unique_ptr<QTimer> feed_;
    QStringList inputs_;
    int inputIndex_ = -1;
    State state_ = State::Idle;
    QPointer<ChildProcess> encoder_;
    audio::Handle preview_ = 0;
    audio::LatestOpen previewOpen_ {*this};
};

} // namespace sonavi
