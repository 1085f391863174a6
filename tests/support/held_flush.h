#pragma once
// A disk whose flush waits until the test opens it, as a slow or stalled disk holds a write at its flush: it notes
// which threads flushed and which files. The program's end waits for the writes beside the window; so does this
// object's, once it has opened the disk.

#include "core/diskflush.h"
#include "core/filewrites.h"
#include "support/events_until.h"

#include <QFileInfo>
#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace sonavi::test {

class HeldFlush {
public:
    HeldFlush()
    {
        standInForFlush([this](int fd) {
            const QString file = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).canonicalFilePath();
            {
                std::unique_lock lock(mutex_);
                threads_.insert(std::this_thread::get_id());
                flushed_ << QFileInfo(file).fileName();
                changed_.notify_all();
                changed_.wait(lock, [this] { return open_; });
            }
            return realFlushToDisk(fd);
        });
    }
    ~HeldFlush()
    {
        open();
        waitForWritesBeside(kGenerousWait);
        standInForFlush({});
    }
    HeldFlush(const HeldFlush&) = delete;
    HeldFlush& operator=(const HeldFlush&) = delete;

    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until a flush has begun.
    bool waitForAFlush()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kGenerousWait, [this] { return !flushed_.isEmpty(); });
    }
    bool flushedOn(std::thread::id thread)
    {
        std::lock_guard lock(mutex_);
        return threads_.count(thread) > 0;
    }
    QStringList flushed()
    {
        std::lock_guard lock(mutex_);
        return flushed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::set<std::thread::id> threads_;
    QStringList flushed_;
};

} // namespace sonavi::test
