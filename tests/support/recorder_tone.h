/*
 * Each deliver() call synthesises 16-bit stereo blocks on the caller's thread and hands them to
 * the sink kept by open(), but only between start() and stop().
 */
#pragma once
// A capture device that records only when the test hands it frames: a 1 kHz tone, or silence.

#include "platform/audio/capture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sonavi::test {

class RecorderToneSource final : public audio::CaptureDevice {
public:
    // Writes the device's own address through self, which must not be null; the destructor does
    // not reset that pointer.
    explicit RecorderToneSource(RecorderToneSource** self) { *self = this; }
    bool open(int, Sink sink) override
    {
        sink_ = std::move(sink);
        return true;
    }
    bool start() override { return running_ = true; }
    void stop() override { running_ = false; }

    void deliver(double seconds, double hz = 1000)
    {
        // At 44100 Hz, 0.25 seconds becomes 11025 frames, sent as blocks of 4410, 4410 and 2205.
        const int frames = int(std::lround(seconds * 44100));
        std::vector<qint16> block(4410 * 2);
        for (int done = 0; done < frames;) {
            const int n = std::min(4410, frames - done);
            for (int i = 0; i < n; ++i) {
                const auto v = qint16(hz > 0 ? 16000 * std::sin(2 * M_PI * hz * double(phase_ + i) / 44100.0) : 0);
                block[size_t(2 * i)] = v;
                block[size_t(2 * i + 1)] = qint16(v / 2);
            }
            // Advances even while stopped, so the tone has no phase jump between blocks or calls
            // of equal hz.
            phase_ += n;
            if (running_)
                sink_(block.data(), n);
            done += n;
        }
    }

private:
    Sink sink_;
    bool running_ = false;
    qint64 phase_ = 0;
};

} // namespace sonavi::test
