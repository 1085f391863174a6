#pragma once
// Tempo detection for the tag editor: SoundTouch's beat detector fed block by block from the file's decoder, on a
// worker beside the window, so that a read that answers late holds only the worker. The decoder is freed when
// the run ends, fails or is dropped.

#include "platform/audio/openbeside.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace sonavi {

class WorkerLoop;
class WorkerTicket;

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

// The tempo of the decoder's frames from `from` to `to`, two decimals, 0 when none was found; progress 0..100
// goes to the ticket. Runs on the detection's worker: the reads may take their time. 0 when the ticket is stopped;
// none when the file could not be read (what was read is no tempo of the stretch).
std::optional<double> detectTempo(audio::Decoder& decoder, qint64 from, qint64 to, WorkerTicket& ticket);

class TempoDetection : public QObject {
    Q_OBJECT
public:
    enum class Opened { Ok, NoStream, NoDetector };

    explicit TempoDetection(QObject* parent = nullptr);
    ~TempoDetection() override;

    // Opens the file beside the window and checks that the detector can take it; done then learns how that went
    // (a file that does not open in time has no stream). A newer open or a cancel before that supersedes it.
    void open(const QString& path, std::function<void(Opened)> done);
    bool opening() const { return open_.pending(); }
    // How the files are opened (tests hand in stand-ins).
    void setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline);
    // The title's length in whole seconds (halves to the even neighbour); 0 before open.
    double lengthSeconds() const;
    // Starts the analysis of the stretch from start to end seconds on the worker; finished follows.
    void start(double startSeconds, double endSeconds);
    bool running() const;
    // Ends a run (or its open) at once: finished is not sent; a worker held by a read frees the file when the
    // read returns.
    void cancel();
    // The tempo of the last finished run, two decimals; 0 when none was found.
    double bpm() const { return bpm_; }

signals:
    void progress(int percent);
    void finished(double bpm);
    // A run ended without a tempo: the file could not be read.
    void unreadable();

private:
    std::unique_ptr<audio::Decoder> decoder_; // from the open until the run takes it
    WorkerLoop* loop_;
    double bpm_ = 0;
    audio::LatestOpen open_ {*this};
};

} // namespace sonavi
