/*
 * Runs length counts one after another on a detached thread that the first add() starts. Jobs
 * queue under the shared mutex; run() takes the front one, counts without the lock and passes the
 * frames to the stream's reader. Each job has its own stop flag, through which cancel() and the
 * destructor end a count already running without waiting for it.
 */
#include "platform/audio/lengthcounter.h"

#include "platform/audio/stream.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace sonavi::audio {

struct LengthCounter::Shared {
    struct Job {
        std::weak_ptr<Stream> stream;
        // Only compared as an address, never dereferenced, so it may outlive the stream.
        const Stream* key = nullptr;
        Decoder::Counter count;
        std::shared_ptr<std::atomic<bool>> stop;
    };
    void run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    // The running job has left the queue, so cancel() finds it through these two, which change
    // only under the mutex.
    const Stream* runningKey = nullptr;
    std::shared_ptr<std::atomic<bool>> runningStop;
    bool started = false;
    bool held = false;
    bool quit = false;
};

LengthCounter::LengthCounter() : shared_(std::make_shared<Shared>()) {}

LengthCounter::~LengthCounter()
{
    std::deque<Shared::Job> dropped; // freed after the lock
    {
        std::lock_guard lock(shared_->mutex);
        shared_->quit = true;
        if (shared_->runningStop)
            shared_->runningStop->store(true);
        dropped.swap(shared_->jobs);
    }
    shared_->wake.notify_one();
}

void LengthCounter::add(const std::shared_ptr<Stream>& stream, Decoder::Counter count)
{
    {
        std::lock_guard lock(shared_->mutex);
        if (!shared_->started) {
            try {
                // The thread's own copy of the pointer keeps the shared state alive once the
                // counter is gone.
                std::thread([shared = shared_] { shared->run(); }).detach();
            } catch (const std::system_error&) {
                return; // no worker to be had: the stream keeps its estimate
            }
            // Set only after the thread exists: if starting it fails, the next add() tries again.
            shared_->started = true;
        }
        shared_->jobs.push_back(
            {stream, stream.get(), std::move(count), std::make_shared<std::atomic<bool>>(false)});
    }
    shared_->wake.notify_one();
}

void LengthCounter::cancel(const Stream* stream)
{
    std::lock_guard lock(shared_->mutex);
    std::erase_if(shared_->jobs, [stream](const Shared::Job& j) { return j.key == stream; });
    if (shared_->runningKey == stream && shared_->runningStop)
        shared_->runningStop->store(true);
}

void LengthCounter::hold(bool held)
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->held = held;
    }
    shared_->wake.notify_one();
}

void LengthCounter::Shared::run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        // Quitting is tested apart from the hold, so a held worker still ends.
        wake.wait(lock, [this] { return quit || (!held && !jobs.empty()); });
        if (quit)
            return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        runningKey = job.key;
        runningStop = job.stop;
        lock.unlock();
        const qint64 frames = job.count(*job.stop);
        // A stream cancelled or freed during the count gets no result.
        if (!job.stop->load()) {
            if (const std::shared_ptr<Stream> stream = job.stream.lock())
                stream->reader.setCountedFrames(frames);
        }
        job = {}; // what the count holds goes before the lock
        lock.lock();
        runningKey = nullptr;
        runningStop.reset();
    }
}

} // namespace sonavi::audio
