#pragma once

// Plays a stream faster or slower (pitch with it): converts frames at the stream's playing rate
// to the device rate through libsamplerate. At a ratio of exactly 1 the frames pass untouched, so
// that unscaled playback stays sample-exact.

#include <memory>

typedef struct SRC_STATE_tag SRC_STATE;

namespace sonavi::audio {

class RateScaler {
public:
    // Pulls stereo frames from the source; answers how many it wrote (fewer only at the end).
    using Source = int (*)(void* context, float* out, int frames);

    RateScaler(); // allocates: GUI thread
    ~RateScaler();
    RateScaler(const RateScaler&) = delete;
    RateScaler& operator=(const RateScaler&) = delete;

    bool valid() const { return state_ != nullptr; }
    // ratio = output frames per input frame. Never allocates.
    int process(float* out, int frames, double ratio, Source source, void* context);
    // Input frames taken from the source but not yet heard: what the position is ahead by.
    double backlog() const { return backlog_; }

private:
    static long feed(void* self, float** data);

    static constexpr int kInputFrames = 512;
    SRC_STATE* state_ = nullptr;
    std::unique_ptr<float[]> input_;
    Source source_ = nullptr;
    void* context_ = nullptr;
    bool fresh_ = true;
    double backlog_ = 0;
};

} // namespace sonavi::audio
