#pragma once
// The search for a moved file: the drives it walks and a walk of one drive, folder by folder, that a worker
// runs and that its window can stop between any two folders.

#include "core/seams.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace sonavi {

// The file name of a path: the text after the last "/" or "\"; a path without either is its own name.
QString fileNameOf(const QString& path);

// The roots of the mounted drives of a type (0 = all), in the order the drives are listed.
QStringList GetAllDrives(const QList<MountedDrive>& drives, int type);

// The roots a search walks: the fixed disks, then the network drives.
QStringList searchedDrives(const QList<MountedDrive>& drives);

// An entry of a folder as the walk sees it.
struct FolderEntry {
    QString path;
    QString name;
    bool folder = false;
};

// Reads the entries of a folder in name order, symbolic links left out; none when it cannot be read. A
// folder on a share that stalls holds it for as long: it runs on the walk's worker.
using ReadFolder = std::function<QList<FolderEntry>(const QString& folder)>;
QList<FolderEntry> readFolder(const QString& folder);

// FindFilesRecursive as a walk: every file below root whose name equals name (letter case ignored) is a
// result. Symbolic links are not followed and folders listed in borders (the roots of other mounts) are
// not entered; a folder that cannot be read is skipped.
class FolderWalk {
public:
    FolderWalk(const QString& root, const QString& name, const QStringList& borders, ReadFolder read = readFolder);

    // Visits the next folder; false once every folder has been visited.
    bool step();
    bool done() const { return pending_.empty(); }
    const QStringList& results() const { return results_; }
    // The folder visited last and the number visited so far.
    const QString& folder() const { return folder_; }
    int folders() const { return folders_; }

private:
    QString name_;
    QStringList borders_;
    ReadFolder read_;
    std::vector<QString> pending_;
    QStringList results_;
    QString folder_;
    int folders_ = 0;
};

// What a search's worker and the window that shows it share: the worker's progress, which the window looks
// at when it shows progress, and the window's cancel, which the worker sees between two folders.
class SearchProgress {
public:
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    void reached(const QString& folder, int folders);
    // The folder visited last and the number visited so far.
    std::pair<QString, int> lastReached() const;

private:
    std::atomic<bool> cancelled_ {false};
    mutable std::mutex mutex_;
    QString folder_;
    int folders_ = 0;
};

// The search over roots, one after another: the first root with a match ends it, and its matches are the
// result; none when nothing matched or the search was cancelled. Runs on the worker.
QStringList searchRoots(const QStringList& roots, const QString& name, const QStringList& borders,
                        const ReadFolder& read, SearchProgress& progress);

} // namespace sonavi
