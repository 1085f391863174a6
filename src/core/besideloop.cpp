#include "core/besideloop.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace sonavi {

namespace detail {

struct BesideLoopState {
    std::mutex mutex;
    QObject* waiter = nullptr; // on the receiver's thread; nullptr once it is gone
    std::atomic<bool> stopped = false;
};

namespace {

// The loop's foothold on the receiver's thread: a child of the receiver, so that it goes with it, and with it
// every call still queued.
class BesideLoopWaiter : public QObject {
public:
    BesideLoopWaiter(QObject& receiver, std::shared_ptr<BesideLoopState> state)
        : QObject(&receiver), state_(std::move(state))
    {
    }
    ~BesideLoopWaiter() override
    {
        std::lock_guard lock(state_->mutex);
        state_->waiter = nullptr;
        state_->stopped = true;
    }

private:
    std::shared_ptr<BesideLoopState> state_;
};

} // namespace

} // namespace detail

bool BesideLoop::wanted() const { return !state_->stopped.load(); }

void BesideLoop::tell(std::function<void()> call)
{
    std::lock_guard lock(state_->mutex);
    if (!state_->waiter || state_->stopped)
        return;
    QMetaObject::invokeMethod(
        state_->waiter,
        [state = state_, call = std::move(call)] {
            // A cancel comes on this thread: one after the call was queued drops it here.
            if (!state->stopped)
                call();
        },
        Qt::QueuedConnection);
}

void BesideLoopRun::cancel()
{
    if (!state_)
        return;
    state_->stopped = true;
    QObject* waiter = nullptr;
    {
        std::lock_guard lock(state_->mutex);
        waiter = state_->waiter;
    }
    if (waiter) // the calls still queued go with it
        waiter->deleteLater();
    state_.reset();
}

BesideLoopRun runLoopBeside(QObject& receiver, std::function<void(BesideLoop&)> work)
{
    auto state = std::make_shared<detail::BesideLoopState>();
    state->waiter = new detail::BesideLoopWaiter(receiver, state);
    const auto run = [state, work = std::move(work)] {
        BesideLoop loop(state);
        work(loop);
    };
    try {
        std::thread(run).detach();
    } catch (const std::system_error&) {
        run(); // no worker to be had: the steps run here, as they would without one
    }
    return BesideLoopRun(state);
}

namespace {

std::mutex endingMutex;
std::condition_variable endingChanged;
int endingCount = 0;

} // namespace

EndingWork::EndingWork()
{
    std::lock_guard lock(endingMutex);
    ++endingCount;
}

EndingWork::~EndingWork()
{
    std::lock_guard lock(endingMutex);
    --endingCount;
    endingChanged.notify_all();
}

void waitForEndingWork(std::chrono::milliseconds limit)
{
    std::unique_lock lock(endingMutex);
    endingChanged.wait_for(lock, limit, [] { return endingCount == 0; });
}

} // namespace sonavi
