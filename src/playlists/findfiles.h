#pragma once
// The search for a moved file: the drives it walks and a walk of one drive, folder by folder, that a caller
// drives from its event loop and can stop between any two folders.

#include "core/seams.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace sonavi {

// The file name of a path: the text after the last "/" or "\"; a path without either is its own name.
QString fileNameOf(const QString& path);

// The roots of the mounted drives of a type (0 = all), in the order the drives are listed.
QStringList GetAllDrives(const QList<MountedDrive>& drives, int type);

// The roots a search walks: the fixed disks, then the network drives.
QStringList searchedDrives(const QList<MountedDrive>& drives);

// FindFilesRecursive as a walk: every file below root whose name equals name (letter case ignored) is a
// result. Symbolic links are not followed and folders listed in borders (the roots of other mounts) are
// not entered; a folder that cannot be read is skipped.
class FolderWalk {
public:
    FolderWalk(const QString& root, const QString& name, const QStringList& borders);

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
    std::vector<QString> pending_;
    QStringList results_;
    QString folder_;
    int folders_ = 0;
};

} // namespace sonavi
