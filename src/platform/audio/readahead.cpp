#include "platform/audio/readahead.h"

#include "platform/audio/stream.h"

#include <chrono>

namespace sonavi::audio {

ReadAhead::ReadAhead(std::function<void(quint32, quint32)> ended)
    : ended_(std::move(ended)), thread_([this] { run(); })
{
}

ReadAhead::~ReadAhead()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ReadAhead::add(std::shared_ptr<Stream> stream)
{
    {
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_)
            if (e.stream == stream)
                return;
        const quint32 ends = stream->endCount();
        entries_.push_back({std::move(stream), ends});
    }
    wake();
}

void ReadAhead::remove(const Stream* stream)
{
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [stream](const Entry& e) { return e.stream.get() == stream; });
}

void ReadAhead::wake()
{
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_one();
}

void ReadAhead::run()
{
    std::vector<std::shared_ptr<Stream>> work;
    std::vector<std::pair<quint32, quint32>> ends;
    std::unique_lock lock(mutex_);
    while (!quit_) {
        work.clear();
        ends.clear();
        for (Entry& e : entries_) {
            work.push_back(e.stream);
            const quint32 count = e.stream->endCount();
            if (count != e.endsSeen) {
                ends.emplace_back(e.stream->handle, count - e.endsSeen);
                e.endsSeen = count;
            }
        }
        lock.unlock();
        for (const auto& [handle, count] : ends)
            ended_(handle, count);
        for (const auto& stream : work)
            stream->fillAhead();
        work.clear(); // a stream freed meanwhile goes here, off the GUI thread's path
        lock.lock();
        wake_.wait_for(lock, std::chrono::milliseconds(5), [this] { return quit_ || woken_; });
        woken_ = false;
    }
}

} // namespace sonavi::audio
