#pragma once

// The last writes of a file that a cut run still finishes on its worker (no read of a user's file): the
// program's end waits for them a while, so that it does not cut them off halfway.

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace sonavi {

// Under way from its construction to its destruction.
class EndingWork {
public:
    EndingWork();
    ~EndingWork();
    EndingWork(const EndingWork&) = delete;
    EndingWork& operator=(const EndingWork&) = delete;
};

// work, under way as an EndingWork from this call (on the caller's thread, before a worker takes it up) until it has
// returned.
template <class Work>
auto asEndingWork(Work work)
{
    auto ending = std::make_shared<std::optional<EndingWork>>(std::in_place);
    return [work = std::move(work), ending](auto&&... arguments) {
        auto made = work(std::forward<decltype(arguments)>(arguments)...);
        ending->reset();
        return made;
    };
}

// Waits until no EndingWork is under way, at most limit; false when some still is.
bool waitForEndingWork(std::chrono::milliseconds limit);

} // namespace sonavi
