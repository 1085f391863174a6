#include "platform/audio/readahead.h"

#include "platform/audio/stream.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace sonavi::audio {

struct ReadAhead::Worker {
    Worker(std::shared_ptr<Stream> s, std::function<void(quint32, quint32)> e)
        : ended(std::move(e)), stream(std::move(s)), endsSeen(stream->endCount())
    {
    }
    void run();
    // Lets the worker go. The stream goes with the caller, after the lock, unless the worker fills it just now.
    std::shared_ptr<Stream> stop();

    const std::function<void(quint32, quint32)> ended;
    std::mutex mutex;
    std::condition_variable wake;
    std::shared_ptr<Stream> stream; // null once the worker is let go
    quint32 endsSeen;
    bool woken = false;
};

ReadAhead::ReadAhead(std::function<void(quint32, quint32)> ended) : ended_(std::move(ended)) {}

ReadAhead::~ReadAhead()
{
    for (const auto& [stream, worker] : workers_)
        worker->stop();
}

void ReadAhead::add(std::shared_ptr<Stream> stream)
{
    if (workers_.contains(stream.get()))
        return;
    const Stream* key = stream.get();
    auto worker = std::make_shared<Worker>(std::move(stream), ended_);
    try {
        std::thread([worker] { worker->run(); }).detach();
    } catch (const std::system_error&) {
        // No worker to be had: the stream plays silence rather than read on the caller's thread.
        return;
    }
    workers_.emplace(key, std::move(worker));
}

void ReadAhead::remove(const Stream* stream)
{
    if (const auto gone = workers_.extract(stream))
        gone.mapped()->stop();
}

void ReadAhead::wake()
{
    for (const auto& [stream, worker] : workers_) {
        {
            std::lock_guard lock(worker->mutex);
            worker->woken = true;
        }
        worker->wake.notify_one();
    }
}

std::shared_ptr<Stream> ReadAhead::Worker::stop()
{
    std::shared_ptr<Stream> gone;
    {
        std::lock_guard lock(mutex);
        gone.swap(stream);
    }
    wake.notify_one();
    return gone;
}

void ReadAhead::Worker::run()
{
    std::unique_lock lock(mutex);
    while (stream) {
        const quint32 count = stream->endCount();
        if (count != endsSeen) {
            // Under the lock: once the worker is let go, no end is told.
            ended(stream->handle, count - endsSeen);
            endsSeen = count;
        }
        std::shared_ptr<Stream> filling = stream;
        lock.unlock();
        filling->fillAhead();
        filling.reset(); // a stream let go meanwhile goes here, off the GUI thread's path
        lock.lock();
        wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return !stream || woken; });
        woken = false;
    }
}

} // namespace sonavi::audio
