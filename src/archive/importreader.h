#pragma once
// The import's readers: the tags of a file list read on a few threads, each with a tag binding of its
// own, ahead of the one writer that takes the titles in the order of the list. The readers stay at
// most a window of files ahead of the writer, so a long list never piles up in memory.

#include "archive/titleimport.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace sonavi {

class ImportReader {
public:
    // Starts reading paths; an empty path is skipped. threads 0: three, fewer on a small processor.
    explicit ImportReader(std::vector<QString> paths, int threads = 0);
    ~ImportReader();
    ImportReader(const ImportReader&) = delete;
    ImportReader& operator=(const ImportReader&) = delete;

    // The title of paths[index], waiting for it; each index is taken once, in rising order.
    ReadTitle take(size_t index);

    static constexpr size_t Window = 512;

private:
    void work();

    std::vector<QString> paths_;
    std::vector<ReadTitle> results_;
    std::vector<char> ready_;
    size_t next_ = 0;  // the next index a reader takes
    size_t taken_ = 0; // the writer's position
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
};

} // namespace sonavi
