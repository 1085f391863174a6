/*
 * Holds recent stereo frames in a ring of atomics that one thread fills while another measures
 * them without a lock. The writer stores frames first and then publishes the new count; readers
 * load the count and walk back from it. Peak level and spectrum are both computed from that ring
 * on demand.
 */
#include "platform/audio/analysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
        // A full-scale sine centred on a bin gives half the window's sum there. The sum is 256 for
        // 512 points, so the bin holds 128 and the scale of 2/256 brings it to 1.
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
    // Only the last kFrames frames can be read back.
    const int skip = std::max(0, frames - kFrames);
    stereo += 2 * skip;
    // The count also moves over skipped frames: of 3000 frames, 952 are skipped and 2048 stored.
    // It may wrap at 2^32, since that is a multiple of kFrames and the slots stay in step.
    at += quint32(skip);
    for (int i = skip; i < frames;) {
        const int slot = int(at % kFrames);
        // A run stops at the ring's end: 100 frames from slot 2000 are stored as 48 and then 52
        // from slot 0.
        const int run = std::min(frames - i, kFrames - slot);
        for (int k = 0; k < run; ++k) {
            quint64 both;
            std::memcpy(&both, stereo + 2 * k, sizeof both);
            frames_[std::size_t(slot + k)].store(both, std::memory_order_relaxed);
        }
        stereo += 2 * run;
        at += quint32(run);
        i += run;
    }
    // The release pairs with the acquire in level and spectrum, so a reader that sees this count
    // also sees the frames stored before it.
    written_.store(at, std::memory_order_release);
}

void Tap::clear()
{
    // The count stays as it is; the zeroed frames alone make both measurements read silence.
    for (auto& f : frames_)
        f.store(0, std::memory_order_relaxed);
}

Tap::Frame Tap::frame(quint32 index) const
{
    const quint64 both = frames_[index % kFrames].load(std::memory_order_relaxed);
    Frame f;
    std::memcpy(&f, &both, sizeof f);
    return f;
}

qint32 Tap::level(int frames) const
{
    frames = std::clamp(frames, 1, kFrames);
    const quint32 end = written_.load(std::memory_order_acquire);
    float left = 0, right = 0;
    for (int i = 1; i <= frames; ++i) {
        const Frame f = frame(end - quint32(i));
        left = std::max(left, std::abs(f.left));
        right = std::max(right, std::abs(f.right));
    }
    // Peaks above 1 are capped, so each side fits its word: left 0.5 and right 1.0 give 64 and 128
    // shifted up by 16.
    const auto scaled = [](float peak) { return qint32(std::lround(std::min(peak, 1.0f) * 128.0f)); };
    return scaled(left) | (scaled(right) << 16);
}

void Tap::spectrum(float* out) const
{
    const Fft& transform = fft();
    std::array<kiss_fft_scalar, kFftSize> in{};
    const quint32 end = written_.load(std::memory_order_acquire);
    for (int i = 0; i < kFftSize; ++i) {
        const Frame f = frame(end - quint32(kFftSize - i));
        const float mid = 0.5f * (f.left + f.right);
        in[i] = mid * transform.window[i];
    }
    std::array<kiss_fft_cpx, kFftSize / 2 + 1> bins{};
    // kiss_fftr works in buffers inside the shared config, so calls to spectrum must not overlap.
    // It yields 257 bins; the last, at half the sample rate, is left out, and out needs room for
    // kBins floats.
    kiss_fftr(transform.config, in.data(), bins.data());
    for (int k = 0; k < kBins; ++k)
        out[k] = std::hypot(bins[k].r, bins[k].i) * transform.scale;
}

} // namespace sonavi::audio
