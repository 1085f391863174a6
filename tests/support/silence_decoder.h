#pragma once
// A decoder of stereo silence at 44100 Hz for the stand-ins of slow files: a stand-in hooks in before each read.

#include "platform/audio/decoder.h"

#include <algorithm>

namespace sonavi::test {

// Ten minutes of frames: a title that plays on while a test looks at it playing.
inline constexpr qint64 kPlaysOnFrames = qint64(600) * 44100;

class SilenceDecoder : public audio::Decoder {
public:
    explicit SilenceDecoder(qint64 frames)
    {
        rate_ = 44100;
        channels_ = 2;
        frames_ = frames;
    }

    int read(qint16* out, int frames) override
    {
        beforeRead(position_, frames);
        frames = int(std::clamp<qint64>(frames_ - position_, 0, frames));
        std::fill(out, out + 2 * frames, qint16(0));
        position_ += frames;
        return frames;
    }
    bool seek(qint64 frame) override
    {
        if (frame < 0 || frame > frames_)
            return false;
        position_ = frame;
        return true;
    }

protected:
    // Where a stand-in waits: a read of frames from position on is about to be answered.
    virtual void beforeRead(qint64 position, int frames) { (void)position, (void)frames; }

private:
    qint64 position_ = 0;
};

} // namespace sonavi::test
