#pragma once

// A stand-in for a sound file whose reads stand still, as on a network share whose server pauses or a scratched
// disc: a decoder of silence whose reads from frame holdAt on wait until the test lets them go (or, after 20 s, go on
// by themselves, so that a window thread held by them fails its test soon rather than hanging).

#include "platform/audio/openbeside.h"

#include <QtGlobal>
#include <memory>

namespace sonavi::test {

struct StalledReadState;

class StalledRead {
public:
    explicit StalledRead(qint64 frames = 44100 * 10, qint64 holdAt = 0);
    // Lets the waiting reads go.
    ~StalledRead();
    StalledRead(const StalledRead&) = delete;
    StalledRead& operator=(const StalledRead&) = delete;

    // A decoder of the stand-in (44.1 kHz stereo), and an open that hands out one for any path.
    std::unique_ptr<audio::Decoder> decoder() const;
    audio::DecoderOpen open() const;

    // Reads that came to wait in the stand-in so far, and those waiting now.
    int heldReads() const;
    bool holding() const;
    // Lets the waiting reads go, and those to come.
    void release();
    // Waits until every decoder handed out was freed (by whoever held it); false when not within a generous bound.
    bool waitUntilFreed() const;

private:
    std::shared_ptr<StalledReadState> state_;
    qint64 frames_;
    qint64 holdAt_;
};

} // namespace sonavi::test
