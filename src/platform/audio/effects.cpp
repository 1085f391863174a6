#include "platform/audio/effects.h"

#include <algorithm>
#include <cmath>

namespace sonavi::audio {

namespace {

bool within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

float fromDb(float db) { return std::pow(10.0f, db / 20.0f); }

constexpr float kDryMixDb = -96.0f;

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
    a1_ = b1_;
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
    float b0[kMax], b1[kMax], b2[kMax], a1[kMax], a2[kMax];
    float z1[kMax][2], z2[kMax][2];
    ParamEq* active[kMax];
    int n = 0;
    for (int i = 0; i < count && n < kMax; ++i) {
        ParamEq* band = bands[i];
        band->update();
        if (band->identity())
            continue;
        active[n] = band;
        b0[n] = band->b0_;
        b1[n] = band->b1_;
        b2[n] = band->b2_;
        a1[n] = band->a1_;
        a2[n] = band->a2_;
        for (int c = 0; c < 2; ++c) {
            z1[n][c] = band->z1_[c];
            z2[n][c] = band->z2_[c];
        }
        ++n;
    }
    if (n == 0)
        return;
    for (int f = 0; f < frames; ++f) {
        float l = stereo[2 * f];
        float r = stereo[2 * f + 1];
        for (int k = 0; k < n; ++k) {
            const float yl = b0[k] * l + z1[k][0];
            z1[k][0] = b1[k] * l - a1[k] * yl + z2[k][0];
            z2[k][0] = b2[k] * l - a2[k] * yl;
            const float yr = b0[k] * r + z1[k][1];
            z1[k][1] = b1[k] * r - a1[k] * yr + z2[k][1];
            z2[k][1] = b2[k] * r - a2[k] * yr;
            l = yl;
            r = yr;
        }
        stereo[2 * f] = l;
        stereo[2 * f + 1] = r;
    }
    for (int k = 0; k < n; ++k) {
        for (int c = 0; c < 2; ++c) {
            active[k]->z1_[c] = z1[k][c];
            active[k]->z2_[c] = z2[k][c];
        }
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
} // namespace

Reverb::Reverb(int outputRate) : rate_(outputRate)
{
    const double scale = outputRate / 44100.0;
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
    const float damp1 = damp_;
    const float damp2 = 1.0f - damp_;
    for (int f = 0; f < frames; ++f) {
        const float input = (stereo[2 * f] + stereo[2 * f + 1]) * inGain_;
        for (int c = 0; c < 2; ++c) {
            float out = 0;
            for (int i = 0; i < kCombs; ++i) {
                Line& comb = combs_[c][i];
                const float y = comb.buffer[comb.pos];
                comb.store = y * damp2 + comb.store * damp1;
                comb.buffer[comb.pos] = input + comb.store * feedback_[i];
                if (++comb.pos == comb.buffer.size())
                    comb.pos = 0;
                out += y;
            }
            for (int i = 0; i < kAllpasses; ++i) {
                Line& ap = allpasses_[c][i];
                const float b = ap.buffer[ap.pos];
                ap.buffer[ap.pos] = out + b * 0.5f;
                if (++ap.pos == ap.buffer.size())
                    ap.pos = 0;
                out = b - out;
            }
            stereo[2 * f + c] += out * wet_;
        }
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
