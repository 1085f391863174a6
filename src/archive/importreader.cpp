#include "archive/importreader.h"

#include "tags/clsAudioGenie.h"

#include <algorithm>

namespace sonavi {

ImportReader::ImportReader(std::vector<QString> paths, int threads, size_t window)
    : paths_(std::move(paths))
    , window_(std::max<size_t>(window, 1))
    , slots_(std::min(window_, paths_.size()))
{
    // The readers share the processors with the writer and whatever else runs; the writer keeps up with
    // them as long as it has one to itself.
    if (threads <= 0)
        threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, MaxThreads);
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
    space_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void ImportReader::work()
{
    clsAudioGenie tags;
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto mayRead = [this] { return stop_ || next_ >= paths_.size() || next_ < taken_ + window_; };
        if (!mayRead()) {
            ++waitingReaders_;
            space_.wait(lock, mayRead);
            --waitingReaders_;
        }
        if (stop_ || next_ >= paths_.size())
            return;
        const size_t index = next_++;
        lock.unlock();
        ReadTitle read;
        if (!paths_[index].isEmpty())
            read = readTitle(tags, paths_[index]);
        lock.lock();
        // A slot may hold a later title already when the writer passed this one over while it was read.
        Slot& slot = slots_[index % window_];
        if (slot.index == SIZE_MAX || slot.index < index) {
            slot.index = index;
            slot.title = std::move(read);
        }
        // Only the writer waits for a title, and only for the one it takes next.
        if (writerWaits_ && index == taken_)
            titleReady_.notify_one();
    }
}

ReadTitle ImportReader::take(size_t index)
{
    std::unique_lock lock(mutex_);
    taken_ = std::max(taken_, index);
    if (waitingReaders_ > 0 && next_ < taken_ + window_)
        space_.notify_all();
    Slot& slot = slots_[index % window_];
    if (slot.index != index) {
        writerWaits_ = true;
        titleReady_.wait(lock, [&slot, index] { return slot.index == index; });
        writerWaits_ = false;
    }
    return std::move(slot.title);
}

} // namespace sonavi
