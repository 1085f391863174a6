#include "platform/audio/readahead.h"

#include "platform/audio/stream.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace sonavi::audio {

struct ReadAhead::Shared {
    struct Entry {
        std::shared_ptr<Stream> stream;
        quint32 endsSeen = 0;
    };

    explicit Shared(std::function<void(quint32, quint32)> e) : ended(std::move(e)) {}
    void run();

    const std::function<void(quint32, quint32)> ended;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Entry> entries;
    bool quit = false;
    bool woken = false;
};

ReadAhead::ReadAhead(std::function<void(quint32, quint32)> ended)
    : shared_(std::make_shared<Shared>(std::move(ended)))
{
    try {
        std::thread([shared = shared_] { shared->run(); }).detach();
    } catch (const std::system_error&) {
        // No worker to be had: the streams play silence rather than read on the caller's thread.
    }
}

ReadAhead::~ReadAhead()
{
    std::vector<Shared::Entry> gone; // the streams go here, after the lock, unless the worker fills one just now
    {
        std::lock_guard lock(shared_->mutex);
        shared_->quit = true;
        gone.swap(shared_->entries);
    }
    shared_->wake.notify_one();
}

void ReadAhead::add(std::shared_ptr<Stream> stream)
{
    {
        std::lock_guard lock(shared_->mutex);
        for (const Shared::Entry& e : shared_->entries)
            if (e.stream == stream)
                return;
        const quint32 ends = stream->endCount();
        shared_->entries.push_back({std::move(stream), ends});
    }
    wake();
}

void ReadAhead::remove(const Stream* stream)
{
    std::lock_guard lock(shared_->mutex);
    std::erase_if(shared_->entries, [stream](const Shared::Entry& e) { return e.stream.get() == stream; });
}

void ReadAhead::wake()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->woken = true;
    }
    shared_->wake.notify_one();
}

void ReadAhead::Shared::run()
{
    std::vector<std::shared_ptr<Stream>> work;
    std::unique_lock lock(mutex);
    while (!quit) {
        work.clear();
        for (Entry& e : entries) {
            work.push_back(e.stream);
            const quint32 count = e.stream->endCount();
            if (count != e.endsSeen) {
                // Under the lock: once the read-ahead has gone, no end is told.
                ended(e.stream->handle, count - e.endsSeen);
                e.endsSeen = count;
            }
        }
        lock.unlock();
        for (const auto& stream : work)
            stream->fillAhead();
        work.clear(); // a stream freed meanwhile goes here, off the GUI thread's path
        lock.lock();
        wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return quit || woken; });
        woken = false;
    }
}

} // namespace sonavi::audio
