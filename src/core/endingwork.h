#pragma once

// The last writes of a file that a cut run still finishes on its worker (no read of a user's file): the
// program's end waits for them a while, so that it does not cut them off halfway.

#include <chrono>

namespace sonavi {

// Under way from its construction to its destruction.
class EndingWork {
public:
    EndingWork();
    ~EndingWork();
    EndingWork(const EndingWork&) = delete;
    EndingWork& operator=(const EndingWork&) = delete;
};

// Waits until no EndingWork is under way, at most limit; false when some still is.
bool waitForEndingWork(std::chrono::milliseconds limit);

} // namespace sonavi
