#pragma once

// Work on a user's file beside the window: it runs on a worker of its own (a detached thread: nothing waits
// for it, the program's end included), and what it made reaches a receiver queued on the receiver's thread,
// so a file on which a library reads slowly or spins costs a worker, never the receiver's thread.
//
// Any QObject serves as the receiver. When the work has not answered within the deadline, the receiver
// gets the failure (an empty result) at the deadline and the late result is freed on the worker. A
// receiver destroyed before the answer gets nothing.

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace sonavi {

// No deadline: the receiver waits for the work's answer as long as it takes.
inline constexpr std::chrono::milliseconds kNoDeadline{0};

namespace detail {

// What a receiver and its worker share; the last of the two to let go frees it.
class BesideCall {
public:
    virtual ~BesideCall() = default;
    // On the receiver's thread: the worker starts, the deadline runs; deliver(answered) follows there
    // once, unless the receiver goes first.
    static void begin(const std::shared_ptr<BesideCall>& call, QObject& receiver, std::chrono::milliseconds deadline,
                      std::function<void()> work, std::function<void(bool answered)> deliver);
    // On the worker, under the lock: whether the answer is still wanted (else the worker frees it), and
    // its hand-over to the receiver.
    bool wantedLocked() const { return waiter_ && !over_; }
    void answerLocked();
    // On the worker: news queued to the receiver's thread, unless the answer is no longer wanted.
    void tell(std::function<void()> news);

    std::mutex mutex;

private:
    friend class BesideWaiter;
    void settle(bool answered);

    QObject* waiter_ = nullptr; // lives on the receiver's thread; nullptr once it is gone
    bool answered_ = false;
    bool over_ = false; // delivered, past the deadline, or the receiver went
    std::function<void(bool)> deliver_;
};

} // namespace detail

// What a work tells the receiver on its way: each piece of news runs queued on the receiver's thread, in the order
// told and before the result; none once the receiver has gone.
class BesideNews {
public:
    explicit BesideNews(std::shared_ptr<detail::BesideCall> call) : call_(std::move(call)) {}
    void operator()(std::function<void()> news) const { call_->tell(std::move(news)); }

private:
    std::shared_ptr<detail::BesideCall> call_;
};

// runBeside for a work that tells news on its way (a walk's progress).
template <class T>
void runBesideWithNews(QObject& receiver, std::function<T(const BesideNews&)> work, std::function<void(T)> done,
                       std::chrono::milliseconds deadline)
{
    struct Call : detail::BesideCall {
        T result{};
    };
    auto call = std::make_shared<Call>();
    detail::BesideCall::begin(
        call, receiver, deadline,
        [call, work = std::move(work)] {
            T made = work(BesideNews(call));
            std::lock_guard lock(call->mutex);
            if (!call->wantedLocked())
                return; // made is freed here, on the worker, once the lock is let go
            call->result = std::move(made);
            call->answerLocked();
        },
        [call, done = std::move(done)](bool answered) { done(answered ? std::move(call->result) : T{}); });
}

// Runs work on a worker and hands its result to done on receiver's thread; T{} at the deadline (none with kNoDeadline).
template <class T>
void runBeside(QObject& receiver, std::function<T()> work, std::function<void(T)> done,
               std::chrono::milliseconds deadline)
{
    runBesideWithNews<T>(
        receiver, [work = std::move(work)](const BesideNews&) { return work(); }, std::move(done), deadline);
}

// The workers whose work has not returned yet (a test's stand-ins must outlive them).
int besideWorkersRunning();

// Numbers the looks of one kind that a receiver asks beside itself, so that it takes only the answer to the last one
// asked: the answer to an earlier look that comes late is dropped.
class LastLook {
public:
    // The number of a new look.
    quint64 ask() { return ++asked_; }
    // Whether the answer to look number is the one wanted; it counts as answered then.
    bool take(quint64 number)
    {
        if (number != asked_)
            return false;
        answered_ = number;
        return true;
    }
    // Whether the last look asked has not answered yet.
    bool out() const { return asked_ != answered_; }

private:
    quint64 asked_ = 0;
    quint64 answered_ = 0;
};

// For a command that goes on step by step: runs work on a worker and waits for it while the window answers (a
// nested event loop). False when the wait ended first: at the program's end, or when the caller quit the loop that
// waiting points to meanwhile; work then ends on its own, and what it uses it must hold itself.
bool waitBeside(std::function<void()> work, QPointer<QEventLoop>* waiting = nullptr);

// A nested event loop on the window's thread that waits for a worker: while this lives, the program's end quits it.
class WaitGivingWayToTheEnd {
public:
    explicit WaitGivingWayToTheEnd(QEventLoop& wait);
    ~WaitGivingWayToTheEnd();
    WaitGivingWayToTheEnd(const WaitGivingWayToTheEnd&) = delete;
    WaitGivingWayToTheEnd& operator=(const WaitGivingWayToTheEnd&) = delete;

private:
    QPointer<QEventLoop> wait_;
};

// The program's end: every wait beside the window running now (waitBeside's, and those that give way) ends as if its
// caller had quit it, so that the end's saving steps run at once; the workers go on to their own ends.
void endWaitsBeside();

} // namespace sonavi
