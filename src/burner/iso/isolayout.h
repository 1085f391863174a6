#pragma once
// Where everything of a project lies in its ISO 9660 image, and the bytes of the image header. Sectors count
// from 0 at the image's first byte: 0-15 system area, 16 primary volume descriptor, 17 set terminator, then the
// Type M and the Type L path table (P sectors each), the directory extents in directory-list order and the file
// extents in file-list order.

#include "isoerror.h"
#include "isoproject.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace discwright {

struct IsoIdentifiers {
    QString systemId, volumeId, publisherId, appId; // filtered and cut already
};

struct IsoLayout {
    qint64 pathTableSize = 0;    // bytes of one path table, not rounded
    qint64 pathTableSectors = 0; // P
    QList<QByteArray> dirNames;  // identifier bytes per directory ("" for the root)
    QList<QByteArray> fileIds;   // identifier bytes per file, name + ";1"
    QList<int> parent;           // directory index of each directory's parent (the root its own)
    QList<QList<int>> subDirs;   // per directory, in list order
    QList<QList<int>> dirFiles;  // per directory, in list order
    QList<qint64> dirSector;
    QList<qint64> dirExtentBytes; // RoundUpToSector of the directory's record bytes
    QList<qint64> fileSector;
    qint64 headerBytes = 0; // up to the first byte of the first file's data
    qint64 isoSize = 0;     // the complete image

    qint64 mPathTableSector() const { return 18; }
    qint64 lPathTableSector() const { return 18 + pathTableSectors; }
};

// The layout of the project's image. With a name too long for its record, error is NameTooLong and
// errorName that name; the layout is complete all the same.
IsoLayout computeIsoLayout(const QList<IsoDirEntry>& dirs, const QList<IsoFileEntry>& files,
                           IsoError* error = nullptr, QString* errorName = nullptr);

// Sectors 16 and 17: the primary volume descriptor and the set terminator.
QByteArray isoVolumeDescriptors(const IsoLayout& layout, const IsoIdentifiers& ids, const QDateTime& when);
// One path table (M: big-endian numbers), zero-filled to its P sectors.
QByteArray isoPathTable(const IsoLayout& layout, const QList<IsoDirEntry>& dirs, bool bigEndian);
// The extent of directory d, zero-filled to its sector end.
QByteArray isoDirectoryExtent(const IsoLayout& layout, const QList<IsoFileEntry>& files, int d,
                              const QDateTime& when);

} // namespace discwright
