/*
 * Sums the attached streams into interleaved stereo in blocks of at most Stream::kMaxBlock frames,
 * then applies the master volume and clamps to -1..1. attach() and detach() only change pointers
 * in atomic slots, so render() takes no lock to read them. A render under way may still use a
 * detached stream: its owner reads mixCount() after detach() and keeps the stream until
 * quiescentSince() is true for that mark.
 */
#include "platform/audio/mixer.h"

#include "platform/audio/stream.h"

#include <algorithm>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace sonavi::audio {

DenormalGuard::DenormalGuard()
{
#if defined(__SSE__)
    // The register belongs to the calling thread, so its old state is kept for the destructor to
    // put back.
    state_ = _mm_getcsr();
    _mm_setcsr(state_ | 0x8040); // flush to zero, denormals are zero
#endif
}

DenormalGuard::~DenormalGuard()
{
#if defined(__SSE__)
    _mm_setcsr(state_);
#endif
}

// Four floats a frame make two stereo buffers of one block each.
Mixer::Mixer(int r) : rate(r), scratch_(std::make_unique<float[]>(Stream::kMaxBlock * 4)) {}

Mixer::~Mixer() = default;

bool Mixer::attach(Stream* stream)
{
    // Looked for first, so that a stream never takes two slots and is mixed twice.
    for (auto& slot : slots_)
        if (slot.load(std::memory_order_relaxed) == stream)
            return true;
    for (auto& slot : slots_) {
        if (!slot.load(std::memory_order_relaxed)) {
            slot.store(stream, std::memory_order_seq_cst);
            return true;
        }
    }
    return false;
}

void Mixer::detach(Stream* stream)
{
    for (auto& slot : slots_)
        if (slot.load(std::memory_order_relaxed) == stream)
            slot.store(nullptr, std::memory_order_seq_cst);
}

bool Mixer::quiescentSince(quint64 mark) const
{
    // A render that starts after the detach finds the slot empty, so only one already running
    // matters. With mark 7 the answer stays false while that render runs, and turns true once it
    // ends and the count is 8.
    return !mixing_.load(std::memory_order_seq_cst) || mixes_.load(std::memory_order_seq_cst) != mark;
}

void Mixer::render(float* out, int frames, bool offline)
{
    DenormalGuard guard;
    // Must come before the slots are read: otherwise a render could hold a stream while
    // quiescentSince() sees no mixing.
    mixing_.store(true, std::memory_order_seq_cst);
    // Streams go through one of two buffers; one whose effects start with equalizer bands waits in the
    // first for the next such stream, and the two cascades run side by side.
    float* const buffers[2] = {scratch_.get(), scratch_.get() + 2 * Stream::kMaxBlock};
    const auto clamped = [](float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); };
    while (frames > 0) {
        const int n = std::min(frames, Stream::kMaxBlock);
        bool mixed = false;
        const auto mix = [&](const float* buffer) {
            // The first stream overwrites the output, which therefore needs no clearing
            // beforehand.
            if (mixed)
                for (int i = 0; i < 2 * n; ++i)
                    out[i] += buffer[i];
            else
                std::copy_n(buffer, 2 * n, out);
            mixed = true;
        };
        Stream* waiting = nullptr;
        ParamEq* waitingBands[EffectChain::kMaxEffects];
        int waitingCount = 0;
        for (auto& slot : slots_) {
            Stream* stream = slot.load(std::memory_order_seq_cst);
            float* const buffer = buffers[waiting ? 1 : 0];
            if (!stream || !stream->renderSource(buffer, n, offline))
                continue;
            ParamEq* bands[EffectChain::kMaxEffects];
            const int count = stream->effects.leadingBands(bands);
            if (count == 0) {
                stream->renderRest(buffer, n, 0);
                mix(buffer);
            } else if (!waiting) {
                waiting = stream;
                waitingCount = count;
                std::copy_n(bands, count, waitingBands);
            } else {
                ParamEq::processCascades(waitingBands, waitingCount, buffers[0], bands, count, buffer, n);
                // The bands have already run, so the rest of each chain starts behind them.
                waiting->renderRest(buffers[0], n, waitingCount);
                mix(buffers[0]);
                stream->renderRest(buffer, n, count);
                mix(buffer);
                waiting = nullptr;
            }
        }
        // A stream left without a partner runs its bands alone.
        if (waiting) {
            ParamEq::processCascade(waitingBands, waitingCount, buffers[0], n);
            waiting->renderRest(buffers[0], n, waitingCount);
            mix(buffers[0]);
        }
        if (!mixed)
            std::fill(out, out + 2 * n, 0.0f);
        const float target = master_.load(std::memory_order_relaxed) / 100.0f;
        if (target == masterGain_) {
            for (int i = 0; i < 2 * n; ++i)
                out[i] = clamped(out[i] * target);
        } else {
            // The gain moves in a ramp over the block, as a jump would click. From 1 to 0.5 with n
            // = 4 the step is -0.125 and the frames get 0.875, 0.75, 0.625 and 0.5; i / 2 gives
            // both sides of a frame the same gain.
            const float step = (target - masterGain_) / n;
            const float from = masterGain_;
            for (int i = 0; i < 2 * n; ++i) // one run over both sides, which vectorises
                out[i] = clamped(out[i] * (from + step * float(i / 2 + 1)));
            masterGain_ = target;
        }
        out += 2 * n;
        frames -= n;
    }
    // Both follow the last use of any stream, since either can make quiescentSince() true.
    mixes_.fetch_add(1, std::memory_order_seq_cst);
    mixing_.store(false, std::memory_order_seq_cst);
}

} // namespace sonavi::audio
