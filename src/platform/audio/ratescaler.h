#pragma once

// Plays a stream faster or slower (pitch with it): converts frames at the stream's playing rate
// to the device rate by 4-point cubic (Catmull-Rom) interpolation, which keeps the highs cleaner
// than a straight line between neighbours and costs less than libsamplerate's linear mode driven
// frame by frame. At a ratio of exactly 1 the frames pass untouched, so that unscaled playback
// stays sample-exact.

#include "platform/audio/quad.h"

#include <memory>

namespace sonavi::audio {

class RateScaler {
public:
    // Pulls stereo frames from the source; answers how many it wrote (fewer only at the end).
    using Source = int (*)(void* context, float* out, int frames);

    // Allocates: GUI thread. As many lanes at a time as the processor has; the same sound with fewer.
    explicit RateScaler(Lanes lanes = processorLanes());
    ~RateScaler();
    RateScaler(const RateScaler&) = delete;
    RateScaler& operator=(const RateScaler&) = delete;

    bool valid() const { return input_ != nullptr; }
    // ratio = output frames per input frame. Never allocates.
    int process(float* out, int frames, double ratio, Source source, void* context);
    // Input frames taken from the source but not yet heard: what the position is ahead by.
    double backlog() const { return backlog_; }

private:
    // Makes frames index-1 to index+2 of the input window available; false at the end of the source.
    bool refill(Source source, void* context);

    static constexpr int kInputFrames = 512;
    static constexpr int kKept = 3; // frames kept from the window before: the interpolator's history
    std::unique_ptr<float[]> input_; // stereo window: kKept + kInputFrames frames
    int have_ = 0;        // frames in the window
    double position_ = 0; // read position in the window
    bool ended_ = false;
    bool fresh_ = true;
    double backlog_ = 0;
    const bool widest_;
};

} // namespace sonavi::audio
