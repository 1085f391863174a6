#pragma once

// Four floats in one register where the processor has them (SSE2, which every x86-64 has), else
// in plain floats: the few operations the effects and the rate scaler run on them.

#include <algorithm>
#include <utility>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Code for eight lanes is compiled for AVX function by function and run where the processor has it.
#define SONAVI_WIDE_LANES 1
#define SONAVI_WIDE __attribute__((target("avx")))
// And sixteen lanes with AVX-512.
#define SONAVI_WIDEST __attribute__((target("avx512f")))
#else
#define SONAVI_WIDE_LANES 0
#endif

namespace sonavi::audio {

// How many floats the widest registers hold that the processor has: eight with AVX, sixteen with
// AVX-512.
enum class Lanes { Four = 4, Eight = 8, Sixteen = 16 };

inline Lanes processorLanes()
{
    static const Lanes lanes = [] {
#if SONAVI_WIDE_LANES
        if (__builtin_cpu_supports("avx512f"))
            return Lanes::Sixteen;
        if (__builtin_cpu_supports("avx"))
            return Lanes::Eight;
#endif
        return Lanes::Four;
    }();
    return lanes;
}

#if defined(__SSE2__) || defined(_M_X64)
struct Quad {
    __m128 v;
};
inline Quad quad(float a, float b, float c, float d) { return {_mm_setr_ps(a, b, c, d)}; }
inline Quad splat(float x) { return {_mm_set1_ps(x)}; }
inline Quad operator+(Quad a, Quad b) { return {_mm_add_ps(a.v, b.v)}; }
inline Quad operator-(Quad a, Quad b) { return {_mm_sub_ps(a.v, b.v)}; }
inline Quad operator*(Quad a, Quad b) { return {_mm_mul_ps(a.v, b.v)}; }
inline Quad loadQuad(const float* p) { return {_mm_loadu_ps(p)}; }
inline void storeQuad(float* p, Quad q) { _mm_storeu_ps(p, q.v); }
// One stereo frame into the low half.
inline Quad loadFrame(const float* p) { return {_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(p)))}; }
inline void storeHighFrame(float* p, Quad q) { _mm_storeh_pi(reinterpret_cast<__m64*>(p), q.v); }
// The low halves of a and b side by side.
inline Quad lowHalves(Quad a, Quad b) { return {_mm_movelh_ps(a.v, b.v)}; }
// The high half of a, then the low half of b.
inline Quad highLow(Quad a, Quad b) { return {_mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(1, 0, 3, 2))}; }
// Lanes with lo < k <= hi.
inline Quad between(Quad k, float lo, float hi)
{
    return {_mm_and_ps(_mm_cmpgt_ps(k.v, _mm_set1_ps(lo)), _mm_cmple_ps(k.v, _mm_set1_ps(hi)))};
}
// a where the mask is set, else b.
inline Quad blend(Quad mask, Quad a, Quad b)
{
    return {_mm_or_ps(_mm_and_ps(mask.v, a.v), _mm_andnot_ps(mask.v, b.v))};
}
inline void transpose(Quad& a, Quad& b, Quad& c, Quad& d) { _MM_TRANSPOSE4_PS(a.v, b.v, c.v, d.v); }
// [a0, b0, a1, b1] and [a2, b2, a3, b3].
inline Quad unpackLow(Quad a, Quad b) { return {_mm_unpacklo_ps(a.v, b.v)}; }
inline Quad unpackHigh(Quad a, Quad b) { return {_mm_unpackhi_ps(a.v, b.v)}; }
// The low half plus the high half, in the low half.
inline Quad foldHalves(Quad q) { return {_mm_add_ps(q.v, _mm_movehl_ps(q.v, q.v))}; }
inline void storeLowFrame(float* p, Quad q) { _mm_storel_pi(reinterpret_cast<__m64*>(p), q.v); }
#else
struct Quad {
    float v[4];
};
inline Quad quad(float a, float b, float c, float d) { return {{a, b, c, d}}; }
inline Quad splat(float x) { return {{x, x, x, x}}; }
inline Quad operator+(Quad a, Quad b) { return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}}; }
inline Quad operator-(Quad a, Quad b) { return {{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}}; }
inline Quad operator*(Quad a, Quad b) { return {{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}}; }
inline Quad loadQuad(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline void storeQuad(float* p, Quad q) { std::copy_n(q.v, 4, p); }
inline Quad loadFrame(const float* p) { return {{p[0], p[1], 0, 0}}; }
inline void storeHighFrame(float* p, Quad q) { p[0] = q.v[2]; p[1] = q.v[3]; }
inline Quad lowHalves(Quad a, Quad b) { return {{a.v[0], a.v[1], b.v[0], b.v[1]}}; }
inline Quad highLow(Quad a, Quad b) { return {{a.v[2], a.v[3], b.v[0], b.v[1]}}; }
inline Quad between(Quad k, float lo, float hi)
{
    Quad m;
    for (int i = 0; i < 4; ++i)
        m.v[i] = k.v[i] > lo && k.v[i] <= hi ? 1.0f : 0.0f;
    return m;
}
inline Quad blend(Quad mask, Quad a, Quad b)
{
    for (int i = 0; i < 4; ++i)
        if (mask.v[i] == 0)
            a.v[i] = b.v[i];
    return a;
}
inline void transpose(Quad& a, Quad& b, Quad& c, Quad& d)
{
    Quad* rows[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            std::swap(rows[i]->v[j], rows[j]->v[i]);
}
inline Quad unpackLow(Quad a, Quad b) { return {{a.v[0], b.v[0], a.v[1], b.v[1]}}; }
inline Quad unpackHigh(Quad a, Quad b) { return {{a.v[2], b.v[2], a.v[3], b.v[3]}}; }
inline Quad foldHalves(Quad q) { return {{q.v[0] + q.v[2], q.v[1] + q.v[3], q.v[2], q.v[3]}}; }
inline void storeLowFrame(float* p, Quad q) { p[0] = q.v[0]; p[1] = q.v[1]; }
#endif
inline float lane(Quad q, int i)
{
    float t[4];
    storeQuad(t, q);
    return t[i];
}

} // namespace sonavi::audio
