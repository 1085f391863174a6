/*
 * Finds the tempo of a stretch of an audio file and turns tempos into label and field text.
 * TempoDetection opens a decoder, keeps it until start() hands it to a worker, and there
 * detectTempo() feeds its frames to SoundTouch block by block. The answer comes back through the
 * worker loop as finished or unreadable. Each run uses up its decoder, so another run needs
 * another open().
 */
#include "tageditor/bpmdetection.h"

#include "core/workerloop.h"
#include "core/rounding.h"

#include <algorithm>
#include <cmath>
#include <soundtouch/BPMDetect.h>
#include <vector>

namespace sonavi {

namespace {

// Half a second of CD-quality audio per block: a cancelled run ends soon after.
constexpr int kBlockFrames = 22050;

} // namespace

BpmStretch bpmStretch(int startPercent, int endPercent, double lengthSeconds)
{
    // The length is rounded before the percentages are taken: 25 to 75 percent of 200.5 seconds is
    // 50 to 150, as 200.5 goes to 200.
    const double seconds = double(roundHalfEven(lengthSeconds));
    return {startPercent / 100.0 * seconds, endPercent / 100.0 * seconds};
}

double roundedBpm(double bpm)
{
    // NaN and infinity count as no tempo.
    if (!std::isfinite(bpm))
        return 0;
    return std::round(bpm * 100.0) / 100.0;
}

QString bpmLabelText(double bpm, const QLocale& locale)
{
    QString text = locale.toString(roundedBpm(bpm), 'f', 2);
    const QString point = locale.decimalPoint();
    // Zeros go only behind a decimal point, so "120,00" ends as "120" and the zero of the whole
    // number stays.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

QString bpmFieldText(const QString& label, const QLocale& locale)
{
    bool ok = false;
    // Reads the number in the locale that bpmLabelText() wrote it in; 128.5 then gives "128" and
    // 129.5 gives "130".
    const double value = locale.toDouble(label.trimmed(), &ok);
    if (!ok)
        return QStringLiteral("0");
    return QString::number(roundHalfEven(value));
}

std::optional<double> detectTempo(audio::Decoder& decoder, qint64 from, qint64 to, WorkerTicket& ticket)
{
    const int channels = decoder.channels();
    soundtouch::BPMDetect detector(channels, decoder.rate());
    decoder.seek(from);
    if (decoder.failed())
        return std::nullopt;
    std::vector<qint16> pcm(size_t(kBlockFrames * channels));
    std::vector<float> samples(pcm.size());
    ticket.setProgress(0);
    // An empty stretch skips the loop, so the division by to - from never meets zero.
    for (qint64 position = from; position < to;) {
        // Reads count in frames, not samples; the last block is cut so that nothing behind the
        // stretch is analysed.
        const int got = decoder.read(pcm.data(), int(std::min<qint64>(kBlockFrames, to - position)));
        // Looked at right after the read, which may have taken long: a stopped run ends before its
        // block is analysed.
        if (ticket.stopped())
            return 0;
        if (got < 0)
            return std::nullopt;
        // The source ended before the stretch did: the tempo comes from what was read.
        if (got == 0)
            break;
        // Converts only the samples just read, since the rest of the buffer may hold an older
        // block; 16384 becomes 0.5 and -32768 becomes -1.
        std::transform(pcm.begin(), pcm.begin() + got * channels, samples.begin(),
                       [](qint16 s) { return float(s) / 32768.0f; });
        detector.inputSamples(samples.data(), got);
        position += got;
        ticket.setProgress(int((position - from) * 100 / (to - from)));
    }
    const float found = detector.getBpm();
    return found > 0 ? roundedBpm(found) : 0;
}

TempoDetection::TempoDetection(QObject* parent)
    : QObject(parent), loop_(new WorkerLoop(this))
{
    connect(loop_, &WorkerLoop::progress, this, &TempoDetection::progress);
}

TempoDetection::~TempoDetection() = default;

void TempoDetection::setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline)
{
    open_.setOpen(open, deadline);
}

void TempoDetection::open(const QString& path, std::function<void(Opened)> done)
{
    // An earlier open, run or unused decoder goes first, so a failed open leaves no decoder
    // behind.
    cancel();
    bpm_ = 0;
    open_.open(path, [this, done = std::move(done)](std::unique_ptr<audio::Decoder> decoder) {
        if (!decoder)
            return done(Opened::NoStream);
        if (decoder->channels() < 1 || decoder->rate() < 1)
            return done(Opened::NoDetector);
        // Stored before done is called, so that done can already ask for the length or start the
        // run.
        decoder_ = std::move(decoder);
        done(Opened::Ok);
    });
}

double TempoDetection::lengthSeconds() const
{
    if (!decoder_ || decoder_->frames() <= 0)
        return 0;
    return double(roundHalfEven(double(decoder_->frames()) / decoder_->rate()));
}

void TempoDetection::start(double startSeconds, double endSeconds)
{
    if (!decoder_)
        return;
    const auto toFrame = [this](double seconds) {
        // Negative times go to frame 0 and times past the end to the last frame; 1.5 seconds at
        // 44100 Hz is frame 66150.
        return std::clamp<qint64>(qint64(std::nearbyint(std::max(0.0, seconds) * decoder_->rate())), 0,
                                  decoder_->frames());
    };
    const qint64 from = toFrame(startSeconds);
    // An end before the start gives an empty stretch instead of a negative one.
    const qint64 to = std::max(from, toFrame(endSeconds));
    // The worker's function shares ownership, so cancel() need not wait for a read that still uses
    // the decoder. decoder_ is empty from here on.
    std::shared_ptr<audio::Decoder> decoder = std::move(decoder_);
    emit progress(0);
    loop_->run<std::optional<double>>(
        [decoder, from, to](WorkerTicket& ticket) { return detectTempo(*decoder, from, to, ticket); },
        [this](std::optional<double> found) {
            bpm_ = found.value_or(0);
            if (!found)
                return emit unreadable();
            emit progress(100);
            emit finished(bpm_);
        });
}

bool TempoDetection::running() const { return loop_->running(); }

void TempoDetection::cancel()
{
    open_.cancel();
    loop_->stop();
    // Frees only a decoder that no run has taken; a run's own goes with its worker function.
    decoder_.reset();
}

} // namespace sonavi
