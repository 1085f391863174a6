#include "archive/importreader.h"

#include "tags/clsAudioGenie.h"

#include <algorithm>

namespace sonavi {

ImportReader::ImportReader(std::vector<QString> paths, int threads, size_t window, std::chrono::milliseconds bound,
                           ReadFunction read)
    : paths_(std::move(paths))
    , window_(std::max<size_t>(window, 1))
    , bound_(bound)
    , read_(std::move(read))
    , slots_(std::min(window_, paths_.size()))
{
    if (threads <= 0)
        threads = defaultThreads();
    threads = std::min<int>(threads, static_cast<int>(std::max<size_t>(1, paths_.size())));
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { work(); });
}

int ImportReader::defaultThreads()
{
    // The readers share the processors with the writer and whatever else runs; the writer keeps up with
    // them as long as it has one to itself.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, MaxThreads);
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
    ReadTitle spent; // a title the writer is done with, freed here rather than on the writer's thread
    std::unique_lock lock(mutex_);
    const auto read = [&](size_t index) {
        lock.unlock();
        spent = ReadTitle();
        ReadTitle title = paths_[index].isEmpty() ? ReadTitle() : read_(tags, paths_[index]);
        lock.lock();
        spent = store(index, std::move(title)); // spent is empty: nothing is freed under the lock
    };
    for (;;) {
        // Files a stuck reader had claimed come first; those read in the meantime are skipped.
        while (!retry_.empty() && !stop_) {
            const size_t index = retry_.front();
            retry_.pop_front();
            if (index < taken_ || slots_[index % window_].index == index)
                continue;
            read(index);
        }
        const auto mayRead = [this] { return stop_ || next_ >= paths_.size() || next_ < taken_ + window_ || !retry_.empty(); };
        if (!mayRead()) {
            ++waitingReaders_;
            space_.wait(lock, mayRead);
            --waitingReaders_;
        }
        if (!retry_.empty() && !stop_)
            continue;
        if (stop_ || next_ >= paths_.size())
            return;
        // A few files at a time, so that the lock is taken once for a few files to claim them.
        const size_t first = next_;
        next_ = std::min({first + Chunk, paths_.size(), taken_ + window_});
        const size_t end = next_;
        for (size_t index = first; index < end && !stop_; ++index)
            read(index);
    }
}

ReadTitle ImportReader::store(size_t index, ReadTitle title)
{
    // A slot may hold a later title already when the writer passed this one over while it was read.
    Slot& slot = slots_[index % window_];
    if (slot.index == SIZE_MAX || slot.index < index) {
        slot.index = index;
        std::swap(slot.title, title);
    }
    // Only the writer waits for a title, and only for the one it takes next.
    if (writerWaits_ && taken_ == index)
        titleReady_.notify_one();
    return title;
}

const ReadTitle& ImportReader::take(size_t index)
{
    if (index < readyUntil_)
        return slots_[index % window_].title;
    std::unique_lock lock(mutex_);
    taken_ = std::max(taken_, index);
    if (waitingReaders_ > 0 && next_ < taken_ + window_)
        space_.notify_all();
    Slot& slot = slots_[index % window_];
    if (slot.index != index) {
        writerWaits_ = true;
        const bool ready = titleReady_.wait_for(lock, bound_, [&slot, index] { return slot.index == index; });
        writerWaits_ = false;
        if (!ready) {
            // Its reader is stuck: the files it claimed after this one go to the others, and a new reader
            // takes its place.
            for (size_t next = index + 1; next < std::min(next_, index + Chunk); ++next)
                retry_.push_back(next);
            threads_.emplace_back([this] { work(); });
            space_.notify_all();
            readyUntil_ = 0;
            passedOver_ = {std::nullopt, QStringLiteral("Die Tags der Datei ließen sich nicht in angemessener Zeit lesen.")};
            return passedOver_;
        }
    }
    // The titles ready right after it are taken without the lock; the readers' window moves on when this
    // runs again.
    size_t next = index + 1;
    while (next < paths_.size() && next < index + Chunk * 4 && slots_[next % window_].index == next)
        ++next;
    readyUntil_ = next;
    return slot.title;
}

} // namespace sonavi
