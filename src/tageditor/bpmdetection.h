#pragma once
// Tempo detection for the tag editor: SoundTouch's beat detector fed block by block from a decode-only
// stream of the audio engine. The blocks run from the event loop, so the window stays responsive; the
// stream is freed when the run ends, fails or is dropped.

#include "platform/audio/audio.h"
#include "soundtools/latestopen.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace soundtouch {
class BPMDetect;
}

namespace sonavi {

// The analysed stretch in seconds: the sliders' whole percentages of the title's length.
struct BpmStretch {
    double start = 0;
    double end = 0;
};
BpmStretch bpmStretch(int startPercent, int endPercent, double lengthSeconds);

// The detected tempo with two decimals, halves away from zero.
double roundedBpm(double bpm);
// The tempo as lblBPM shows it: the locale's decimal separator, no trailing zeros ("128,5", "120", "0").
QString bpmLabelText(double bpm, const QLocale& locale);
// "Übernehmen": the label's number (in the locale's notation) rounded to a whole number, halves to the
// even neighbour; "0" when the label holds no number.
QString bpmFieldText(const QString& label, const QLocale& locale);

class TempoDetection : public QObject {
    Q_OBJECT
public:
    enum class Opened { Ok, NoStream, NoDetector };

    explicit TempoDetection(QObject* parent = nullptr);
    ~TempoDetection() override;

    // Opens the file beside the window as a decode-only stream and sets the detector up for it; done then
    // learns how that went (a file that does not open in time has no stream). A newer open or a cancel
    // before that supersedes it.
    void open(const QString& path, std::function<void(Opened)> done);
    bool opening() const { return open_.pending(); }
    // How the files are opened (tests hand in stand-ins).
    void setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline);
    // The title's length in whole seconds (halves to the even neighbour); 0 before open.
    double lengthSeconds() const;
    // Starts the analysis of the stretch from start to end seconds; the blocks follow from the event loop.
    void start(double startSeconds, double endSeconds);
    bool running() const { return running_; }
    // Analyses the next block; false when the stretch is done (finished has been sent).
    bool step();
    // Analyses the rest of the stretch at once.
    void runToEnd();
    // Ends a run (or its open) early: the stream is freed, finished is not sent.
    void cancel();
    // The tempo of the last finished run, two decimals; 0 when none was found.
    double bpm() const { return bpm_; }

signals:
    void progress(int percent);
    void finished(double bpm);

private:
    Opened take(audio::Handle stream);
    void release();
    void finish();

    QTimer* timer_;
    audio::Handle stream_ = 0;
    std::unique_ptr<soundtouch::BPMDetect> detector_;
    int channels_ = 0;
    int bytesPerFrame_ = 0;
    qint64 length_ = 0;
    qint64 startByte_ = 0;
    qint64 endByte_ = 0;
    qint64 position_ = 0;
    bool running_ = false;
    double bpm_ = 0;
    std::vector<qint16> pcm_;
    LatestOpen open_ {*this};
    std::vector<float> samples_;
};

} // namespace sonavi
