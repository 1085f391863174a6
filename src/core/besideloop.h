#pragma once

// A long run of steps over a user's file beside the window (the decode of a whole file): it runs on a worker of
// its own (a detached thread: nothing waits for it, the program's end included), hands what it has to say to a
// receiver queued, on the receiver's thread, and stops at its next step once the receiver cancels it or goes. A
// read that does not answer holds the worker, never the receiver's thread; when it comes back, the worker ends
// without a word to the receiver.
//
//   loop_ = runLoopBeside(*this, [this](BesideLoop& loop) {
//       for (int k = 0; k < n && loop.wanted(); ++k) {
//           const int value = readStep(k);
//           loop.tell([this, value] { show(value); });
//       } });
//   ... loop_.cancel(); // closing: nothing more arrives

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace sonavi {

namespace detail {
struct BesideLoopState;
}

// The worker's side.
class BesideLoop {
public:
    explicit BesideLoop(std::shared_ptr<detail::BesideLoopState> state) : state_(std::move(state)) {}

    // False once the receiver cancelled the loop or went: the worker is to stop.
    bool wanted() const;
    // Runs call on the receiver's thread, queued, unless the receiver cancels or goes first (then call is
    // dropped unrun).
    void tell(std::function<void()> call);

private:
    std::shared_ptr<detail::BesideLoopState> state_;
};

// The receiver's side.
class BesideLoopRun {
public:
    BesideLoopRun() = default;
    explicit BesideLoopRun(std::shared_ptr<detail::BesideLoopState> state) : state_(std::move(state)) {}

    // Nothing more of the loop reaches the receiver; the worker stops at its next step. Nothing without a loop.
    void cancel();

private:
    std::shared_ptr<detail::BesideLoopState> state_;
};

// Runs work on a worker for receiver; what it tells reaches receiver's thread queued.
BesideLoopRun runLoopBeside(QObject& receiver, std::function<void(BesideLoop&)> work);

// The last writes of a file that a cut run still finishes (no read of a user's file): the program's end
// waits for them a while, so that it does not cut them off halfway.
class EndingWork {
public:
    EndingWork();
    ~EndingWork();
    EndingWork(const EndingWork&) = delete;
    EndingWork& operator=(const EndingWork&) = delete;
};

// Waits until no EndingWork is under way, at most limit.
void waitForEndingWork(std::chrono::milliseconds limit);

} // namespace sonavi
