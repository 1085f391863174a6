/*
 * Renders a stream block by block on the mixing thread while another thread changes its play
 * state, position and gains through atomics. A block goes from the reader through pullSource into
 * the rate scaler, then through effects, tap and gains. renderSource clears the pull flags,
 * pullSource raises them, and renderRest turns them into stops, end counts and the stalled flag,
 * so the halves run in that order for each block. prepare must have succeeded first, as the scaler
 * is used unchecked.
 */
#include "platform/audio/stream.h"

#include "platform/audio/ratescaler.h"

#include <algorithm>
#include <cmath>

namespace sonavi::audio {

namespace {
// Limits output frames per source frame both ways: at 44100 Hz output a play rate of 100 asks for
// 441 and gets 200.
constexpr double kMaxRatio = 200.0;
}

Stream::Stream(Handle h, std::unique_ptr<Decoder> decoder, int rate, quint32 flags)
    : handle(h), outputRate(rate), decodeOnly(flags & kStreamDecode), reader(std::move(decoder)),
      loop_(flags & kLoop), rate_(reader.rate())
{
}

// Defined here because unique_ptr needs the whole RateScaler to delete it, and the header only
// declares that class.
Stream::~Stream() = default;

bool Stream::prepare()
{
    if (!reader.hasRing())
        reader.prepareRing();
    if (!scaler_)
        scaler_ = std::make_unique<RateScaler>();
    return scaler_->valid();
}

void Stream::play()
{
    // A stream that ran to its end starts over; one paused or stopped midway keeps its place.
    if (ended_.load(std::memory_order_acquire))
        seek(0);
    if (state() == Stopped)
        tap.clear();
    // Set before the release store below, so a mixing thread that sees Playing also takes the new
    // gains at once instead of ramping from old ones.
    snapGains_.store(true, std::memory_order_relaxed);
    state_.store(Playing, std::memory_order_release);
}

void Stream::seek(qint64 frame)
{
    reader.seek(frame);
    // Left set, this would make the next play() go back to frame 0 and lose the place sought.
    ended_.store(false, std::memory_order_release);
}

qint64 Stream::position() const
{
    const qint64 at = reader.position();
    if (reader.seekPending())
        return at;
    // Source frames still held in the scaler are not heard yet: reader at 1000 with a lag of 64
    // gives 936.
    return std::max<qint64>(0, at - scalerLag_.load(std::memory_order_relaxed));
}

// A negative rate or volume leaves that attribute alone; pan needs its own marker, since its
// negative values are real positions.
void Stream::setAttributes(int rate, int volume, int pan)
{
    if (rate >= 0)
        rate_.store(rate == kOwnRate ? reader.rate() : rate, std::memory_order_relaxed);
    if (volume >= 0)
        volume_.store(volume, std::memory_order_relaxed);
    if (pan != kLeavePan)
        pan_.store(pan, std::memory_order_relaxed);
}

// Returns less than `frames` only when the source ended or failed; a mere shortage is padded and
// reported as full.
int Stream::pullSource(void* self, float* out, int frames)
{
    auto* s = static_cast<Stream*>(self);
    int got = 0;
    bool refilled = false;
    bool waiting = false;
    while (got < frames) {
        const Reader::Pull p = s->reader.pull(out + 2 * got, frames - got, s->loop());
        got += p.frames;
        waiting = p.waiting;
        s->pullWraps_ += p.wraps;
        if (p.ended || p.failed) {
            (p.ended ? s->pullEnded_ : s->pullFailed_) = true;
            return got;
        }
        // Frames received earn another refill, so offline decoding goes on until a refill brings
        // nothing.
        if (p.frames > 0) {
            refilled = false;
        } else if (s->offline_ && !refilled) {
            s->reader.fillAhead(s->loop());
            refilled = true;
        } else {
            break;
        }
    }
    if (got < frames) { // the decoder fell behind, or its first frames after a seek are on their way: silence
        s->pullStarved_ = !waiting;
        std::fill(out + 2 * got, out + 2 * frames, 0.0f);
    }
    return frames;
}

bool Stream::render(float* out, int frames, bool offline)
{
    if (!renderSource(out, frames, offline))
        return false;
    renderRest(out, frames, 0);
    return true;
}

bool Stream::renderSource(float* out, int frames, bool offline)
{
    if (state_.load(std::memory_order_acquire) != Playing)
        return false;
    offline_ = offline;
    pullEnded_ = false;
    pullFailed_ = false;
    pullStarved_ = false;
    pullWraps_ = 0;

    // A rate of 0 would divide by zero.
    const int playRate = std::max(1, rate_.load(std::memory_order_relaxed));
    const double ratio = std::clamp(double(outputRate) / playRate, 1.0 / kMaxRatio, kMaxRatio);
    const int got = scaler_->process(out, frames, ratio, &Stream::pullSource, this);
    std::fill(out + 2 * got, out + 2 * frames, 0.0f);
    scalerLag_.store(std::llround(scaler_->backlog()), std::memory_order_relaxed);
    return true;
}

void Stream::renderRest(float* out, int frames, int fromEffect)
{
    effects.process(out, frames, fromEffect);
    // Taken after the effects but before volume and pan, so turning the stream down leaves the
    // tap's signal unchanged.
    tap.write(out, frames);

    const float v = volume_.load(std::memory_order_relaxed) / 100.0f;
    const int p = pan_.load(std::memory_order_relaxed);
    // Pan only lowers the far side: volume 80 with pan 50 gives 0.4 left and 0.8 right.
    const float targetL = v * (p > 0 ? (100 - p) / 100.0f : 1.0f);
    const float targetR = v * (p < 0 ? (100 + p) / 100.0f : 1.0f);
    if (snapGains_.exchange(false, std::memory_order_relaxed)) {
        gainL_ = targetL;
        gainR_ = targetR;
    }
    if (gainL_ == targetL && gainR_ == targetR) {
        for (int i = 0; i < frames; ++i) {
            out[2 * i] *= gainL_;
            out[2 * i + 1] *= gainR_;
        }
    } else { // ramp over the block so that a volume step does not click
        const float stepL = (targetL - gainL_) / frames;
        const float stepR = (targetR - gainR_) / frames;
        for (int i = 0; i < frames; ++i) {
            out[2 * i] *= gainL_ + stepL * (i + 1);
            out[2 * i + 1] *= gainR_ + stepR * (i + 1);
        }
        gainL_ = targetL;
        gainR_ = targetR;
    }

    stalled_.store(pullStarved_ && !pullEnded_ && !pullFailed_, std::memory_order_relaxed);
    if (pullFailed_) { // the source could not be read on: the stream stops where it is, which is no end
        int playing = Playing;
        // Takes effect only while still Playing, so a pause set during this block is not
        // overwritten.
        state_.compare_exchange_strong(playing, Stopped, std::memory_order_acq_rel);
    }
    // Loop wraps count as ends too: two wraps and a final end in one block add 3.
    quint32 ends = quint32(pullWraps_);
    if (pullEnded_) {
        int playing = Playing;
        if (state_.compare_exchange_strong(playing, Stopped, std::memory_order_acq_rel))
            ended_.store(true, std::memory_order_release);
        ++ends;
    }
    if (ends)
        endCount_.fetch_add(ends, std::memory_order_release);
}

} // namespace sonavi::audio
