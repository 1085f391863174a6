#include "platform/audio/ratescaler.h"

#include <algorithm>
#include <samplerate.h>

namespace sonavi::audio {

RateScaler::RateScaler() : input_(std::make_unique<float[]>(kInputFrames * 2))
{
    int error = 0;
    // Linear interpolation: a pitch shift of a few per cent costs next to nothing, where the sinc
    // converters cost more than decoding the MP3 itself.
    state_ = src_callback_new(&RateScaler::feed, SRC_LINEAR, 2, &error, this);
}

RateScaler::~RateScaler()
{
    if (state_)
        src_delete(state_);
}

long RateScaler::feed(void* self, float** data)
{
    auto* scaler = static_cast<RateScaler*>(self);
    *data = scaler->input_.get();
    const int got = scaler->source_(scaler->context_, scaler->input_.get(), kInputFrames);
    scaler->backlog_ += got;
    return got;
}

int RateScaler::process(float* out, int frames, double ratio, Source source, void* context)
{
    if (ratio == 1.0 || !state_) {
        fresh_ = true;
        backlog_ = 0;
        return source(context, out, frames);
    }
    if (fresh_) {
        src_reset(state_);
        fresh_ = false;
        backlog_ = 0;
    }
    source_ = source;
    context_ = context;
    const long got = src_callback_read(state_, ratio, frames, out);
    if (got <= 0)
        return 0;
    backlog_ = std::max(0.0, backlog_ - double(got) / ratio);
    return int(got);
}

} // namespace sonavi::audio
