#include "core/filewrites.h"

#include "core/besidework.h"
#include "core/leftovernote.h"
#include "core/writeerror.h"
#include "core/writewholefile.h"

#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <cerrno>
#include <unistd.h>

namespace sonavi {

namespace {

// A point in the order of the writes: reached once every write handed over before it is done.
struct Mark {
    QStringList paths;
    QList<FailedWrite> failed; // of paths, once reached
    bool reached = false;
};

struct Write {
    QString path; // "" for a mark
    QByteArray bytes;
    QString noteFolder;
    std::shared_ptr<Mark> mark;
    bool remove = false; // the file goes instead
};

bool removeFile(const QString& path, QString* reason)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    *reason = systemErrorText(errno);
    return false;
}

class WritesBeside {
public:
    void add(const QString& path, const QByteArray& bytes, const QString& noteFolder, bool remove = false)
    {
        std::lock_guard lock(mutex_);
        addLocked(path, bytes, noteFolder, remove);
    }

    bool change(const QString& path, const std::function<QByteArray(QByteArray)>& change)
    {
        std::lock_guard lock(mutex_);
        const Write* last = pendingLocked(path);
        if (!last)
            return false;
        const QString noteFolder = last->noteFolder; // the write it was may be dropped by the new one
        addLocked(path, change(last->bytes), noteFolder);
        return true;
    }

    std::shared_ptr<Mark> mark(const QStringList& paths)
    {
        std::lock_guard lock(mutex_);
        auto mark = std::make_shared<Mark>();
        mark->paths = paths;
        waiting_.push_back({{}, {}, {}, mark});
        start();
        return mark;
    }

    QList<FailedWrite> waitFor(const std::shared_ptr<Mark>& mark)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&mark] { return mark->reached; });
        return mark->failed;
    }

    void start()
    {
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
        if (const Write* last = pendingLocked(path))
            return last->bytes;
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
            if (!w.mark)
                failed.append({w.path, {}});
        // A file whose write is still under way is named once, as such.
        for (const FailedWrite& f : failed_)
            if (std::none_of(failed.cbegin(), failed.cend(), [&f](const FailedWrite& w) { return w.path == f.path; }))
                failed.append(f);
        failed_.clear();
        return failed;
    }

private:
    void addLocked(const QString& path, const QByteArray& bytes, const QString& noteFolder, bool remove = false)
    {
        // The last write wins: one still waiting for the same file is dropped, unless a mark stands between.
        const auto lastMark = std::find_if(waiting_.rbegin(), waiting_.rend(), [](const Write& w) { return w.mark != nullptr; });
        waiting_.erase(std::remove_if(lastMark.base(), waiting_.end(), [&path](const Write& w) { return w.path == path; }),
                       waiting_.end());
        waiting_.push_back({path, bytes, noteFolder, {}, remove});
        start();
    }

    // The last write handed over for path that is not done yet; none when there is none.
    const Write* pendingLocked(const QString& path) const
    {
        for (auto w = waiting_.rbegin(); w != waiting_.rend(); ++w)
            if (!w->mark && w->path == path)
                return &*w;
        if (writing_ && writing_->path == path)
            return &*writing_;
        return nullptr;
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return !waiting_.empty(); });
            if (const std::shared_ptr<Mark> mark = waiting_.front().mark) {
                waiting_.pop_front();
                for (const FailedWrite& f : failed_)
                    if (mark->paths.contains(f.path))
                        mark->failed.append(f);
                mark->reached = true;
                changed_.notify_all();
                continue;
            }
            writing_ = std::move(waiting_.front());
            waiting_.pop_front();
            lock.unlock();
            QString reason;
            const QString& folder = writing_->noteFolder;
            const bool written =
                writing_->remove ? removeFile(writing_->path, &reason)
                                 : writeWholeFileThroughWorkingFile(writing_->path, writing_->bytes,
                                                                    folder.isEmpty() ? workingFilesNoteFolder() : folder,
                                                                    &reason);
            lock.lock();
            // In the order of the failures; a file written since is no longer one.
            const QString& path = writing_->path;
            failed_.removeIf([&path](const FailedWrite& f) { return f.path == path; });
            if (!written)
                failed_.append({path, reason.isEmpty() ? QStringLiteral("Schreibfehler") : reason});
            writing_.reset();
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Write> waiting_;
    std::optional<Write> writing_;
    QList<FailedWrite> failed_;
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

void removeFileBeside(const QString& path) { writes().add(path, {}, {}, true); }

bool changePendingWholeFile(const QString& path, const std::function<QByteArray(QByteArray)>& change)
{
    return writes().change(path, change);
}

bool waitForWritesBeside(std::chrono::milliseconds limit) { return writes().wait(limit); }

QList<FailedWrite> takeFailedWrites() { return writes().takeFailed(); }

void whenWritten(QObject& receiver, const QStringList& paths, std::function<void(const QList<FailedWrite>&)> done)
{
    const std::shared_ptr<Mark> mark = writes().mark(paths);
    runBeside<QList<FailedWrite>>(
        receiver, [mark] { return writes().waitFor(mark); },
        [done = std::move(done)](QList<FailedWrite> failed) { done(failed); }, kNoDeadline);
}

} // namespace sonavi
