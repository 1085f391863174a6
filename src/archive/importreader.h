#pragma once
// The import's readers: the tags of a file list read on a few threads, each with a tag binding of its
// own, ahead of the one writer that takes the titles in the order of the list. The readers stay at
// most a window of files ahead of the writer, and only a window of titles is kept, so a long list
// never piles up in memory.

#include "archive/titleimport.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace sonavi {

class ImportReader {
public:
    static constexpr size_t DefaultWindow = 512;
    static constexpr int MaxThreads = 8;
    static constexpr size_t Chunk = 16; // files a reader takes at a time
    // A file whose tags take longer is passed over, so that one file never holds up the import.
    static constexpr std::chrono::milliseconds DefaultBound {20000};
    using ReadFunction = std::function<ReadTitle(clsAudioGenie& tags, const QString& path)>;

    // One for each processor but the writer's, at least one and at most MaxThreads.
    static int defaultThreads();

    // Starts reading paths; an empty path is skipped. threads 0: defaultThreads().
    explicit ImportReader(std::vector<QString> paths, int threads = 0, size_t window = DefaultWindow,
                          std::chrono::milliseconds bound = DefaultBound, ReadFunction read = readTitle);
    ~ImportReader();
    ImportReader(const ImportReader&) = delete;
    ImportReader& operator=(const ImportReader&) = delete;

    // The title of paths[index], waiting for it at most the bound (then a title with an error, and a new
    // reader takes over the files the stuck one had claimed); indexes are taken in rising order, each once
    // at most (those not taken are passed over). It stays valid until the next take: the title stays in
    // its slot, and the reader that next fills the slot frees it, so that the writer spends no time on it.
    const ReadTitle& take(size_t index);

private:
    struct Slot {
        size_t index = SIZE_MAX; // the path whose title the slot holds
        ReadTitle title;
    };
    void work();
    // Puts title into its slot unless a later one is there; gives back the title it displaced (or title,
    // when it was not stored), for the reader to free once the lock is let go.
    ReadTitle store(size_t index, ReadTitle title);

    std::vector<QString> paths_;
    const size_t window_;
    const std::chrono::milliseconds bound_;
    const ReadFunction read_;
    std::deque<size_t> retry_; // files of a stuck reader's chunk, for the others
    std::vector<Slot> slots_; // paths[i]'s title in slots_[i % window_]
    size_t next_ = 0;  // the next index a reader takes
    size_t taken_ = 0; // the writer's position
    bool stop_ = false;
    int waitingReaders_ = 0; // readers waiting for the writer to move on
    bool writerWaits_ = false; // the writer waits for paths[taken_]
    std::mutex mutex_;
    std::condition_variable space_;
    std::condition_variable titleReady_;
    std::vector<std::thread> threads_;
    // The writer's: the titles up to here were found ready with the last one taken under the lock; no
    // reader writes their slots before the writer moves past them, so they are read without it.
    size_t readyUntil_ = 0;
    ReadTitle passedOver_; // the writer's: the title of a file whose reader is stuck
};

} // namespace sonavi
