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

Mixer::Mixer(int r) : rate(r), scratch_(std::make_unique<float[]>(Stream::kMaxBlock * 2)) {}

Mixer::~Mixer() = default;

bool Mixer::attach(Stream* stream)
{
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
    return !mixing_.load(std::memory_order_seq_cst) || mixes_.load(std::memory_order_seq_cst) != mark;
}

void Mixer::render(float* out, int frames, bool offline)
{
    DenormalGuard guard;
    mixing_.store(true, std::memory_order_seq_cst);
    float* scratch = scratch_.get();
    while (frames > 0) {
        const int n = std::min(frames, Stream::kMaxBlock);
        std::fill(out, out + 2 * n, 0.0f);
        for (auto& slot : slots_) {
            Stream* stream = slot.load(std::memory_order_seq_cst);
            if (!stream || !stream->render(scratch, n, offline))
                continue;
            for (int i = 0; i < 2 * n; ++i)
                out[i] += scratch[i];
        }
        const float target = master_.load(std::memory_order_relaxed) / 100.0f;
        const float step = (target - masterGain_) / n;
        const float from = masterGain_;
        for (int i = 0; i < 2 * n; ++i) { // one run over both sides, which vectorises
            const float g = from + step * float(i / 2 + 1);
            const float v = out[i] * g;
            out[i] = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
        }
        masterGain_ = target;
        out += 2 * n;
        frames -= n;
    }
    mixes_.fetch_add(1, std::memory_order_seq_cst);
    mixing_.store(false, std::memory_order_seq_cst);
}

} // namespace sonavi::audio
