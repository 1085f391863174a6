/*
 * The caller fills a buffer through room() and add(); at a chunk's size it moves into a queue that
 * the thread empties into the file in order. One mutex and one condition variable serve both
 * directions: work for the thread, and space, errors and the end for the caller. finish() drains
 * the queue, while the destructor drops it.
 */
#include "core/writebehind.h"

#include "core/writewholefile.h"

#include <QFileDevice>

namespace sonavi {

namespace {

constexpr qint64 kChunkBytes = 1 << 20; // what the thread writes at once
constexpr qint64 kAheadBytes = 8 * kChunkBytes;

} // namespace

WriteBehind::WriteBehind(QFileDevice& file)
    : file_(file)
    , fd_(file.handle())
    , offset_(file.pos())
    , thread_([this] { run(); })
{
}

WriteBehind::~WriteBehind()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

char* WriteBehind::room(qint64 size)
{
    // The reserve covers a full chunk plus the piece that carries it past the limit, so pieces of
    // equal size never move the buffer.
    if (filling_.isEmpty())
        filling_.reserve(kChunkBytes + size);
    filling_.resize(filled_ + size);
    return filling_.data() + filled_;
}

bool WriteBehind::add(qint64 size)
{
    // Only what is added counts: a room taken but not added is overwritten by the next.
    filled_ += size;
    if (filled_ >= kChunkBytes)
        handOver();
    std::lock_guard lock(mutex_);
    return error_ == 0;
}

int WriteBehind::finish()
{
    handOver();
    std::unique_lock lock(mutex_);
    ending_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return ended_; });
    return error_;
}

void WriteBehind::handOver()
{
    filling_.resize(filled_);
    filled_ = 0;
    if (filling_.isEmpty())
        return;
    std::unique_lock lock(mutex_);
    // queuedBytes_ still includes the chunk being written. The check comes before the push, so the
    // queue can pass 8 MiB by one chunk.
    changed_.wait(lock, [this] { return queuedBytes_ < kAheadBytes || error_ || stopping_; });
    if (error_ || stopping_) {
        filling_.clear();
        return;
    }
    queuedBytes_ += filling_.size();
    queue_.push_back(std::move(filling_));
    filling_ = QByteArray();
    changed_.notify_all();
}

void WriteBehind::run()
{
    qint64 lastStart = offset_, lastSize = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queue_.empty() || ending_ || stopping_; });
        // Ending waits for an empty queue, stopping does not.
        if (stopping_ || (queue_.empty() && ending_))
            break;
        const QByteArray chunk = std::move(queue_.front());
        queue_.pop_front();
        // Unlocked during the slow write, so that the caller can go on queueing.
        lock.unlock();
        const int code = writeAll(file_, chunk.constData(), chunk.size());
        if (!code) {
            // The newest chunk starts for the disk; the one before must be there, so that the bytes not yet
            // on the disk stay few however long the file grows.
            startWritingToDisk(fd_, offset_, chunk.size());
            waitUntilOnDisk(fd_, lastStart, lastSize);
            lastStart = offset_;
            lastSize = chunk.size();
            offset_ += chunk.size();
        }
        lock.lock();
        queuedBytes_ -= chunk.size();
        if (code) {
            error_ = code;
            // After a failed write nothing later may follow it into the file, and the emptied
            // count releases a waiting caller.
            queue_.clear();
            queuedBytes_ = 0;
        }
        changed_.notify_all();
    }
    ended_ = true;
    changed_.notify_all();
}

} // namespace sonavi
