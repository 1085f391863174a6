#include "core/filewrites.h"

#include "core/leftovernote.h"
#include "core/writewholefile.h"

#include <QHash>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace sonavi {

namespace {

struct Write {
    QString path;
    QByteArray bytes;
    QString noteFolder;
};

class WritesBeside {
public:
    void add(const QString& path, const QByteArray& bytes, const QString& noteFolder)
    {
        std::lock_guard lock(mutex_);
        // The last write wins: one still waiting for the same file is dropped.
        std::erase_if(waiting_, [&path](const Write& w) { return w.path == path; });
        waiting_.push_back({path, bytes, noteFolder});
        if (!worker_) {
            // Never joined: a write that a stalled share holds holds no end of the program.
            std::thread([this] { run(); }).detach();
            worker_ = true;
        }
        changed_.notify_all();
    }

    std::optional<QByteArray> pending(const QString& path)
    {
        std::lock_guard lock(mutex_);
        for (auto w = waiting_.rbegin(); w != waiting_.rend(); ++w)
            if (w->path == path)
                return w->bytes;
        if (writing_ && writing_->path == path)
            return writing_->bytes;
        return std::nullopt;
    }

    bool wait(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [this] { return waiting_.empty() && !writing_; });
    }

    QList<FailedWrite> takeFailed()
    {
        std::lock_guard lock(mutex_);
        QList<FailedWrite> failed;
        if (writing_)
            failed.append({writing_->path, {}});
        for (const Write& w : waiting_)
            failed.append({w.path, {}});
        // A file whose write is still under way is named once, as such.
        for (auto f = failed_.cbegin(); f != failed_.cend(); ++f)
            if (std::none_of(failed.cbegin(), failed.cend(), [&f](const FailedWrite& w) { return w.path == f.key(); }))
                failed.append({f.key(), f.value()});
        failed_.clear();
        return failed;
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return !waiting_.empty(); });
            writing_ = std::move(waiting_.front());
            waiting_.pop_front();
            lock.unlock();
            QString reason;
            const QString& folder = writing_->noteFolder;
            const bool written =
                writeWholeFileThroughWorkingFile(writing_->path, writing_->bytes,
                                                 folder.isEmpty() ? workingFilesNoteFolder() : folder, &reason);
            lock.lock();
            if (written)
                failed_.remove(writing_->path);
            else
                failed_.insert(writing_->path, reason.isEmpty() ? QStringLiteral("Schreibfehler") : reason);
            writing_.reset();
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Write> waiting_;
    std::optional<Write> writing_;
    QHash<QString, QString> failed_; // path, reason
    bool worker_ = false;
};

// Made once and never destroyed: its worker may still hold a write when the program's statics go.
WritesBeside& writes()
{
    static WritesBeside* const all = new WritesBeside;
    return *all;
}

} // namespace

void writeWholeFileBeside(const QString& path, const QByteArray& bytes, const QString& noteFolder)
{
    writes().add(path, bytes, noteFolder);
}

std::optional<QByteArray> pendingWholeFile(const QString& path) { return writes().pending(path); }

bool waitForWritesBeside(std::chrono::milliseconds limit) { return writes().wait(limit); }

QList<FailedWrite> takeFailedWrites() { return writes().takeFailed(); }

} // namespace sonavi
