/*
 * Lets callers queue a play and go on, while a detached thread takes the jobs in order and writes
 * them through ChartsZaehlen. One mutex guards the queue and the flags, and one condition variable
 * wakes both the worker and those waiting for it to rest. The counter and the thread share
 * ownership of this state, so it lasts until both have let go.
 */
#include "automation/chartscounter.h"

#include "automation/chartsindex.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace sonavi {

struct ChartsCounter::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void(ChartsIndex&)>> queue;
    bool busy = false;  // a count is under way
    int held = 0;       // exclusive() runs: the worker takes nothing
    bool ending = false;
    ChartsIndex index;  // the worker's alone

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            // Ending alone does not stop the worker: unless held, it goes on until the queue is
            // empty, as long as the process lives.
            changed.wait(lock, [this] { return ending || (!queue.empty() && held == 0); });
            if (queue.empty() || held > 0)
                return; // ending, with nothing left to do
            auto job = std::move(queue.front());
            queue.pop_front();
            // Set before the lock is released: the job has left the queue, and without the flag
            // exclusive() could begin while its record is being written.
            busy = true;
            lock.unlock();
            job(index);
            lock.lock();
            busy = false;
            changed.notify_all();
        }
    }
    bool idleLocked() const { return queue.empty() && !busy; }
};

ChartsCounter::ChartsCounter()
    : shared_(std::make_shared<Shared>())
{
    // Detached: an end that finds it held by a stalled share does not wait for it.
    std::thread([shared = shared_] { shared->run(); }).detach();
}

ChartsCounter::~ChartsCounter()
{
    waitIdle(kChartsCountEndBound);
    std::lock_guard lock(shared_->mutex);
    shared_->ending = true;
    shared_->changed.notify_all();
}

void ChartsCounter::count(const QString& dataFolder, ChartCounter counter, const QString& title, const QString& artist,
                          const QString& path)
{
    std::lock_guard lock(shared_->mutex);
    // Captures copies, because the caller's strings may be gone when the worker gets here.
    shared_->queue.push_back([=](ChartsIndex& index) { ChartsZaehlen(index, dataFolder, counter, title, artist, path); });
    shared_->changed.notify_all();
}

bool ChartsCounter::waitIdle(std::chrono::milliseconds bound)
{
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, bound, [this] { return shared_->idleLocked(); });
}

void ChartsCounter::exclusive(const std::function<void()>& work)
{
    {
        std::unique_lock lock(shared_->mutex);
        shared_->changed.wait(lock, [this] { return shared_->idleLocked(); });
        // Raised under the lock that saw the worker idle, so no job slips in between; counts given
        // during work wait in the queue.
        ++shared_->held;
    }
    work();
    std::lock_guard lock(shared_->mutex);
    --shared_->held;
    shared_->changed.notify_all();
}

} // namespace sonavi
