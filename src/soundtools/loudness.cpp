/*
 * Measures a file's loudness at spaced points and derives a gain step for mp3gain. LevelScanner
 * needs a successful open() first; its level() then yields readings that LevelCounts tallies and
 * recommendedGain() judges. The counts are only meaningful to judge once the wanted points have
 * been added.
 */
#include "soundtools/loudness.h"

#include "core/seams.h"
#include "core/writeerror.h"
#include "platform/audio/decoder.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cmath>
#include <vector>

namespace sonavi {

void LevelCounts::add(const LevelPoint& point)
{
    // The louder side decides, and the thresholds nest: a reading of 125 raises HiPik, LoPik and
    // Over70 but not Clip.
    const int loudest = std::max(point.left, point.right);
    Clip += loudest > 127;
    HiPik += loudest > 120;
    LoPik += loudest > 88;
    Over70 += loudest > 70;
}

int recommendedGain(const LevelCounts& counts)
{
    // Each later rule overrides the earlier ones.
    int step = counts.HiPik > 20 ? -1 : 0;
    if (counts.HiPik <= 20 && counts.LoPik >= 100)
        step = 0;
    // With HiPik 0, LoPik 12 and Over70 40 the step ends at 1; with LoPik 0 as well the next rule
    // lifts it to 2.
    if (counts.HiPik < 1)
        step = 1;
    if (counts.LoPik < 1)
        step = 2;
    if (counts.Over70 < 1)
        step = 3;
    return step;
}

QStringList mp3GainArguments(int step, const QString& path)
{
    return {QStringLiteral("-g"), QString::number(step), path};
}

QString mp3GainFailure(const QString& path, const QString& said)
{
    // mp3gain rewrites the file through a whole copy beside it; a disk without room for that copy is full,
    // which its own words (English, on its output) do not say.
    const qint64 size = seams().files->look(path).size;
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    if (volume.isValid() && volume.isReady() && volume.bytesAvailable() < size)
        return systemErrorText(ENOSPC) + u'.';
    return said;
}

LevelScanner::~LevelScanner() = default;

bool LevelScanner::open(std::unique_ptr<audio::Decoder> decoder)
{
    decoder_ = std::move(decoder);
    if (!decoder_)
        return false;
    channels_ = std::max(1, decoder_->channels());
    frameBytes_ = channels_ * 2;
    windowFrames_ = std::max(1, decoder_->rate() / 50); // 20 ms, as the level meter reads it
    // Counted in bytes of 16-bit samples. A negative frame count becomes 0, and points() is then
    // 0.
    length_ = std::max<qint64>(0, decoder_->frames()) * frameBytes_;
    return true;
}

int LevelScanner::points() const
{
    return int(std::min<qint64>(kPoints, length_));
}

std::optional<LevelPoint> LevelScanner::level(int k)
{
    // Points lie at 1, 1 + step, 1 + 2 step, ... bytes with step = length / 500.
    const double step = double(length_) / kPoints;
    const qint64 byte = std::llround(1 + (k - 1) * step);
    // Ten seconds of 44100 Hz stereo are 1764000 bytes, so step is 3528 and point 2 lies at byte
    // 3529, frame 882. The limit matters at the end: in 500 bytes of stereo, point 500 falls on
    // frame 125 and is held to 124.
    const qint64 frame = std::min(byte / frameBytes_, std::max<qint64>(0, length_ / frameBytes_ - 1));
    LevelPoint point;
    // A refused seek counts as silence unless the decoder reports a failure.
    if (!decoder_ || !decoder_->seek(frame))
        return decoder_ && decoder_->failed() ? std::nullopt : std::optional(point);
    std::vector<qint16> samples(size_t(windowFrames_ * channels_));
    int got = 0;
    while (got < windowFrames_) {
        // A read may bring fewer frames than asked for, so it repeats until the window is full. At
        // the end of the file the peaks come from the frames got so far.
        const int n = decoder_->read(samples.data() + qint64(got) * channels_, windowFrames_ - got);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    int left = 0;
    int right = 0;
    for (qint64 i = 0; i < qint64(got) * channels_; i += channels_) {
        left = std::max(left, std::abs(int(samples[size_t(i)])));
        // The last channel serves as the right side; with one channel both sides read the same
        // sample.
        right = std::max(right, std::abs(int(samples[size_t(i + channels_ - 1)])));
    }
    // A sample of -32768 has the peak 32768, which is held to 32767 and still rounds to 128; a
    // peak of 16384 gives 64.
    const auto scaled = [](int peak) { return int(std::lround(std::min(peak, 32767) / 32768.0 * 128.0)); };
    point.left = scaled(left);
    point.right = scaled(right);
    return point;
}

} // namespace sonavi
