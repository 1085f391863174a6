#pragma once
// How directory records fill the sectors of a directory extent, and the image's size kept while a project grows.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace discwright {

// The "." and ".." records that open every directory extent.
constexpr int kIsoDotRecordsBytes = 68;

// A record for an identifier of that many bytes, padded to even length.
int isoRecordLength(qsizetype identifierBytes);
// Where a record of that length starts when the records so far end at total: it never crosses a sector.
qint64 isoPlaceRecord(qint64 total, int length);
// A directory's entry in one path table.
qint64 isoPathTableEntrySize(qsizetype nameBytes);

// The size of a project's image kept while entries are appended, so that the check before each addition never
// lays the whole image out again: a file costs one record placement, a directory one per file record of the
// folder it goes into (its record comes before theirs). Directory d of the counter is directory d of the project.
class IsoSizeCounter {
public:
    // What one addition changes; bytes is the image's size with it.
    struct Plan {
        int dir = 0;
        bool newDir = false;
        qint64 subDirEnd = 0, end = 0; // of directory dir's records
        int fileRecord = 0;            // a file's record length
        qint64 pathTableSize = 0, extentSectors = 0, fileBytes = 0;
        qint64 bytes = 0;
    };

    IsoSizeCounter(); // the root alone
    qint64 imageBytes() const;
    Plan planDir(int parent, const QString& name) const;
    Plan planFile(int dir, const QString& name, qint64 size) const;
    void apply(const Plan& plan);

private:
    struct Extent {
        qint64 subDirEnd = 0;    // after the dot records and the subdirectories' records
        QList<int> fileRecords;  // record lengths, in list order
        qint64 end = 0;          // after every record
    };
    QList<Extent> extents_;
    qint64 pathTableSize_ = 0;
    qint64 extentSectors_ = 0;
    qint64 fileBytes_ = 0;

    Plan planWith(int dir, qint64 pathTableSize, qint64 extentSectors, qint64 fileBytes) const;
};

// Directory records placed so far in this process by layouts and counters: a measure of their work.
quint64 isoRecordPlacements();

} // namespace discwright
