#pragma once

#include <QFile>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

// Notes the named pipes that a reader waits on. A look that opens one without waiting and closes it again is no
// fault, and the watch does not count it: it opens the pipes for writing (which is what frees a waiting reader)
// only once the work has not ended within the limit, which nothing but such a wait can run out.
class PipeWatch final {
public:
    explicit PipeWatch(QStringList pipes, std::chrono::milliseconds limit = std::chrono::seconds(30))
        : pipes_(std::move(pipes)), limit_(limit), thread_([this] { run(); })
    {
    }
    ~PipeWatch() { stop(); }
    QStringList stop()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return held_;
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, limit_, [this] { return done_; }))
            return;
        while (!done_) {
            for (const QString& pipe : pipes_) {
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    if (!held_.contains(pipe))
                        held_ << pipe;
                }
            }
            wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; });
        }
    }

    QStringList pipes_;
    std::chrono::milliseconds limit_;
    QStringList held_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};
