#pragma once

// The worker that counts the length of streams whose files do not say it (a FLAC written to a pipe, a large
// MP3 without a frame count), one at a time, while they already play from an estimate.

#include "platform/audio/decoder.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace sonavi::audio {

class Stream;

class LengthCounter {
public:
    LengthCounter() = default;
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
    struct Job {
        std::weak_ptr<Stream> stream;
        const Stream* key = nullptr;
        Decoder::Counter count;
        std::shared_ptr<std::atomic<bool>> stop;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    const Stream* runningKey_ = nullptr;
    std::shared_ptr<std::atomic<bool>> runningStop_;
    bool held_ = false;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace sonavi::audio
