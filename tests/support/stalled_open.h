#pragma once

// A stand-in for the sound library's open that stands still: while a StalledOpen lives, every open of a
// user's sound file waits in it until it is let go, and is waited for only a short deadline. The paths
// that open sound files must refuse the file in that time and go on.

#include <chrono>
#include <memory>

namespace sonavi::test {

struct StallState;

class StalledOpen {
public:
    explicit StalledOpen(std::chrono::milliseconds deadline = std::chrono::milliseconds(100));
    // Lets the waiting opens go and puts the real open back.
    ~StalledOpen();
    StalledOpen(const StalledOpen&) = delete;
    StalledOpen& operator=(const StalledOpen&) = delete;

    // The opens that reached the stand-in.
    int opens() const;
    // Lets the waiting opens go: each then returns a decoder of a second of silence.
    void release();
    // Waits until that many of those decoders were freed (by whoever took them); false when they were not
    // within a generous bound.
    bool waitUntilFreed(int count) const;

private:
    std::shared_ptr<StallState> state_;
};

} // namespace sonavi::test
