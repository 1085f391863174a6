#include "platform/audio/effects.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace sonavi::audio {

namespace {

bool within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

float fromDb(float db) { return std::pow(10.0f, db / 20.0f); }

constexpr float kDryMixDb = -96.0f;

// A left and a right sample in one register where the processor has them.
#if defined(__SSE2__) || defined(_M_X64)
struct Pair {
    __m128 v;
};
inline Pair pair(float l, float r) { return {_mm_set_ps(0, 0, r, l)}; }
inline Pair splat(float x) { return {_mm_set1_ps(x)}; }
inline Pair operator+(Pair a, Pair b) { return {_mm_add_ps(a.v, b.v)}; }
inline Pair operator-(Pair a, Pair b) { return {_mm_sub_ps(a.v, b.v)}; }
inline Pair operator*(Pair a, Pair b) { return {_mm_mul_ps(a.v, b.v)}; }
inline float left(Pair p) { return _mm_cvtss_f32(p.v); }
inline Pair load2(const float* p) { return {_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(p)))}; }
inline void store2(float* p, Pair x) { _mm_store_sd(reinterpret_cast<double*>(p), _mm_castps_pd(x.v)); }
inline float right(Pair p) { return _mm_cvtss_f32(_mm_shuffle_ps(p.v, p.v, 1)); }
#else
struct Pair {
    float l, r;
};
inline Pair pair(float l, float r) { return {l, r}; }
inline Pair splat(float x) { return {x, x}; }
inline Pair operator+(Pair a, Pair b) { return {a.l + b.l, a.r + b.r}; }
inline Pair operator-(Pair a, Pair b) { return {a.l - b.l, a.r - b.r}; }
inline Pair operator*(Pair a, Pair b) { return {a.l * b.l, a.r * b.r}; }
inline float left(Pair p) { return p.l; }
inline Pair load2(const float* p) { return {p[0], p[1]}; }
inline void store2(float* p, Pair x) { p[0] = x.l; p[1] = x.r; }
inline float right(Pair p) { return p.r; }
#endif

// Left and right run side by side; the bands of one frame follow each other, and the next frame's
// first bands overlap with this frame's last ones in the processor. A peaking band has a1 == b1. With
// the number of bands known when compiled, the filter states stay in registers from frame to frame
// instead of going through memory.
template <int N>
void cascadeOf(const Pair* b0, const Pair* b1, const Pair* b2, const Pair* a2, Pair* z1, Pair* z2, float* stereo,
               int frames)
{
    Pair s1[N], s2[N];
    for (int k = 0; k < N; ++k) {
        s1[k] = z1[k];
        s2[k] = z2[k];
    }
    for (int f = 0; f < frames; ++f) {
        Pair x = load2(stereo + 2 * f);
        for (int k = 0; k < N; ++k) {
            const Pair y = b0[k] * x + s1[k];
            s1[k] = b1[k] * x - b1[k] * y + s2[k];
            s2[k] = b2[k] * x - a2[k] * y;
            x = y;
        }
        store2(stereo + 2 * f, x);
    }
    for (int k = 0; k < N; ++k) {
        z1[k] = s1[k];
        z2[k] = s2[k];
    }
}

void cascade(int n, const Pair* b0, const Pair* b1, const Pair* b2, const Pair* a2, Pair* z1, Pair* z2,
             float* stereo, int frames)
{
    // Up to five bands in one pass; longer cascades run in passes of five.
    while (n > 0) {
        const int now = std::min(n, 5);
        switch (now) {
        case 1: cascadeOf<1>(b0, b1, b2, a2, z1, z2, stereo, frames); break;
        case 2: cascadeOf<2>(b0, b1, b2, a2, z1, z2, stereo, frames); break;
        case 3: cascadeOf<3>(b0, b1, b2, a2, z1, z2, stereo, frames); break;
        case 4: cascadeOf<4>(b0, b1, b2, a2, z1, z2, stereo, frames); break;
        default: cascadeOf<5>(b0, b1, b2, a2, z1, z2, stereo, frames); break;
        }
        b0 += now;
        b1 += now;
        b2 += now;
        a2 += now;
        z1 += now;
        z2 += now;
        n -= now;
    }
}

} // namespace

// ---- parametric equalizer band ------------------------------------------------------------------

ParamEq::ParamEq(int outputRate) : rate_(outputRate)
{
    set(ParamEqParameters{});
}

bool ParamEq::set(const ParamEqParameters& p)
{
    if (!within(p.centerHz, 80, 16000) || p.centerHz >= rate_ / 2.0f
        || !within(p.bandwidthSemitones, 1, 36) || !within(p.gainDb, -15, 15))
        return false;
    params_.store({p.centerHz, p.bandwidthSemitones, p.gainDb});
    return true;
}

ParamEqParameters ParamEq::get() const
{
    const auto v = params_.load();
    return {v[0], v[1], v[2]};
}

void ParamEq::update()
{
    std::array<float, 3> v{};
    if (!params_.fetch(seen_, v))
        return;
    const double gain = v[2];
    identity_ = gain == 0.0;
    if (identity_) { // a band that comes back starts from silence
        z1_[0] = z1_[1] = z2_[0] = z2_[1] = 0;
        return;
    }
    const double a = std::pow(10.0, gain / 40.0);
    const double w0 = 2.0 * M_PI * v[0] / rate_;
    const double octaves = v[1] / 12.0;
    const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2.0 * octaves * w0 / std::sin(w0));
    const double cosw = std::cos(w0);
    const double a0 = 1.0 + alpha / a;
    b0_ = float((1.0 + alpha * a) / a0);
    b1_ = float(-2.0 * cosw / a0);
    b2_ = float((1.0 - alpha * a) / a0);
    a2_ = float((1.0 - alpha / a) / a0);
}

void ParamEq::process(float* stereo, int frames)
{
    ParamEq* self = this;
    processCascade(&self, 1, stereo, frames);
}

void ParamEq::processCascade(ParamEq* const* bands, int count, float* stereo, int frames)
{
    constexpr int kMax = EffectChain::kMaxEffects;
    Pair b0[kMax], b1[kMax], b2[kMax], a2[kMax], z1[kMax], z2[kMax];
    ParamEq* active[kMax];
    int n = 0;
    for (int i = 0; i < count && n < kMax; ++i) {
        ParamEq* band = bands[i];
        band->update();
        if (band->identity())
            continue;
        active[n] = band;
        b0[n] = splat(band->b0_);
        b1[n] = splat(band->b1_);
        b2[n] = splat(band->b2_);
        a2[n] = splat(band->a2_);
        z1[n] = pair(band->z1_[0], band->z1_[1]);
        z2[n] = pair(band->z2_[0], band->z2_[1]);
        ++n;
    }
    if (n == 0)
        return;
    cascade(n, b0, b1, b2, a2, z1, z2, stereo, frames);
    for (int k = 0; k < n; ++k) {
        active[k]->z1_[0] = left(z1[k]);
        active[k]->z1_[1] = right(z1[k]);
        active[k]->z2_[0] = left(z2[k]);
        active[k]->z2_[1] = right(z2[k]);
    }
}

// ---- reverb -------------------------------------------------------------------------------------

namespace {
constexpr int kCombTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassTuning[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kFixedGain = 0.015f;
constexpr float kWetScale = 3.0f;
constexpr float kMaxDamp = 0.4f;

void feedInto(float* __restrict out, const float* __restrict in, const float* __restrict fed, float gain, int n)
{
    for (int f = 0; f < n; ++f)
        out[f] = in[f] + fed[f] * gain;
}
} // namespace

Reverb::Reverb(int outputRate) : rate_(outputRate)
{
    const double scale = outputRate / 44100.0;
    block_ = std::clamp(int(kCombTuning[0] * scale), 1, 1024);
    scratch_.assign(std::size_t(block_) * (kCombs + 2), 0.0f);
    for (int c = 0; c < 2; ++c) {
        const int spread = c * kStereoSpread;
        for (int i = 0; i < kCombs; ++i)
            combs_[c][i].buffer.assign(std::size_t(std::max(1.0, (kCombTuning[i] + spread) * scale)), 0.0f);
        for (int i = 0; i < kAllpasses; ++i)
            allpasses_[c][i].buffer.assign(std::size_t(std::max(1.0, (kAllpassTuning[i] + spread) * scale)), 0.0f);
    }
    set(ReverbParameters{});
}

bool Reverb::set(const ReverbParameters& p)
{
    if (!within(p.inGainDb, -96, 0) || !within(p.mixDb, -96, 0) || !within(p.timeMs, 0.001f, 3000)
        || !within(p.highFreqRatio, 0.001f, 0.999f))
        return false;
    params_.store({p.inGainDb, p.mixDb, p.timeMs, p.highFreqRatio});
    return true;
}

ReverbParameters Reverb::get() const
{
    const auto v = params_.load();
    return {v[0], v[1], v[2], v[3]};
}

void Reverb::clear()
{
    for (auto& channel : combs_)
        for (Line& line : channel) {
            std::fill(line.buffer.begin(), line.buffer.end(), 0.0f);
            line.store = 0;
        }
    for (auto& channel : allpasses_)
        for (Line& line : channel)
            std::fill(line.buffer.begin(), line.buffer.end(), 0.0f);
}

void Reverb::update()
{
    std::array<float, 4> v{};
    if (!params_.fetch(seen_, v))
        return;
    const bool wasDormant = dormant_;
    dormant_ = v[1] <= kDryMixDb;
    if (wasDormant && !dormant_)
        clear();
    inGain_ = fromDb(v[0]) * kFixedGain;
    wet_ = fromDb(v[1]) * kWetScale;
    // Each comb loses 60 dB over the reverb time.
    const double seconds = v[2] / 1000.0;
    for (int i = 0; i < kCombs; ++i) {
        const double delay = double(combs_[0][i].buffer.size()) / rate_;
        feedback_[i] = float(std::pow(10.0, -3.0 * delay / seconds));
    }
    damp_ = kMaxDamp * (1.0f - v[3]);
}

void Reverb::process(float* stereo, int frames)
{
    update();
    if (dormant_)
        return;
    while (frames > 0) {
        const int n = std::min(frames, block_);
        processBlock(stereo, n);
        stereo += 2 * n;
        frames -= n;
    }
}

// A block never spans more than the shortest comb, so every comb reads all of its outputs for
// the block before it writes any input: the loops run without wrap tests and vectorise.
void Reverb::processBlock(float* stereo, int n)
{
    float* const in = scratch_.data();
    float* const acc = in + block_;
    for (int f = 0; f < n; ++f)
        in[f] = (stereo[2 * f] + stereo[2 * f + 1]) * inGain_;
    const float damp1 = damp_;
    const float damp2 = 1.0f - damp_;
    for (int c = 0; c < 2; ++c) {
        std::array<float*, kCombs> y;
        for (int i = 0; i < kCombs; ++i) {
            y[i] = acc + std::size_t(block_) * std::size_t(i + 1);
            Line& comb = combs_[c][i];
            const std::size_t first = std::min<std::size_t>(std::size_t(n), comb.buffer.size() - comb.pos);
            std::copy_n(comb.buffer.data() + comb.pos, first, y[i]);
            std::copy_n(comb.buffer.data(), std::size_t(n) - first, y[i] + first);
        }
        std::fill(acc, acc + n, 0.0f);
        for (int i = 0; i < kCombs; ++i)
            for (int f = 0; f < n; ++f)
                acc[f] += y[i][f];
        // The damping filters: eight independent chains side by side.
        std::array<float, kCombs> state;
        for (int i = 0; i < kCombs; ++i)
            state[i] = combs_[c][i].store;
        for (int f = 0; f < n; ++f)
            for (int i = 0; i < kCombs; ++i) {
                state[i] = y[i][f] * damp2 + state[i] * damp1;
                y[i][f] = state[i];
            }
        for (int i = 0; i < kCombs; ++i) {
            Line& comb = combs_[c][i];
            comb.store = state[i];
            const std::size_t size = comb.buffer.size();
            const int first = int(std::min<std::size_t>(std::size_t(n), size - comb.pos));
            feedInto(comb.buffer.data() + comb.pos, in, y[i], feedback_[i], first);
            feedInto(comb.buffer.data(), in + first, y[i] + first, feedback_[i], n - first);
            comb.pos = (comb.pos + std::size_t(n)) % size;
        }
        for (int i = 0; i < kAllpasses; ++i) {
            Line& ap = allpasses_[c][i];
            float* buffer = ap.buffer.data();
            for (int done = 0; done < n;) {
                const int run = int(std::min<std::size_t>(std::size_t(n - done), ap.buffer.size() - ap.pos));
                float* b = buffer + ap.pos;
                float* x = acc + done;
                for (int f = 0; f < run; ++f) {
                    const float old = b[f];
                    b[f] = x[f] + old * 0.5f;
                    x[f] = old - x[f];
                }
                ap.pos += std::size_t(run);
                if (ap.pos == ap.buffer.size())
                    ap.pos = 0;
                done += run;
            }
        }
        for (int f = 0; f < n; ++f)
            stereo[2 * f + c] += acc[f] * wet_;
    }
}

// ---- chain --------------------------------------------------------------------------------------

Effect* EffectChain::add(std::unique_ptr<Effect> effect)
{
    const std::size_t index = owned_.size();
    if (index >= kMaxEffects)
        return nullptr;
    Effect* raw = effect.get();
    owned_.push_back(std::move(effect));
    slots_[index].store(raw, std::memory_order_release);
    return raw;
}

void EffectChain::process(float* stereo, int frames)
{
    ParamEq* run[kMaxEffects];
    int runLength = 0;
    for (auto& slot : slots_) {
        Effect* effect = slot.load(std::memory_order_acquire);
        if (effect && effect->type() == kFxParamEq) {
            run[runLength++] = static_cast<ParamEq*>(effect);
            continue;
        }
        if (runLength) {
            ParamEq::processCascade(run, runLength, stereo, frames);
            runLength = 0;
        }
        if (!effect)
            break;
        effect->process(stereo, frames);
    }
    if (runLength)
        ParamEq::processCascade(run, runLength, stereo, frames);
}

} // namespace sonavi::audio
