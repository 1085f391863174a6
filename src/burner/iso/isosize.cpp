/*
 * Works out how large an ISO image becomes as directories and files are added, by tracking where
 * each directory record lands in its extent. planDir and planFile compute the totals for one
 * addition without changing the counter, so a caller can look at Plan::bytes and drop the plan if
 * the image would be too large. apply then stores the plan. A plan holds absolute totals, not
 * differences, so it is valid only until another plan is applied.
 */
#include "isosize.h"

#include "isotext.h"

#include <atomic>

namespace discwright {

namespace {

std::atomic<quint64> placements {0};

// A record never says more than 255 bytes of its identifier.
int cutRecordLength(qsizetype identifierBytes)
{
    return isoRecordLength(qMin<qsizetype>(identifierBytes, 255));
}

// Places the file records again behind a new start, because moving the start changes which of them
// must skip to the next sector.
qint64 packRecords(qint64 total, const QList<int>& lengths)
{
    for (const int length : lengths)
        total = isoPlaceRecord(total, length) + length;
    return total;
}

qint64 sectorsOf(qint64 bytes)
{
    // Zero bytes still count as one sector, because RoundUpToSector(0) gives 2048.
    return RoundUpToSector(bytes) / kSectorSize;
}

// System area and the two descriptors, the two path tables, the directory extents and the file extents.
qint64 imageBytesOf(qint64 pathTableSize, qint64 extentSectors, qint64 fileBytes)
{
    // The root alone has a 10-byte path table and one extent sector: 18 + 2 * 1 + 1 = 21 sectors,
    // or 43008 bytes.
    return (18 + 2 * sectorsOf(pathTableSize) + extentSectors) * kSectorSize + fileBytes;
}

} // namespace

int isoRecordLength(qsizetype identifierBytes)
{
    // The 33 fixed bytes are odd, so an even identifier needs the pad byte: 8 and 9 bytes both
    // give 42.
    return 33 + int(identifierBytes) + (identifierBytes % 2 == 0 ? 1 : 0);
}

qint64 isoPlaceRecord(qint64 total, int length)
{
    placements.fetch_add(1, std::memory_order_relaxed);
    // With total 2040 and length 42 the record would end at 2082, so it starts at 2048. With total
    // 2000 and length 48 it ends exactly at 2048 and stays.
    const qint64 boundary = (total + kSectorSize - 1) / kSectorSize * kSectorSize;
    return boundary < total + length ? boundary : total;
}

qint64 isoPathTableEntrySize(qsizetype nameBytes)
{
    return 8 + nameBytes + (nameBytes % 2);
}

quint64 isoRecordPlacements()
{
    return placements.load(std::memory_order_relaxed);
}

IsoSizeCounter::IsoSizeCounter()
    : extents_ {Extent {kIsoDotRecordsBytes, {}, kIsoDotRecordsBytes}}
    , pathTableSize_(isoPathTableEntrySize(1))
    , extentSectors_(1)
{
}

qint64 IsoSizeCounter::imageBytes() const
{
    return imageBytesOf(pathTableSize_, extentSectors_, fileBytes_);
}

IsoSizeCounter::Plan IsoSizeCounter::planWith(int dir, qint64 pathTableSize, qint64 extentSectors,
                                              qint64 fileBytes) const
{
    Plan plan;
    plan.dir = dir;
    plan.pathTableSize = pathTableSize;
    plan.extentSectors = extentSectors;
    plan.fileBytes = fileBytes;
    plan.bytes = imageBytesOf(pathTableSize, extentSectors, fileBytes);
    return plan;
}

IsoSizeCounter::Plan IsoSizeCounter::planDir(int parent, const QString& name) const
{
    const qsizetype nameBytes = toImageBytes(name).size();
    const Extent& e = extents_[parent];
    const int length = cutRecordLength(nameBytes);
    const qint64 subDirEnd = isoPlaceRecord(e.subDirEnd, length) + length;
    const qint64 end = packRecords(subDirEnd, e.fileRecords);
    // The parent's extent may grow; the new directory's own holds its two dot records.
    Plan plan = planWith(parent, pathTableSize_ + isoPathTableEntrySize(nameBytes),
                         extentSectors_ + sectorsOf(end) - sectorsOf(e.end) + 1, fileBytes_);
    plan.newDir = true;
    plan.subDirEnd = subDirEnd;
    plan.end = end;
    return plan;
}

IsoSizeCounter::Plan IsoSizeCounter::planFile(int dir, const QString& name, qint64 size) const
{
    const Extent& e = extents_[dir];
    const int length = cutRecordLength(toImageBytes(name).size() + 2); // name + ";1"
    const qint64 end = isoPlaceRecord(e.end, length) + length;
    Plan plan = planWith(dir, pathTableSize_, extentSectors_ + sectorsOf(end) - sectorsOf(e.end),
                         fileBytes_ + RoundUpToSector(size));
    plan.subDirEnd = e.subDirEnd;
    plan.end = end;
    plan.fileRecord = length;
    return plan;
}

void IsoSizeCounter::apply(const Plan& plan)
{
    // Appending to extents_ may move its elements, so the parent is updated through e before a new
    // directory is appended.
    Extent& e = extents_[plan.dir];
    e.subDirEnd = plan.subDirEnd;
    e.end = plan.end;
    if (plan.newDir)
        extents_.append(Extent {kIsoDotRecordsBytes, {}, kIsoDotRecordsBytes});
    else
        e.fileRecords.append(plan.fileRecord);
    pathTableSize_ = plan.pathTableSize;
    extentSectors_ = plan.extentSectors;
    fileBytes_ = plan.fileBytes;
}

} // namespace discwright
