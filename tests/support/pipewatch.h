#pragma once

#include <QFile>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

// Notes the named pipes that something opens for reading, and ends that reader's wait at once by opening and
// closing them for writing.
class PipeWatch final {
public:
    explicit PipeWatch(QStringList pipes) : pipes_(std::move(pipes)), thread_([this] { run(); }) {}
    ~PipeWatch() { stop(); }
    QStringList stop()
    {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
        return held_;
    }

private:
    void run()
    {
        while (!done_) {
            for (const QString& pipe : pipes_) {
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    held_ << pipe;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    QStringList pipes_;
    QStringList held_;
    std::atomic<bool> done_ {false};
    std::thread thread_;
};
