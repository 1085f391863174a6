#include "platform/audio/effects.h"

#include "platform/audio/quad.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace sonavi::audio {

namespace {

bool within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

float fromDb(float db) { return std::pow(10.0f, db / 20.0f); }

constexpr float kDryMixDb = -96.0f;

// The equalizer runs its bands as a wavefront: two bands share a register (left and right of each),
// and band k works on the frame k steps behind band 0, so that every band of a step takes its input
// from the step before and all of them run side by side. The first and last steps of a block leave
// the bands alone that have no frame of this block to work on. Each band computes exactly what a
// plain biquad in transposed direct form does (a peaking band has a1 == b1), with the filter states
// in registers for a number of pairs known when compiled. Each band waits for its own state from the
// frame before, so that a cascade takes as long per frame as one band; wider registers (below) save
// the instructions, and two streams' cascades in one loop share the wait.

// Coefficients and filter states of a cascade, band by band, left and right side by side: band k
// in elements 2k and 2k + 1.
struct Bands {
    const float* b0;
    const float* b1;
    const float* b2;
    const float* a2;
    float* z1;
    float* z2;
    void skip(int bands)
    {
        b0 += 2 * bands;
        b1 += 2 * bands;
        b2 += 2 * bands;
        a2 += 2 * bands;
        z1 += 2 * bands;
        z2 += 2 * bands;
    }
};

template <int P>
struct Wavefront {
    static constexpr int kBands = 2 * P;
    Quad b0[P], b1[P], b2[P], a2[P], s1[P], s2[P], y[P], band[P];

    template <bool Edge>
    inline void step(float* stereo, int frames, int s)
    {
        Quad x[P];
        x[0] = lowHalves(!Edge || s < frames ? loadFrame(stereo + 2 * s) : splat(0), y[0]);
        for (int j = 1; j < P; ++j)
            x[j] = highLow(y[j - 1], y[j]);
        for (int j = 0; j < P; ++j) {
            const Quad out = b0[j] * x[j] + s1[j];
            const Quad n1 = b1[j] * x[j] - b1[j] * out + s2[j];
            const Quad n2 = b2[j] * x[j] - a2[j] * out;
            if constexpr (Edge) {
                const Quad live = between(band[j], float(s - frames), float(s));
                s1[j] = blend(live, n1, s1[j]);
                s2[j] = blend(live, n2, s2[j]);
            } else {
                s1[j] = n1;
                s2[j] = n2;
            }
            y[j] = out;
        }
        const int done = s - (kBands - 1);
        if (!Edge || (done >= 0 && done < frames))
            storeHighFrame(stereo + 2 * done, y[P - 1]);
    }
};

template <int P>
void wavefront(const Bands& bands, float* stereo, int frames)
{
    Wavefront<P> w;
    for (int j = 0; j < P; ++j) {
        w.b0[j] = loadQuad(bands.b0 + 4 * j);
        w.b1[j] = loadQuad(bands.b1 + 4 * j);
        w.b2[j] = loadQuad(bands.b2 + 4 * j);
        w.a2[j] = loadQuad(bands.a2 + 4 * j);
        w.s1[j] = loadQuad(bands.z1 + 4 * j);
        w.s2[j] = loadQuad(bands.z2 + 4 * j);
        w.y[j] = splat(0);
        w.band[j] = quad(float(2 * j), float(2 * j), float(2 * j + 1), float(2 * j + 1));
    }
    constexpr int lag = Wavefront<P>::kBands - 1;
    int s = 0;
    for (; s < lag; ++s)
        w.template step<true>(stereo, frames, s);
    for (; s < frames; ++s)
        w.template step<false>(stereo, frames, s);
    for (; s < frames + lag; ++s)
        w.template step<true>(stereo, frames, s);
    for (int j = 0; j < P; ++j) {
        storeQuad(bands.z1 + 4 * j, w.s1[j]);
        storeQuad(bands.z2 + 4 * j, w.s2[j]);
    }
}

// Runs `count` bands (an even number) in passes of up to ten.
void cascade(Bands bands, int count, float* stereo, int frames)
{
    for (int pairs = count / 2; pairs > 0;) {
        const int now = std::min(pairs, 5);
        switch (now) {
        case 1: wavefront<1>(bands, stereo, frames); break;
        case 2: wavefront<2>(bands, stereo, frames); break;
        case 3: wavefront<3>(bands, stereo, frames); break;
        case 4: wavefront<4>(bands, stereo, frames); break;
        default: wavefront<5>(bands, stereo, frames); break;
        }
        bands.skip(2 * now);
        pairs -= now;
    }
}

#if SONAVI_WIDE_LANES
// The same wavefront sixteen lanes wide where the processor has them: eight bands to a register, so
// that ten bands take two registers instead of five, and all of them stay in registers.
template <int P>
struct Wavefront16 {
    static constexpr int kBands = 8 * P;
    __m512 b0[P], b1[P], b2[P], a2[P], s1[P], s2[P], y[P], band[P];
};

template <int P, bool Edge>
SONAVI_WIDEST inline __attribute__((always_inline)) void step16(Wavefront16<P>& w, float* stereo, int frames, int s)
{
    // Band 0 takes frame s from the top lanes of `in`, band k the output of band k - 1.
    const __m512 in = !Edge || s < frames
        ? _mm512_castpd_ps(_mm512_broadcastsd_pd(_mm_load_sd(reinterpret_cast<const double*>(stereo + 2 * s))))
        : _mm512_setzero_ps();
    __m512 x[P];
    for (int j = 0; j < P; ++j) {
        const __m512 before = j == 0 ? in : w.y[j - 1];
        x[j] = _mm512_castsi512_ps(_mm512_alignr_epi32(_mm512_castps_si512(w.y[j]), _mm512_castps_si512(before), 14));
    }
    for (int j = 0; j < P; ++j) {
        const __m512 out = _mm512_add_ps(_mm512_mul_ps(w.b0[j], x[j]), w.s1[j]);
        const __m512 n1 = _mm512_add_ps(_mm512_sub_ps(_mm512_mul_ps(w.b1[j], x[j]), _mm512_mul_ps(w.b1[j], out)), w.s2[j]);
        const __m512 n2 = _mm512_sub_ps(_mm512_mul_ps(w.b2[j], x[j]), _mm512_mul_ps(w.a2[j], out));
        if constexpr (Edge) {
            const __mmask16 live = _mm512_cmp_ps_mask(w.band[j], _mm512_set1_ps(float(s - frames)), _CMP_GT_OQ)
                                   & _mm512_cmp_ps_mask(w.band[j], _mm512_set1_ps(float(s)), _CMP_LE_OQ);
            w.s1[j] = _mm512_mask_mov_ps(w.s1[j], live, n1);
            w.s2[j] = _mm512_mask_mov_ps(w.s2[j], live, n2);
        } else {
            w.s1[j] = n1;
            w.s2[j] = n2;
        }
        w.y[j] = out;
    }
    const int done = s - (Wavefront16<P>::kBands - 1);
    if (!Edge || (done >= 0 && done < frames))
        _mm_storeh_pi(reinterpret_cast<__m64*>(stereo + 2 * done), _mm512_extractf32x4_ps(w.y[P - 1], 3));
}

template <int P>
SONAVI_WIDEST inline __attribute__((always_inline)) void start16(Wavefront16<P>& w, const Bands& bands)
{
    for (int j = 0; j < P; ++j) {
        w.b0[j] = _mm512_loadu_ps(bands.b0 + 16 * j);
        w.b1[j] = _mm512_loadu_ps(bands.b1 + 16 * j);
        w.b2[j] = _mm512_loadu_ps(bands.b2 + 16 * j);
        w.a2[j] = _mm512_loadu_ps(bands.a2 + 16 * j);
        w.s1[j] = _mm512_loadu_ps(bands.z1 + 16 * j);
        w.s2[j] = _mm512_loadu_ps(bands.z2 + 16 * j);
        w.y[j] = _mm512_setzero_ps();
        float index[16];
        for (int l = 0; l < 16; ++l)
            index[l] = float(8 * j + l / 2);
        w.band[j] = _mm512_loadu_ps(index);
    }
}

template <int P>
SONAVI_WIDEST inline __attribute__((always_inline)) void finish16(const Wavefront16<P>& w, const Bands& bands)
{
    for (int j = 0; j < P; ++j) {
        _mm512_storeu_ps(bands.z1 + 16 * j, w.s1[j]);
        _mm512_storeu_ps(bands.z2 + 16 * j, w.s2[j]);
    }
}

template <int P>
SONAVI_WIDEST void wavefront16(const Bands& bands, float* stereo, int frames)
{
    Wavefront16<P> w;
    start16(w, bands);
    constexpr int lag = Wavefront16<P>::kBands - 1;
    int s = 0;
    for (; s < std::min(lag, frames); ++s)
        step16<P, true>(w, stereo, frames, s);
    for (; s < frames; ++s)
        step16<P, false>(w, stereo, frames, s);
    for (; s < frames + lag; ++s)
        step16<P, true>(w, stereo, frames, s);
    finish16(w, bands);
}

// The cascades of two streams in one loop: each band waits for its own state from the frame before,
// so that a lone cascade leaves the processor idle most of the time; two fill it. A step past the end
// of the shorter cascade changes nothing.
template <int PA, int PB>
SONAVI_WIDEST void wavefront16Pair(const Bands& a, float* stereoA, const Bands& b, float* stereoB, int frames)
{
    Wavefront16<PA> wa;
    Wavefront16<PB> wb;
    start16(wa, a);
    start16(wb, b);
    constexpr int lag = std::max(Wavefront16<PA>::kBands, Wavefront16<PB>::kBands) - 1;
    int s = 0;
    for (; s < std::min(lag, frames); ++s) {
        step16<PA, true>(wa, stereoA, frames, s);
        step16<PB, true>(wb, stereoB, frames, s);
    }
    for (; s < frames; ++s) {
        step16<PA, false>(wa, stereoA, frames, s);
        step16<PB, false>(wb, stereoB, frames, s);
    }
    for (; s < frames + lag; ++s) {
        step16<PA, true>(wa, stereoA, frames, s);
        step16<PB, true>(wb, stereoB, frames, s);
    }
    finish16(wa, a);
    finish16(wb, b);
}

// Runs `count` bands (a multiple of eight) in passes of up to sixteen.
void cascade16(Bands bands, int count, float* stereo, int frames)
{
    for (int octets = count / 8; octets > 0;) {
        const int now = std::min(octets, 2);
        if (now == 1)
            wavefront16<1>(bands, stereo, frames);
        else
            wavefront16<2>(bands, stereo, frames);
        bands.skip(8 * now);
        octets -= now;
    }
}
#endif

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

// The active bands of one cascade, their coefficients and states laid out for the kernels: band k
// in elements 2k and 2k + 1 (left and right), padded with bands that pass their input through.
struct ParamEq::Cascade {
    static constexpr int kMax = EffectChain::kMaxEffects;
    ParamEq* active[kMax];
    int count = 0;
    int padded = 0;
    float b0[2 * kMax], b1[2 * kMax], b2[2 * kMax], a2[2 * kMax], z1[2 * kMax], z2[2 * kMax];

    Cascade(ParamEq* const* bands, int n, bool widest)
    {
        for (int i = 0; i < n && count < kMax; ++i) {
            ParamEq* band = bands[i];
            band->update();
            if (!band->identity())
                active[count++] = band;
        }
        padded = widest ? (count + 7) / 8 * 8 : (count + 1) / 2 * 2;
        for (int k = 0; k < padded; ++k) {
            const ParamEq* band = k < count ? active[k] : nullptr;
            for (int c = 0; c < 2; ++c) {
                b0[2 * k + c] = band ? band->b0_ : 1;
                b1[2 * k + c] = band ? band->b1_ : 0;
                b2[2 * k + c] = band ? band->b2_ : 0;
                a2[2 * k + c] = band ? band->a2_ : 0;
                z1[2 * k + c] = band ? band->z1_[c] : 0;
                z2[2 * k + c] = band ? band->z2_[c] : 0;
            }
        }
    }
    Bands bands() { return Bands{b0, b1, b2, a2, z1, z2}; }
    void run(float* stereo, int frames, bool widest)
    {
#if SONAVI_WIDE_LANES
        if (widest) {
            cascade16(bands(), padded, stereo, frames);
            return;
        }
#endif
        cascade(bands(), padded, stereo, frames);
    }
    void keepStates()
    {
        for (int k = 0; k < count; ++k)
            for (int c = 0; c < 2; ++c) {
                active[k]->z1_[c] = z1[2 * k + c];
                active[k]->z2_[c] = z2[2 * k + c];
            }
    }
};

void ParamEq::processCascade(ParamEq* const* bands, int count, float* stereo, int frames, Lanes lanes)
{
    const bool widest = lanes == Lanes::Sixteen;
    Cascade cascade(bands, count, widest);
    if (cascade.count == 0 || frames <= 0)
        return;
    cascade.run(stereo, frames, widest);
    cascade.keepStates();
}

void ParamEq::processCascades(ParamEq* const* bandsA, int countA, float* stereoA, ParamEq* const* bandsB,
                              int countB, float* stereoB, int frames, Lanes lanes)
{
    const bool widest = lanes == Lanes::Sixteen;
    Cascade a(bandsA, countA, widest), b(bandsB, countB, widest);
    if (frames <= 0)
        return;
#if SONAVI_WIDE_LANES
    if (widest && a.count > 0 && b.count > 0 && a.padded <= 16 && b.padded <= 16) {
        const int octets = a.padded / 8 * 2 + b.padded / 8; // 3 .. 6
        if (octets == 3)
            wavefront16Pair<1, 1>(a.bands(), stereoA, b.bands(), stereoB, frames);
        else if (octets == 4)
            wavefront16Pair<1, 2>(a.bands(), stereoA, b.bands(), stereoB, frames);
        else if (octets == 5)
            wavefront16Pair<2, 1>(a.bands(), stereoA, b.bands(), stereoB, frames);
        else
            wavefront16Pair<2, 2>(a.bands(), stereoA, b.bands(), stereoB, frames);
        a.keepStates();
        b.keepStates();
        return;
    }
#endif
    for (auto [cascade, stereo] : {std::pair{&a, stereoA}, std::pair{&b, stereoB}})
        if (cascade->count > 0) {
            cascade->run(stereo, frames, widest);
            cascade->keepStates();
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
constexpr int kReverbBlock = 1024;

// The damped combs of both sides (eight each, the left ones first) over `n` frames, one frame after
// the other: comb k reads its output from and writes its input to at[k][f]; comb k of either side
// feeds back by feedback[k % 8]. The outputs of each side add up in sum[side].
void combsPlain(float* const* at, float* store, const float* feedback, float damp1, float damp2,
                const float* in, float* const* sum, int from, int n)
{
    for (int f = from; f < n; ++f)
        for (int c = 0; c < 2; ++c) {
            float out = 0;
            for (int i = 0; i < 8; ++i) {
                const int k = 8 * c + i;
                const float y = at[k][f];
                store[k] = y * damp2 + store[k] * damp1;
                at[k][f] = in[f] + store[k] * feedback[i];
                out += y;
            }
            sum[c][f] = out;
        }
}

// The same four frames at a time: the outputs of four combs are read as they lie in their buffers,
// turned so that their damping filters run side by side in one register, and turned back. The four
// groups of four are independent of each other, so that their filters overlap in the processor.
void combs(float* const* at, float* store, const float* feedback, float damp1, float damp2, const float* in,
           float* const* sum, int n)
{
    const Quad d1 = splat(damp1), d2 = splat(damp2);
    const Quad fb[2] = {loadQuad(feedback), loadQuad(feedback + 4)};
    Quad state[4];
    for (int g = 0; g < 4; ++g)
        state[g] = loadQuad(store + 4 * g);
    int f = 0;
    for (; f + 4 <= n; f += 4) {
        const Quad x = loadQuad(in + f);
        for (int c = 0; c < 2; ++c) {
            Quad total = splat(0);
            for (int h = 0; h < 2; ++h) {
                const int g = 2 * c + h;
                float* const* line = at + 4 * g;
                Quad y[4];
                for (int i = 0; i < 4; ++i)
                    y[i] = loadQuad(line[i] + f);
                total = h == 0 ? ((y[0] + y[1]) + y[2]) + y[3] : (((total + y[0]) + y[1]) + y[2]) + y[3];
                transpose(y[0], y[1], y[2], y[3]);
                for (int k = 0; k < 4; ++k) {
                    state[g] = y[k] * d2 + state[g] * d1;
                    y[k] = state[g] * fb[h];
                }
                transpose(y[0], y[1], y[2], y[3]);
                for (int i = 0; i < 4; ++i)
                    storeQuad(line[i] + f, x + y[i]);
            }
            storeQuad(sum[c] + f, total);
        }
    }
    for (int g = 0; g < 4; ++g)
        storeQuad(store + 4 * g, state[g]);
    combsPlain(at, store, feedback, damp1, damp2, in, sum, f, n);
}

#if SONAVI_WIDE_LANES
// Eight lanes where the processor has them (AVX, chosen when the effect is made): the eight combs of
// each side side by side in one register, both sides in the same loop.
SONAVI_WIDE inline void transpose8(__m256* r)
{
    __m256 t[8], u[8];
    for (int i = 0; i < 4; ++i) {
        t[2 * i] = _mm256_unpacklo_ps(r[2 * i], r[2 * i + 1]);
        t[2 * i + 1] = _mm256_unpackhi_ps(r[2 * i], r[2 * i + 1]);
    }
    for (int i = 0; i < 2; ++i) {
        u[4 * i] = _mm256_shuffle_ps(t[4 * i], t[4 * i + 2], _MM_SHUFFLE(1, 0, 1, 0));
        u[4 * i + 1] = _mm256_shuffle_ps(t[4 * i], t[4 * i + 2], _MM_SHUFFLE(3, 2, 3, 2));
        u[4 * i + 2] = _mm256_shuffle_ps(t[4 * i + 1], t[4 * i + 3], _MM_SHUFFLE(1, 0, 1, 0));
        u[4 * i + 3] = _mm256_shuffle_ps(t[4 * i + 1], t[4 * i + 3], _MM_SHUFFLE(3, 2, 3, 2));
    }
    for (int i = 0; i < 4; ++i) {
        r[i] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x20);
        r[i + 4] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x31);
    }
}

SONAVI_WIDE void combsWide(float* const* at, float* store, const float* feedback, float damp1, float damp2,
                           const float* in, float* const* sum, int n)
{
    const __m256 d1 = _mm256_set1_ps(damp1), d2 = _mm256_set1_ps(damp2);
    const __m256 fb = _mm256_loadu_ps(feedback);
    __m256 state[2] = {_mm256_loadu_ps(store), _mm256_loadu_ps(store + 8)};
    int f = 0;
    for (; f + 8 <= n; f += 8) {
        __m256 y[2][8];
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < 8; ++i)
                y[c][i] = _mm256_loadu_ps(at[8 * c + i] + f);
            __m256 total = y[c][0];
            for (int i = 1; i < 8; ++i)
                total = _mm256_add_ps(total, y[c][i]);
            _mm256_storeu_ps(sum[c] + f, total);
            transpose8(y[c]);
        }
        // The two sides' filters step by step together: each waits for its previous step.
        for (int k = 0; k < 8; ++k)
            for (int c = 0; c < 2; ++c) {
                state[c] = _mm256_add_ps(_mm256_mul_ps(y[c][k], d2), _mm256_mul_ps(state[c], d1));
                y[c][k] = _mm256_mul_ps(state[c], fb);
            }
        const __m256 x = _mm256_loadu_ps(in + f);
        for (int c = 0; c < 2; ++c) {
            transpose8(y[c]);
            for (int i = 0; i < 8; ++i)
                _mm256_storeu_ps(at[8 * c + i] + f, _mm256_add_ps(x, y[c][i]));
        }
    }
    _mm256_storeu_ps(store, state[0]);
    _mm256_storeu_ps(store + 8, state[1]);
    combsPlain(at, store, feedback, damp1, damp2, in, sum, f, n);
}
#endif

#if SONAVI_WIDE_LANES
// Sixteen lanes (AVX-512, chosen when the effect is made): each delay line on its own, sixteen frames at
// a time and the last few under a mask, so that no line stops at another's end and nothing is turned
// across registers. A line's sixteen frames may go in one register because every line is longer.

SONAVI_WIDEST inline __mmask16 firstLanes(int m) { return __mmask16((1u << m) - 1); }

// u with every lane moved up by K, zeros coming in.
template <int K>
SONAVI_WIDEST inline __m512 laterBy(__m512 u)
{
    return _mm512_castsi512_ps(_mm512_alignr_epi32(_mm512_castps_si512(u), _mm512_setzero_si512(), 16 - K));
}

// Sixteen frames from p, or the first m of them (the rest zero) where Tail.
template <bool Tail>
SONAVI_WIDEST inline __m512 load16(const float* p, __mmask16 k)
{
    if constexpr (Tail)
        return _mm512_maskz_loadu_ps(k, p);
    else
        return _mm512_loadu_ps(p);
}

template <bool Tail>
SONAVI_WIDEST inline void store16(float* p, __mmask16 k, __m512 v)
{
    if constexpr (Tail)
        _mm512_mask_storeu_ps(p, k, v);
    else
        _mm512_storeu_ps(p, v);
}

// One damped comb: its outputs are added to `sum` (written where `first`). Its damping filter, store =
// y * damp2 + store * damp1 frame by frame, runs sixteen frames at once as a prefix sum: the inputs
// spread over the lanes after them in four steps, then the store from before comes in by its powers of
// damp1.
struct Comb16 {
    __m512 d2, fb, by1, by2, by4, by8, carry;
    __m512 before; // the last store, in every lane
    bool first;

    SONAVI_WIDEST Comb16(float store, float feedback, float damp1, float damp2, bool first) : first(first)
    {
        const float p2 = damp1 * damp1, p4 = p2 * p2;
        float powers[16];
        for (int i = 0; i < 16; ++i)
            powers[i] = i == 0 ? damp1 : powers[i - 1] * damp1;
        d2 = _mm512_set1_ps(damp2);
        fb = _mm512_set1_ps(feedback);
        by1 = _mm512_set1_ps(damp1);
        by2 = _mm512_set1_ps(p2);
        by4 = _mm512_set1_ps(p4);
        by8 = _mm512_set1_ps(p4 * p4);
        carry = _mm512_loadu_ps(powers);
        before = _mm512_set1_ps(store);
    }

    // Frames f.. of a run: line holds the comb's outputs and takes its inputs.
    template <bool Tail>
    SONAVI_WIDEST inline __attribute__((always_inline)) void step(float* line, const float* in, float* sum, int m)
    {
        const __mmask16 k = firstLanes(m);
        const __m512 y = load16<Tail>(line, k);
        store16<Tail>(sum, k, first ? y : _mm512_add_ps(load16<Tail>(sum, k), y));
        __m512 u = _mm512_mul_ps(y, d2);
        u = _mm512_add_ps(u, _mm512_mul_ps(laterBy<1>(u), by1));
        u = _mm512_add_ps(u, _mm512_mul_ps(laterBy<2>(u), by2));
        u = _mm512_add_ps(u, _mm512_mul_ps(laterBy<4>(u), by4));
        u = _mm512_add_ps(u, _mm512_mul_ps(laterBy<8>(u), by8));
        const __m512 damped = _mm512_add_ps(u, _mm512_mul_ps(carry, before));
        store16<Tail>(line, k, _mm512_add_ps(load16<Tail>(in, k), _mm512_mul_ps(damped, fb)));
        const __m512i last = _mm512_set1_epi32(m - 1);
        before = _mm512_permutexvar_ps(last, damped);
    }
};

SONAVI_WIDEST void comb16(float* buffer, std::size_t size, std::size_t& pos, float& store, float feedback,
                          float damp1, float damp2, const float* in, float* sum, int n, bool first)
{
    Comb16 comb(store, feedback, damp1, damp2, first);
    for (int done = 0; done < n;) {
        const int run = int(std::min<std::size_t>(std::size_t(n - done), size - pos));
        float* const line = buffer + pos;
        int f = 0;
        for (; f + 16 <= run; f += 16)
            comb.template step<false>(line + f, in + done + f, sum + done + f, 16);
        if (f < run)
            comb.template step<true>(line + f, in + done + f, sum + done + f, run - f);
        pos += std::size_t(run);
        if (pos == size)
            pos = 0;
        done += run;
    }
    store = _mm512_cvtss_f32(comb.before);
}

// The four allpasses of one side in series, as allpasses() runs them, sixteen frames at a time and the
// last few under a mask.
SONAVI_WIDEST void allpasses16(float* const* at, float* x, int n)
{
    const __m512 half = _mm512_set1_ps(0.5f);
    for (int f = 0; f < n; f += 16) {
        const __mmask16 k = firstLanes(std::min(16, n - f));
        __m512 v = _mm512_maskz_loadu_ps(k, x + f);
        for (int i = 0; i < 4; ++i) {
            const __m512 old = _mm512_maskz_loadu_ps(k, at[i] + f);
            _mm512_mask_storeu_ps(at[i] + f, k, _mm512_add_ps(v, _mm512_mul_ps(old, half)));
            v = _mm512_sub_ps(old, v);
        }
        _mm512_mask_storeu_ps(x + f, k, v);
    }
}

// Masks for the two registers that hold the first m stereo frames.
SONAVI_WIDEST inline std::pair<__mmask16, __mmask16> frameLanes(int m)
{
    return {firstLanes(std::min(16, 2 * m)), firstLanes(std::max(0, 2 * m - 16))};
}

// The reverb's input: both sides of each frame added and scaled.
SONAVI_WIDEST void monoIn16(const float* stereo, float gain, float* in, int n)
{
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odd = _mm512_add_epi32(even, _mm512_set1_epi32(1));
    const __m512 g = _mm512_set1_ps(gain);
    for (int f = 0; f < n; f += 16) {
        const int m = std::min(16, n - f);
        const auto [kLow, kHigh] = frameLanes(m);
        const __m512 low = _mm512_maskz_loadu_ps(kLow, stereo + 2 * f);
        const __m512 high = _mm512_maskz_loadu_ps(kHigh, stereo + 2 * f + 16);
        const __m512 left = _mm512_permutex2var_ps(low, even, high);
        const __m512 right = _mm512_permutex2var_ps(low, odd, high);
        _mm512_mask_storeu_ps(in + f, firstLanes(m), _mm512_mul_ps(_mm512_add_ps(left, right), g));
    }
}

// The reverb's output, scaled by `wet`, added to each side.
SONAVI_WIDEST void wetOut16(const float* const* out, float wet, float* stereo, int n)
{
    const __m512i low = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const __m512i high = _mm512_add_epi32(low, _mm512_set1_epi32(8));
    const __m512 w = _mm512_set1_ps(wet);
    for (int f = 0; f < n; f += 16) {
        const int m = std::min(16, n - f);
        const __mmask16 k = firstLanes(m);
        const __m512 left = _mm512_mul_ps(_mm512_maskz_loadu_ps(k, out[0] + f), w);
        const __m512 right = _mm512_mul_ps(_mm512_maskz_loadu_ps(k, out[1] + f), w);
        const auto [kLow, kHigh] = frameLanes(m);
        float* const p = stereo + 2 * f;
        _mm512_mask_storeu_ps(p, kLow, _mm512_add_ps(_mm512_maskz_loadu_ps(kLow, p), _mm512_permutex2var_ps(left, low, right)));
        _mm512_mask_storeu_ps(p + 16, kHigh,
                              _mm512_add_ps(_mm512_maskz_loadu_ps(kHigh, p + 16), _mm512_permutex2var_ps(left, high, right)));
    }
}
#endif

// The four allpasses of one side in series over `n` frames that reach no buffer's end: allpass i
// reads and writes at[i][f]; x is their input and becomes their output.
void allpassesPlain(float* const* at, float* x, int from, int n)
{
    for (int f = from; f < n; ++f) {
        float v = x[f];
        for (int i = 0; i < 4; ++i) {
            const float old = at[i][f];
            at[i][f] = v + old * 0.5f;
            v = old - v;
        }
        x[f] = v;
    }
}

void allpasses(float* const* at, float* x, int n)
{
    const Quad half = splat(0.5f);
    int f = 0;
    for (; f + 4 <= n; f += 4) {
        Quad v = loadQuad(x + f);
        for (int i = 0; i < 4; ++i) {
            const Quad old = loadQuad(at[i] + f);
            storeQuad(at[i] + f, v + old * half);
            v = old - v;
        }
        storeQuad(x + f, v);
    }
    allpassesPlain(at, x, f, n);
}

// Hands `work` the delay lines' positions over runs of the `n` frames that reach no line's end
// (`work(at, done, run)`), and moves the lines on.
template <typename Lines, typename Work>
void inRuns(Lines& lines, int n, Work&& work)
{
    constexpr std::size_t count = std::tuple_size_v<Lines>;
    for (int done = 0; done < n;) {
        int run = n - done;
        for (const auto& line : lines)
            run = std::min(run, int(line.buffer.size() - line.pos));
        float* at[count];
        for (std::size_t i = 0; i < count; ++i)
            at[i] = lines[i].buffer.data() + lines[i].pos;
        work(at, done, run);
        for (auto& line : lines) {
            line.pos += std::size_t(run);
            if (line.pos == line.buffer.size())
                line.pos = 0;
        }
        done += run;
    }
}
} // namespace

Reverb::Reverb(int outputRate, Lanes lanes) : rate_(outputRate), lanes_(lanes)
{
    const double scale = outputRate / 44100.0;
    scratch_.assign(std::size_t(kReverbBlock) * 3, 0.0f);
    for (int c = 0; c < 2; ++c) {
        const int spread = c * kStereoSpread;
        for (int i = 0; i < kCombs; ++i)
            combs_[c * kCombs + i].buffer.assign(std::size_t(std::max(1.0, (kCombTuning[i] + spread) * scale)), 0.0f);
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
    for (Line& line : combs_)
        std::fill(line.buffer.begin(), line.buffer.end(), 0.0f);
    combStore_.fill(0.0f);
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
        const double delay = double(combs_[i].buffer.size()) / rate_;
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
        const int n = std::min(frames, kReverbBlock);
        processBlock(stereo, n);
        stereo += 2 * n;
        frames -= n;
    }
}

void Reverb::processBlock(float* stereo, int n)
{
    static_assert(kCombs == 8 && kAllpasses == 4);
    float* const in = scratch_.data();
    float* const out[2] = {in + kReverbBlock, in + 2 * kReverbBlock};
    const float damp1 = damp_;
    const float damp2 = 1.0f - damp_;
#if SONAVI_WIDE_LANES
    if (lanes_ == Lanes::Sixteen) {
        monoIn16(stereo, inGain_, in, n);
        for (int k = 0; k < 2 * kCombs; ++k) {
            Line& line = combs_[k];
            comb16(line.buffer.data(), line.buffer.size(), line.pos, combStore_[k], feedback_[k % kCombs], damp1,
                   damp2, in, out[k / kCombs], n, k % kCombs == 0);
        }
        for (int c = 0; c < 2; ++c)
            inRuns(allpasses_[c], n, [&](float* const* at, int done, int run) { allpasses16(at, out[c] + done, run); });
        wetOut16(out, wet_, stereo, n);
        return;
    }
#endif
    for (int f = 0; f < n; ++f)
        in[f] = (stereo[2 * f] + stereo[2 * f + 1]) * inGain_;
    inRuns(combs_, n, [&](float* const* at, int done, int run) {
        float* const sum[2] = {out[0] + done, out[1] + done};
#if SONAVI_WIDE_LANES
        if (lanes_ == Lanes::Eight) {
            combsWide(at, combStore_.data(), feedback_.data(), damp1, damp2, in + done, sum, run);
            return;
        }
#endif
        combs(at, combStore_.data(), feedback_.data(), damp1, damp2, in + done, sum, run);
    });
    for (int c = 0; c < 2; ++c)
        inRuns(allpasses_[c], n, [&](float* const* at, int done, int run) { allpasses(at, out[c] + done, run); });
    for (int f = 0; f < n; ++f) {
        stereo[2 * f] += out[0][f] * wet_;
        stereo[2 * f + 1] += out[1][f] * wet_;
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

int EffectChain::leadingBands(ParamEq** bands) const
{
    int count = 0;
    for (const auto& slot : slots_) {
        Effect* effect = slot.load(std::memory_order_acquire);
        if (!effect || effect->type() != kFxParamEq)
            break;
        bands[count++] = static_cast<ParamEq*>(effect);
    }
    return count;
}

void EffectChain::process(float* stereo, int frames, int from)
{
    ParamEq* run[kMaxEffects];
    int runLength = 0;
    for (int i = from; i < kMaxEffects; ++i) {
        Effect* effect = slots_[std::size_t(i)].load(std::memory_order_acquire);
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
