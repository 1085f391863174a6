#pragma once

// A stand-in for the sound library's open that stands still: every open handed open() waits in it until
// it is let go, and is to be waited for only deadline(). The paths that open sound files must refuse the
// file in that time and go on.

#include "platform/audio/openbeside.h"
#include "support/silence_decoder.h"

#include <chrono>
#include <memory>

namespace sonavi::test {

struct StallState;

class StalledOpen {
public:
    // frames: the length of the silence each open gives once let go (a second; longer where a test looks at the title
    // playing, so that it plays on while the test looks).
    explicit StalledOpen(std::chrono::milliseconds deadline = std::chrono::milliseconds(100), qint64 frames = 44100);
    // Lets the waiting opens go.
    ~StalledOpen();
    StalledOpen(const StalledOpen&) = delete;
    StalledOpen& operator=(const StalledOpen&) = delete;

    // The open to hand in, and how long a caller is to wait for it.
    audio::DecoderOpen open() const;
    std::chrono::milliseconds deadline() const { return deadline_; }

    // The opens that reached the stand-in.
    int opens() const;
    // Waits (without the event loop, so that no deadline's timer fires meanwhile) until that many opens reached
    // the stand-in; false when they did not within a generous bound.
    bool waitUntilOpened(int count) const;
    // Lets the waiting opens go: each then returns a decoder of silence.
    void release();
    // Waits until that many of those decoders were freed (by whoever took them); false when they were not
    // within a generous bound.
    bool waitUntilFreed(int count) const;

private:
    std::shared_ptr<StallState> state_;
    std::chrono::milliseconds deadline_;
    qint64 frames_;
};

} // namespace sonavi::test
