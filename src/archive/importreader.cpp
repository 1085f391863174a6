#include "archive/importreader.h"

#include "tags/clsAudioGenie.h"

#include <algorithm>

namespace sonavi {

ImportReader::ImportReader(std::vector<QString> paths, int threads)
    : paths_(std::move(paths))
    , results_(paths_.size())
    , ready_(paths_.size(), 0)
{
    // Three readers keep ahead of the one writer; more would only take the processor from it.
    if (threads <= 0)
        threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 3);
    threads = std::min<int>(threads, static_cast<int>(std::max<size_t>(1, paths_.size())));
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { work(); });
}

ImportReader::~ImportReader()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void ImportReader::work()
{
    clsAudioGenie tags;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || next_ >= paths_.size() || next_ < taken_ + Window; });
        if (stop_ || next_ >= paths_.size())
            return;
        const size_t index = next_++;
        lock.unlock();
        ReadTitle read;
        if (!paths_[index].isEmpty())
            read = readTitle(tags, paths_[index]);
        lock.lock();
        results_[index] = std::move(read);
        ready_[index] = 1;
        changed_.notify_all();
    }
}

ReadTitle ImportReader::take(size_t index)
{
    std::unique_lock lock(mutex_);
    taken_ = std::max(taken_, index);
    changed_.notify_all();
    changed_.wait(lock, [this, index] { return ready_[index] != 0; });
    return std::move(results_[index]);
}

} // namespace sonavi
