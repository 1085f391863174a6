#include "tageditor/bpmdetection.h"

#include "core/rounding.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <soundtouch/BPMDetect.h>

namespace sonavi {

namespace {

// Half a second of CD-quality audio per block: short enough for a responsive window.
constexpr int kBlockFrames = 22050;

} // namespace

BpmStretch bpmStretch(int startPercent, int endPercent, double lengthSeconds)
{
    const double seconds = double(roundHalfEven(lengthSeconds));
    return {startPercent / 100.0 * seconds, endPercent / 100.0 * seconds};
}

double roundedBpm(double bpm)
{
    if (!std::isfinite(bpm))
        return 0;
    return std::round(bpm * 100.0) / 100.0;
}

QString bpmLabelText(double bpm, const QLocale& locale)
{
    QString text = locale.toString(roundedBpm(bpm), 'f', 2);
    const QString point = locale.decimalPoint();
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
    const double value = locale.toDouble(label.trimmed(), &ok);
    if (!ok)
        return QStringLiteral("0");
    return QString::number(roundHalfEven(value));
}

TempoDetection::TempoDetection(QObject* parent)
    : QObject(parent), timer_(new QTimer(this))
{
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!step())
            timer_->stop();
    });
}

TempoDetection::~TempoDetection() { release(); }

void TempoDetection::setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline)
{
    open_.setOpen(open, deadline);
}

void TempoDetection::open(const QString& path, std::function<void(Opened)> done)
{
    cancel();
    bpm_ = 0;
    open_.open(path, [this, done = std::move(done)](std::unique_ptr<audio::Decoder> decoder) {
        done(take(audio::StreamCreateDecoder(std::move(decoder), audio::kStreamDecode)));
    });
}

TempoDetection::Opened TempoDetection::take(audio::Handle stream)
{
    stream_ = stream;
    if (!stream_)
        return Opened::NoStream;
    audio::ChannelInfo info;
    if (!audio::ChannelGetInfo(stream_, info) || info.chans < 1 || info.freq < 1) {
        release();
        return Opened::NoDetector;
    }
    channels_ = info.chans;
    bytesPerFrame_ = 2 * channels_;
    length_ = std::max<qint64>(0, audio::StreamGetLength(stream_));
    detector_ = std::make_unique<soundtouch::BPMDetect>(channels_, info.freq);
    return Opened::Ok;
}

double TempoDetection::lengthSeconds() const
{
    if (!stream_)
        return 0;
    const float seconds = audio::ChannelBytes2Seconds(stream_, quint64(length_));
    return seconds > 0 ? double(roundHalfEven(seconds)) : 0;
}

void TempoDetection::start(double startSeconds, double endSeconds)
{
    if (!stream_ || !detector_)
        return;
    const auto toByte = [this](double seconds) {
        const qint64 bytes = audio::ChannelSeconds2Bytes(stream_, float(std::max(0.0, seconds)));
        return std::clamp<qint64>(bytes - bytes % bytesPerFrame_, 0, length_);
    };
    startByte_ = toByte(startSeconds);
    endByte_ = std::max(startByte_, toByte(endSeconds));
    position_ = startByte_;
    audio::ChannelSetPosition(stream_, quint64(startByte_));
    running_ = true;
    emit progress(0);
    timer_->start();
}

bool TempoDetection::step()
{
    if (!running_)
        return false;
    const qint64 left = endByte_ - position_;
    if (left <= 0) {
        finish();
        return false;
    }
    const qint64 frames = std::min<qint64>(kBlockFrames, left / bytesPerFrame_);
    pcm_.resize(size_t(frames * channels_));
    const qint32 got = frames > 0 ? audio::ChannelGetData(stream_, pcm_.data(), quint32(frames * bytesPerFrame_)) : -1;
    if (got <= 0) {
        finish();
        return false;
    }
    const int gotFrames = got / bytesPerFrame_;
    samples_.resize(size_t(gotFrames * channels_));
    std::transform(pcm_.begin(), pcm_.begin() + gotFrames * channels_, samples_.begin(),
                   [](qint16 s) { return float(s) / 32768.0f; });
    detector_->inputSamples(samples_.data(), gotFrames);
    position_ += got;
    const qint64 span = endByte_ - startByte_;
    emit progress(span > 0 ? int((position_ - startByte_) * 100 / span) : 100);
    if (position_ >= endByte_) {
        finish();
        return false;
    }
    return true;
}

void TempoDetection::runToEnd()
{
    timer_->stop();
    while (step()) {
    }
}

void TempoDetection::cancel()
{
    open_.cancel();
    timer_->stop();
    running_ = false;
    release();
}

void TempoDetection::finish()
{
    timer_->stop();
    running_ = false;
    const float found = detector_ ? detector_->getBpm() : 0.0f;
    bpm_ = found > 0 ? roundedBpm(found) : 0;
    release();
    emit progress(100);
    emit finished(bpm_);
}

void TempoDetection::release()
{
    detector_.reset();
    if (stream_)
        audio::StreamFree(stream_);
    stream_ = 0;
}

} // namespace sonavi
