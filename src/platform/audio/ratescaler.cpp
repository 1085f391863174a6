#include "platform/audio/ratescaler.h"

#include "platform/audio/quad.h"

#include <algorithm>
#include <cmath>

namespace sonavi::audio {

RateScaler::RateScaler() : input_(std::make_unique<float[]>((kKept + kInputFrames) * 2)) {}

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
        for (int k = 0; k < run; ++k, pos += step) {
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
