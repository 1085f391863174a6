#include "playlists/findfiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace sonavi {

QString fileNameOf(const QString& path)
{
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

FolderWalk::FolderWalk(const QString& root, const QString& name, const QStringList& borders)
    : name_(name)
{
    const QString start = QDir::cleanPath(root);
    for (const QString& border : borders) {
        const QString cleaned = QDir::cleanPath(border);
        if (cleaned != start)
            borders_ << cleaned;
    }
    borders_.sort();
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
    // Hidden and system entries are searched like all others; links are left alone, so a link loop
    // cannot trap the walk.
    const QFileInfoList entries = QDir(folder_).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    std::vector<QString> folders;
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        const QString path = entry.absoluteFilePath();
        if (entry.isDir()) {
            if (!std::binary_search(borders_.cbegin(), borders_.cend(), path))
                folders.push_back(path);
        } else if (entry.fileName().compare(name_, Qt::CaseInsensitive) == 0) {
            results_ << path;
        }
    }
    // Depth first, the folders in name order.
    pending_.insert(pending_.end(), folders.rbegin(), folders.rend());
    return !pending_.empty();
}

} // namespace sonavi
