#pragma once

// The worker that counts the length of streams whose files do not say it (a FLAC written to a pipe, a large
// MP3 without a frame count), one at a time, while they already play from an estimate. Nothing waits for it:
// when the counter goes, its worker stops at the count's next step, or is let go while a read holds it and
// ends once the read returns.

#include "platform/audio/decoder.h"

#include <memory>

namespace sonavi::audio {

class Stream;

class LengthCounter {
public:
    LengthCounter();
    ~LengthCounter();
    LengthCounter(const LengthCounter&) = delete;
    LengthCounter& operator=(const LengthCounter&) = delete;

    // Runs the count on the worker and hands its result to the stream's reader, if the stream is still there.
    void add(const std::shared_ptr<Stream>& stream, Decoder::Counter count);
    // The stream goes: its count is dropped, or stopped where it runs.
    void cancel(const Stream* stream);
    // For tests: while held, no count starts.
    void hold(bool held);

private:
    struct Shared; // what the counter and its worker share; the last of the two to let go frees it
    const std::shared_ptr<Shared> shared_;
};

} // namespace sonavi::audio
