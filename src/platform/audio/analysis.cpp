#include "platform/audio/analysis.h"

#include <algorithm>
#include <cmath>
#include <kiss_fftr.h>
#include <memory>

namespace sonavi::audio {

namespace {

struct Fft {
    Fft() : config(kiss_fftr_alloc(Tap::kFftSize, 0, nullptr, nullptr))
    {
        double sum = 0;
        for (int i = 0; i < Tap::kFftSize; ++i) {
            window[i] = float(0.5 - 0.5 * std::cos(2.0 * M_PI * i / Tap::kFftSize));
            sum += window[i];
        }
        scale = float(2.0 / sum);
    }
    ~Fft() { kiss_fftr_free(config); }
    kiss_fftr_cfg config;
    std::array<float, Tap::kFftSize> window{};
    float scale = 1;
};

const Fft& fft()
{
    static const Fft instance;
    return instance;
}

} // namespace

void Tap::write(const float* stereo, int frames)
{
    quint32 at = written_.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i, ++at) {
        const std::size_t slot = (at % kFrames) * 2;
        samples_[slot].store(stereo[2 * i], std::memory_order_relaxed);
        samples_[slot + 1].store(stereo[2 * i + 1], std::memory_order_relaxed);
    }
    written_.store(at, std::memory_order_release);
}

void Tap::clear()
{
    for (auto& s : samples_)
        s.store(0, std::memory_order_relaxed);
}

qint32 Tap::level(int frames) const
{
    frames = std::clamp(frames, 1, kFrames);
    const quint32 end = written_.load(std::memory_order_acquire);
    float left = 0, right = 0;
    for (int i = 1; i <= frames; ++i) {
        const std::size_t slot = ((end - quint32(i)) % kFrames) * 2;
        left = std::max(left, std::abs(samples_[slot].load(std::memory_order_relaxed)));
        right = std::max(right, std::abs(samples_[slot + 1].load(std::memory_order_relaxed)));
    }
    const auto scaled = [](float peak) { return qint32(std::lround(std::min(peak, 1.0f) * 128.0f)); };
    return scaled(left) | (scaled(right) << 16);
}

void Tap::spectrum(float* out) const
{
    const Fft& f = fft();
    std::array<kiss_fft_scalar, kFftSize> in{};
    const quint32 end = written_.load(std::memory_order_acquire);
    for (int i = 0; i < kFftSize; ++i) {
        const std::size_t slot = ((end - quint32(kFftSize - i)) % kFrames) * 2;
        const float mid = 0.5f * (samples_[slot].load(std::memory_order_relaxed)
                                  + samples_[slot + 1].load(std::memory_order_relaxed));
        in[i] = mid * f.window[i];
    }
    std::array<kiss_fft_cpx, kFftSize / 2 + 1> bins{};
    kiss_fftr(f.config, in.data(), bins.data());
    for (int k = 0; k < kBins; ++k)
        out[k] = std::hypot(bins[k].r, bins[k].i) * f.scale;
}

} // namespace sonavi::audio
