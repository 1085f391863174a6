/*
 * Finds files by name on mounted drives without recursion. A walk keeps the folders still to be
 * visited on a stack, and each step reads one folder, collects its matches and stacks its
 * subfolders. The search runs one walk per root, looks for a cancel before each step and publishes
 * its position after it through the mutex-guarded progress object.
 */
#include "playlists/findfiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace sonavi {

QString fileNameOf(const QString& path)
{
    // lastIndexOf gives -1 for a missing separator, so a path without either is cut at 0 and
    // returned whole; a path ending in a separator gives an empty name.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QStringList GetAllDrives(const QList<MountedDrive>& drives, int type)
{
    QStringList roots;
    for (const MountedDrive& drive : drives)
        if (type == 0 || drive.type == type)
            roots << drive.root;
    return roots;
}

QStringList searchedDrives(const QList<MountedDrive>& drives)
{
    return GetAllDrives(drives, MountedDrive::Fixed) + GetAllDrives(drives, MountedDrive::Network);
}

QList<FolderEntry> readFolder(const QString& folder)
{
    // Hidden and system entries are searched like all others; links are left alone, so a link loop
    // cannot trap the walk.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    QList<FolderEntry> read;
    for (const QFileInfo& entry : entries)
        if (!entry.isSymLink())
            read.append({entry.absoluteFilePath(), entry.fileName(), entry.isDir()});
    return read;
}

FolderWalk::FolderWalk(const QString& root, const QString& name, const QStringList& borders, ReadFolder read)
    : name_(name)
    , read_(std::move(read))
{
    // Start and borders are cleaned alike, so a trailing slash cannot keep a border from equalling
    // an entry's path.
    const QString start = QDir::cleanPath(root);
    for (const QString& border : borders) {
        const QString cleaned = QDir::cleanPath(border);
        if (cleaned != start)
            borders_ << cleaned;
    }
    // The binary search in step() needs the borders sorted.
    borders_.sort();
    // With an empty root or name nothing is stacked, so the walk is done before its first step.
    if (!start.isEmpty() && !name.isEmpty())
        pending_.push_back(start);
}

bool FolderWalk::step()
{
    if (pending_.empty())
        return false;
    folder_ = pending_.back();
    pending_.pop_back();
    ++folders_;
    // Subfolders are gathered first and stacked in reverse because the stack is popped from its
    // end: of a and b, b is pushed first, so a and all below it are visited before b.
    std::vector<QString> folders;
    for (const FolderEntry& entry : read_(folder_)) {
        if (entry.folder) {
            if (!std::binary_search(borders_.cbegin(), borders_.cend(), entry.path))
                folders.push_back(entry.path);
        } else if (entry.name.compare(name_, Qt::CaseInsensitive) == 0) {
            results_ << entry.path;
        }
    }
    // Depth first, the folders in name order.
    pending_.insert(pending_.end(), folders.rbegin(), folders.rend());
    return !pending_.empty();
}

void SearchProgress::reached(const QString& folder, int folders)
{
    // Folder and count change under one lock, so the window reads a pair that belongs together.
    std::lock_guard lock(mutex_);
    folder_ = folder;
    folders_ = folders;
}

std::pair<QString, int> SearchProgress::lastReached() const
{
    std::lock_guard lock(mutex_);
    return {folder_, folders_};
}

QStringList searchRoots(const QStringList& roots, const QString& name, const QStringList& borders,
                        const ReadFolder& read, SearchProgress& progress)
{
    // Folders of the finished roots: after 120 on the first, the second root's first folder is
    // reported as 121.
    int folders = 0;
    for (const QString& root : roots) {
        FolderWalk walk(root, name, borders, read);
        while (!walk.done() && !progress.cancelled()) {
            walk.step();
            progress.reached(walk.folder(), folders + walk.folders());
        }
        // A cancel also drops matches the current walk has already found.
        if (progress.cancelled())
            return {};
        folders += walk.folders();
        if (!walk.results().isEmpty())
            return walk.results();
    }
    return {};
}

} // namespace sonavi
