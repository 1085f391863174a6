#include "platform/audio/ratescaler.h"

#include "platform/audio/quad.h"

#include <algorithm>
#include <cmath>

namespace sonavi::audio {

namespace {

#if SONAVI_WIDE_LANES
// Sixteen output frames at a time where the processor has sixteen lanes: their positions, fractions and
// weights side by side, and their neighbours picked out of the 32 input frames from one before the
// first. Stops (answering how many frames it wrote, a multiple of sixteen) where those 32 frames would
// not hold all neighbours or would reach past the `have` frames of the window x.
SONAVI_WIDEST int cubic16(const float* x, int have, double& position, double step, float* out, int count)
{
    __m512d offsets[2];
    for (int h = 0; h < 2; ++h)
        offsets[h] = _mm512_mul_pd(_mm512_setr_pd(8 * h, 8 * h + 1, 8 * h + 2, 8 * h + 3, 8 * h + 4, 8 * h + 5,
                                                  8 * h + 6, 8 * h + 7),
                                   _mm512_set1_pd(step));
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odd = _mm512_add_epi32(even, _mm512_set1_epi32(1));
    const __m512i low = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const __m512i high = _mm512_add_epi32(low, _mm512_set1_epi32(8));
    // The Catmull-Rom weight of neighbour j (frames i-1 to i+2) is a cubic in the fraction t.
    const float weights[4][4] = {{-0.5f, 1.0f, -0.5f, 0.0f}, {1.5f, -2.5f, 0.0f, 1.0f}, {-1.5f, 2.0f, 0.5f, 0.0f},
                                 {0.5f, -0.5f, 0.0f, 0.0f}};
    // One step of sixteen: the positions may differ from sixteen single steps in the last bits only.
    const double stride = 16 * step;
    double pos = position;
    int done = 0;
    for (; done + 16 <= count; done += 16) {
        const int first = int(pos);
        if (int(pos + 15 * step) - first > 28 || first + 31 > have)
            break;
        // Input frames first-1 .. first+30, each side in two registers.
        const float* p = x + 2 * (first - 1);
        const __m512 a0 = _mm512_loadu_ps(p), a1 = _mm512_loadu_ps(p + 16), a2 = _mm512_loadu_ps(p + 32),
                     a3 = _mm512_loadu_ps(p + 48);
        const __m512 side[2][2] = {{_mm512_permutex2var_ps(a0, even, a1), _mm512_permutex2var_ps(a2, even, a3)},
                                   {_mm512_permutex2var_ps(a0, odd, a1), _mm512_permutex2var_ps(a2, odd, a3)}};
        __m256i index[2];
        __m256 fraction[2];
        for (int h = 0; h < 2; ++h) {
            const __m512d at = _mm512_add_pd(_mm512_set1_pd(pos), offsets[h]);
            index[h] = _mm512_cvttpd_epi32(at);
            fraction[h] = _mm512_cvtpd_ps(_mm512_sub_pd(at, _mm512_cvtepi32_pd(index[h])));
        }
        const __m512 t = _mm512_castpd_ps(_mm512_insertf64x4(_mm512_castps_pd(_mm512_castps256_ps512(fraction[0])),
                                                             _mm256_castps_pd(fraction[1]), 1));
        // Neighbour j of output k is input frame index[k] - 1 + j: lane index[k] - first + j of a side.
        const __m512i at = _mm512_sub_epi32(
            _mm512_inserti64x4(_mm512_castsi256_si512(index[0]), index[1], 1), _mm512_set1_epi32(first));
        __m512 w[4];
        for (int j = 0; j < 4; ++j) {
            const float* c = weights[j];
            w[j] = _mm512_add_ps(
                _mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(c[0]), t),
                                                                        _mm512_set1_ps(c[1])),
                                                          t),
                                            _mm512_set1_ps(c[2])),
                              t),
                _mm512_set1_ps(c[3]));
        }
        __m512 sum[2];
        for (int c = 0; c < 2; ++c) {
            __m512 x4[4];
            for (int j = 0; j < 4; ++j)
                x4[j] = _mm512_permutex2var_ps(side[c][0], _mm512_add_epi32(at, _mm512_set1_epi32(j)), side[c][1]);
            // In the order the one-frame loop adds them.
            sum[c] = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(x4[0], w[0]), _mm512_mul_ps(x4[2], w[2])),
                                   _mm512_add_ps(_mm512_mul_ps(x4[1], w[1]), _mm512_mul_ps(x4[3], w[3])));
        }
        _mm512_storeu_ps(out + 2 * done, _mm512_permutex2var_ps(sum[0], low, sum[1]));
        _mm512_storeu_ps(out + 2 * done + 16, _mm512_permutex2var_ps(sum[0], high, sum[1]));
        pos += stride;
    }
    position = pos;
    return done;
}
#endif

} // namespace

RateScaler::RateScaler(Lanes lanes)
    : input_(std::make_unique<float[]>((kKept + kInputFrames) * 2)), widest_(lanes == Lanes::Sixteen)
{
}

RateScaler::~RateScaler() = default;

bool RateScaler::refill(Source source, void* context)
{
    if (ended_)
        return false;
    constexpr int window = kKept + kInputFrames;
    // Keep the frames from one before the read position on; the rest of the window is new. A large
    // step may have left the window behind: the frames up to the one needed are read and dropped.
    const int from = int(position_) - 1;
    int kept = 0;
    if (from < have_) {
        kept = have_ - from;
        std::copy_n(input_.get() + 2 * from, 2 * kept, input_.get());
    } else {
        for (int skip = from - have_; skip > 0;) {
            const int n = std::min(skip, window);
            const int got = source(context, input_.get(), n);
            if (got < n) {
                ended_ = true;
                have_ = 0;
                return false;
            }
            skip -= got;
        }
    }
    position_ -= from;
    const int room = window - kept;
    const int got = source(context, input_.get() + 2 * kept, room);
    have_ = kept + std::max(0, got);
    if (got < room) {
        // After the last frame the interpolator sees silence.
        ended_ = true;
        const int pad = std::min(2, window - have_);
        std::fill_n(input_.get() + 2 * have_, 2 * pad, 0.0f);
        have_ += pad;
    }
    return true;
}

int RateScaler::process(float* out, int frames, double ratio, Source source, void* context)
{
    if (ratio == 1.0 || !input_) {
        fresh_ = true;
        backlog_ = 0;
        return source(context, out, frames);
    }
    if (fresh_) {
        // The first frame has silence before it.
        std::fill_n(input_.get(), 2, 0.0f);
        have_ = 1;
        position_ = 1;
        ended_ = false;
        fresh_ = false;
    }
    const double step = 1.0 / ratio;
    const float* x = input_.get();
    // Catmull-Rom: the weights of the four neighbours are cubics in the fraction t.
    const Quad byT3 = quad(-0.5f, 1.5f, -1.5f, 0.5f);
    const Quad byT2 = quad(1.0f, -2.5f, 2.0f, -0.5f);
    const Quad byT1 = quad(-0.5f, 0.0f, 0.5f, 0.0f);
    const Quad byT0 = quad(0.0f, 1.0f, 0.0f, 0.0f);
    int done = 0;
    while (done < frames) {
        // Frames index-1 to index+2 must be in the window.
        if (int(position_) + 2 >= have_) {
            if (!refill(source, context))
                break;
            if (int(position_) + 2 >= have_) {
                if (ended_)
                    break;
                continue; // a full window was read: the next one reaches the position
            }
        }
        // As many frames as the window holds, without a test per frame.
        const int last = have_ - 3; // the largest index with its three neighbours
        const int run = std::min(frames - done, position_ < last ? int((last - position_) / step) + 1 : 1);
        double pos = position_;
        int k = 0;
#if SONAVI_WIDE_LANES
        if (widest_)
            k = cubic16(x, have_, pos, step, out + 2 * done, run);
#endif
        for (; k < run; ++k, pos += step) {
            const int i = int(pos);
            const Quad t = splat(float(pos - i));
            // The weights of frames i-1 to i+2, left and right alike.
            const Quad w = ((byT3 * t + byT2) * t + byT1) * t + byT0;
            const float* p = x + 2 * (i - 1);
            const Quad sum = loadQuad(p) * unpackLow(w, w) + loadQuad(p + 4) * unpackHigh(w, w);
            storeLowFrame(out + 2 * (done + k), foldHalves(sum));
        }
        position_ = pos;
        done += run;
    }
    backlog_ = std::max(0.0, have_ - position_ - (ended_ ? 2 : 0));
    return done;
}

} // namespace sonavi::audio
