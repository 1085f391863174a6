#pragma once
// Writes a long file's bytes on a thread of its own while the caller makes the next ones (a decode): the
// caller's time goes to its own work, and the disk is kept writing all along, so that the sync that ends the
// file finds little left to do. The caller is never more than a few megabytes ahead: then it waits.

#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class QFileDevice;

namespace sonavi {

class WriteBehind {
public:
    // Writes to file from its position on. Nothing else may use file until finish() has returned or this is gone.
    explicit WriteBehind(QFileDevice& file);
    // Stops after the write under way: what was not written yet is dropped.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Room for size more bytes behind those handed over, valid until the next call.
    char* room(qint64 size);
    // Hands over the first size bytes of the room. False once a write has failed.
    bool add(qint64 size);
    // Waits until every byte handed over is written: 0, or the system's error code of the write that failed.
    int finish();

private:
    void handOver();
    void run();

    QFileDevice& file_;
    const int fd_;
    qint64 offset_;
    QByteArray filling_;
    qint64 filled_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QByteArray> queue_;
    qint64 queuedBytes_ = 0;
    bool ending_ = false;
    bool stopping_ = false;
    bool ended_ = false;
    int error_ = 0;
    std::thread thread_;
};

} // namespace sonavi
