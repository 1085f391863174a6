#pragma once

// A stand-in for a sound file whose reads stop answering in the middle, as on a network share whose server
// pauses: the decoder that open() gives holds every read past a point until the test lets it go.

#include "platform/audio/openbeside.h"
#include "support/silence_decoder.h"

#include <memory>

namespace sonavi::test {

struct HeldReadState;

class HeldRead {
public:
    // A decoder of frames of silence (stereo, 44100 Hz; ten seconds unless a test needs a title that plays on while
    // it looks) whose reads from holdFrom on wait.
    explicit HeldRead(qint64 holdFrom = 5 * 44100, qint64 frames = 10 * 44100);
    // Lets the waiting reads go.
    ~HeldRead();
    HeldRead(const HeldRead&) = delete;
    HeldRead& operator=(const HeldRead&) = delete;

    audio::DecoderOpen open() const;

    // Whether a read waits now.
    bool held() const;
    // Whether a read has waited (it may have given up since: then the reads go on).
    bool reached() const;
    // Lets the waiting reads go, and those to come.
    void release();
    // Waits until the decoder was freed by whoever took it; false when it was not within a generous bound.
    bool waitUntilFreed() const;

private:
    std::shared_ptr<HeldReadState> state_;
    qint64 frames_;
};

} // namespace sonavi::test
