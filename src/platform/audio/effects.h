#pragma once

// The effects a stream can carry: parametric equalizer bands (RBJ peaking biquads) and a
// Freeverb-style reverb. Parameters are written by the GUI thread and picked up by the mixing
// thread at its next block, without a lock; the effect's buffers are allocated when it is made.

#include "platform/audio/audio.h"
#include "platform/audio/quad.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace sonavi::audio {

// A few floats handed from one writer to one reader: the reader retries at its next block when it
// caught the writer in the middle.
template <int N>
class SharedFloats {
public:
    void store(const std::array<float, N>& values)
    {
        const quint32 v = version_.load(std::memory_order_relaxed);
        version_.store(v + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        for (int i = 0; i < N; ++i)
            values_[i].store(values[i], std::memory_order_relaxed);
        version_.store(v + 2, std::memory_order_release);
    }
    std::array<float, N> load() const // writer side
    {
        std::array<float, N> out{};
        for (int i = 0; i < N; ++i)
            out[i] = values_[i].load(std::memory_order_relaxed);
        return out;
    }
    // Reader side: true with fresh values when they changed since `seen`.
    bool fetch(quint32& seen, std::array<float, N>& out) const
    {
        const quint32 v1 = version_.load(std::memory_order_acquire);
        if (v1 == seen || (v1 & 1))
            return false;
        for (int i = 0; i < N; ++i)
            out[i] = values_[i].load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (version_.load(std::memory_order_relaxed) != v1)
            return false;
        seen = v1;
        return true;
    }

private:
    std::atomic<quint32> version_{0};
    std::array<std::atomic<float>, N> values_{};
};

class Effect {
public:
    virtual ~Effect() = default;
    virtual quint32 type() const = 0;
    virtual void process(float* stereo, int frames) = 0; // mixing thread
};

class ParamEq final : public Effect {
public:
    explicit ParamEq(int outputRate);
    quint32 type() const override { return kFxParamEq; }
    bool set(const ParamEqParameters& p);
    ParamEqParameters get() const;
    void process(float* stereo, int frames) override;

    // Runs several bands in one pass over the block (mixing thread), as wide as the processor allows;
    // the same sound with fewer `lanes`.
    static void processCascade(ParamEq* const* bands, int count, float* stereo, int frames,
                               Lanes lanes = processorLanes());
    // The cascades of two streams side by side, each as processCascade() would run it.
    static void processCascades(ParamEq* const* bandsA, int countA, float* stereoA, ParamEq* const* bandsB,
                                int countB, float* stereoB, int frames, Lanes lanes = processorLanes());

private:
    struct Cascade;
    void update(); // takes new parameters, recomputes the coefficients
    bool identity() const { return identity_; }

    const int rate_;
    SharedFloats<3> params_;
    quint32 seen_ = 0;
    float b0_ = 1, b1_ = 0, b2_ = 0, a2_ = 0; // a1 of a peaking band is b1
    bool identity_ = true;
    float z1_[2] = {0, 0};
    float z2_[2] = {0, 0};
};

class Reverb final : public Effect {
public:
    // As many lanes at a time as the processor has; the same sound with fewer.
    explicit Reverb(int outputRate, Lanes lanes = processorLanes());
    quint32 type() const override { return kFxReverb; }
    bool set(const ReverbParameters& p);
    ReverbParameters get() const;
    void process(float* stereo, int frames) override;

private:
    struct Line {
        std::vector<float> buffer;
        std::size_t pos = 0;
    };
    void update();
    void clear();
    void processBlock(float* stereo, int frames);

    const int rate_;
    const Lanes lanes_;
    std::vector<float> scratch_; // input and both sides' output of one block
    static constexpr int kCombs = 8;
    static constexpr int kAllpasses = 4;
    SharedFloats<4> params_;
    quint32 seen_ = 0;
    std::array<Line, 2 * kCombs> combs_; // the left ones, then the right ones
    std::array<float, 2 * kCombs> combStore_{}; // their damping filters
    std::array<std::array<Line, kAllpasses>, 2> allpasses_;
    std::array<float, kCombs> feedback_{};
    float damp_ = 0;
    float inGain_ = 1;
    float wet_ = 0;
    bool dormant_ = true; // mix at -96 dB: nothing to add
};

// The effects of one stream in the order they were set. Slots are filled by the GUI thread and
// read by the mixing thread; an effect lives as long as its stream.
class EffectChain {
public:
    static constexpr int kMaxEffects = 32;
    Effect* add(std::unique_ptr<Effect> effect); // GUI thread; null when full
    // Mixing thread: the equalizer bands the chain starts with, and the effects from slot `from` on.
    int leadingBands(ParamEq** bands) const;
    void process(float* stereo, int frames, int from = 0);

private:
    std::array<std::atomic<Effect*>, kMaxEffects> slots_{};
    std::vector<std::unique_ptr<Effect>> owned_;
};

} // namespace sonavi::audio
