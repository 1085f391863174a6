/*
 * Computes where the parts of an ISO 9660 image lie and produces the bytes of its descriptors,
 * path tables and directory extents. computeIsoLayout comes first: it fixes names, parent links,
 * sizes and sector numbers, and the three byte-producing functions read these from the IsoLayout
 * without changing it. They need the same directory and file lists in the same order, because the
 * layout refers to entries by list index. Directory 0 is the root. The size pass and
 * isoDirectoryExtent must place records by the same rules, or the written sectors would not match
 * the computed ones.
 */
#include "isolayout.h"

#include "isosize.h"
#include "isotext.h"

#include <QHash>
#include <QtEndian>

#include <cstring>

namespace discwright {

namespace {

// The length of a directory record must fit one byte. 33 fixed bytes plus 221 make 254; a name of
// 222 would need a pad byte and reach 256. Files get two bytes less because ";1" is appended to
// their name.
constexpr int kMaxDirNameLength = 221;
constexpr int kMaxFileNameLength = 219;

// ISO 9660 stores such numbers twice, little-endian first: 2048 (0800h) becomes 00 08 08 00.
void putBoth16(char* at, quint16 value)
{
    qToLittleEndian(value, at);
    qToBigEndian(value, at + 2);
}

void putBoth32(char* at, quint32 value)
{
    qToLittleEndian(value, at);
    qToBigEndian(value, at + 4);
}

// The cut to width comes after the conversion, so it counts image bytes and not characters; the
// spaces set first remain behind a shorter text.
void putPadded(char* at, int width, const QString& text)
{
    std::memset(at, ' ', width);
    const QByteArray bytes = toImageBytes(text).left(width);
    std::memcpy(at, bytes.constData(), bytes.size());
}

// Sixteen digits "0" and offset 0: the standard's "not specified".
void putUnspecifiedDate(char* at)
{
    std::memset(at, '0', 16);
    at[16] = 0;
}

// The time as an image states it: the time of its zone with the zone's offset from GMT in quarter hours, which
// readers take into account; a zone beyond the offsets the format holds (-12 h to +13 h) in GMT.
struct StatedTime {
    QDateTime time;
    char offset = 0;
};

StatedTime statedTime(const QDateTime& when)
{
    // Quarter hours from GMT: +5:30 is 19800 s / 900 = 22. A zone of +14 h gives 56, beyond 52,
    // and is restated in GMT with offset 0.
    const int quarters = when.offsetFromUtc() / (15 * 60);
    if (quarters < -48 || quarters > 52)
        return {when.toUTC(), 0};
    return {when, char(quarters)};
}

// Fills 17 bytes: 14 digits of date and time, two digits of hundredths that are always "00", and
// the zone offset as a binary byte. 2024-03-05 14:07:09 gives "2024030514070900".
void putVolumeDate(char* at, const QDateTime& when)
{
    const StatedTime stated = statedTime(when);
    const int year = stated.time.date().year();
    // The year is tested after the change of zone, since that can move a time across the turn of a
    // year.
    if (year < 1 || year > 9999) { // four digits of year
        putUnspecifiedDate(at);
        return;
    }
    const QByteArray digits = stated.time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "00";
    std::memcpy(at, digits.constData(), 16);
    at[16] = stated.offset;
}

// Fills the 7 binary bytes of a directory record's date; the year 2024 is stored as 124.
void putRecordDate(char* at, const QDateTime& when)
{
    const StatedTime stated = statedTime(when);
    const QDate date = stated.time.date();
    const QTime time = stated.time.time();
    // The year is a byte counted from 1900: a year beyond 2155 would wrap; all zeros is the "not specified" date.
    if (date.year() < 1900 || date.year() > 1900 + 255) {
        std::memset(at, 0, 7);
        return;
    }
    at[0] = char(date.year() - 1900);
    at[1] = char(date.month());
    at[2] = char(date.day());
    at[3] = char(time.hour());
    at[4] = char(time.minute());
    at[5] = char(time.second());
    at[6] = stated.offset;
}

// One directory record at the end of out.
void appendRecord(QByteArray& out, const QByteArray& identifier, qint64 extent, qint64 length, quint8 flags,
                  const QDateTime& when)
{
    const int size = isoRecordLength(identifier.size());
    const qsizetype start = out.size();
    // The zero fill also supplies the fields not set below and the pad byte after the identifier.
    // The pointer is taken only afterwards, because growing the array may move its bytes.
    out.append(size, '\0');
    char* r = out.data() + start;
    r[0] = char(size);
    putBoth32(r + 2, quint32(extent));
    putBoth32(r + 10, quint32(length));
    putRecordDate(r + 18, when);
    r[25] = char(flags);
    // Volume sequence number: the image is volume 1 of a set of one.
    putBoth16(r + 28, 1);
    r[32] = char(identifier.size());
    std::memcpy(r + 33, identifier.constData(), identifier.size());
}

} // namespace

// Goes over the lists twice: first for names, parent links and the path table size, then for
// sectors, which depend on that size. The root must be at index 0. A parent path that is not found
// falls back to the root.
IsoLayout computeIsoLayout(const QList<IsoDirEntry>& dirs, const QList<IsoFileEntry>& files, IsoError* error,
                           QString* errorName)
{
    IsoLayout layout;
    const int dirCount = int(dirs.size());
    QHash<QString, int> dirByPath;
    layout.dirNames.reserve(dirCount);
    layout.parent.resize(dirCount);
    layout.subDirs.resize(dirCount);
    layout.dirFiles.resize(dirCount);
    // Keeps the first name that is too long; later ones do not replace it. The loops go on so that
    // the layout's lists still match the entry lists index by index.
    auto tooLong = [&](const QString& name) {
        if (error && *error == IsoError::None) {
            *error = IsoError::NameTooLong;
            if (errorName)
                *errorName = name;
        }
    };
    if (error)
        *error = IsoError::None;

    // The root's path table entry: 8 fixed bytes, a one-byte identifier and its pad byte.
    layout.pathTableSize = 10;
    for (int d = 0; d < dirCount; ++d) {
        dirByPath.insert(dirs[d].isoPath.toCaseFolded(), d);
        const QByteArray name = d == 0 ? QByteArray() : toImageBytes(dirs[d].name);
        if (name.size() > kMaxDirNameLength)
            tooLong(dirs[d].isoPath);
        layout.dirNames.append(name);
        if (d > 0) {
            const int parent = dirByPath.value(dirs[d].parentPath.toCaseFolded(), 0);
            layout.parent[d] = parent;
            layout.subDirs[parent].append(d);
            layout.pathTableSize += isoPathTableEntrySize(name.size());
        }
    }
    layout.fileIds.reserve(files.size());
    for (int f = 0; f < files.size(); ++f) {
        QByteArray id = toImageBytes(files[f].name);
        if (id.size() > kMaxFileNameLength)
            tooLong(files[f].isoPath());
        layout.fileIds.append(id + ";1");
        if (const int d = dirByPath.value(files[f].isoFolder.toCaseFolded(), -1); d >= 0)
            layout.dirFiles[d].append(f);
    }
    layout.pathTableSectors = RoundUpToSector(layout.pathTableSize) / kSectorSize;

    // Sectors 0 to 17 are taken before the two path tables. With one sector per table the root
    // directory starts at sector 20.
    qint64 sector = 18 + 2 * layout.pathTableSectors;
    layout.dirSector.resize(dirCount);
    layout.dirExtentBytes.resize(dirCount);
    for (int d = 0; d < dirCount; ++d) {
        qint64 total = kIsoDotRecordsBytes;
        // A directory record may not cross a sector boundary, so isoPlaceRecord gives the position
        // where the next one can start. Subdirectories come before files here as in
        // isoDirectoryExtent; another order could leave different gaps and so another size.
        for (int sub : layout.subDirs[d]) {
            // The cap bounds the record length for a name already reported as too long, as the
            // layout is completed even then.
            const int length = isoRecordLength(qMin<qsizetype>(layout.dirNames[sub].size(), 255));
            total = isoPlaceRecord(total, length) + length;
        }
        for (int f : layout.dirFiles[d]) {
            const int length = isoRecordLength(qMin<qsizetype>(layout.fileIds[f].size(), 255));
            total = isoPlaceRecord(total, length) + length;
        }
        layout.dirSector[d] = sector;
        layout.dirExtentBytes[d] = RoundUpToSector(total);
        sector += layout.dirExtentBytes[d] / kSectorSize;
    }
    layout.headerBytes = sector * kSectorSize;
    layout.fileSector.resize(files.size());
    for (int f = 0; f < files.size(); ++f) {
        layout.fileSector[f] = sector;
        // Each file starts on a sector boundary: with sectors of 2048 bytes, 5000 bytes take 3
        // sectors. An empty file takes none, so the next file has the same start sector.
        sector += RoundUpToSector(files[f].size) / kSectorSize;
    }
    layout.isoSize = sector * kSectorSize;
    return layout;
}

QByteArray isoVolumeDescriptors(const IsoLayout& layout, const IsoIdentifiers& ids, const QDateTime& when)
{
    QByteArray out(2 * kSectorSize, '\0');
    char* v = out.data();
    v[0] = 1;
    std::memcpy(v + 1, "CD001", 5);
    v[6] = 1;
    putPadded(v + 8, 32, ids.systemId);
    putPadded(v + 40, 32, ids.volumeId);
    putBoth32(v + 80, quint32(layout.isoSize / kSectorSize));
    putBoth16(v + 120, 1);
    putBoth16(v + 124, 1);
    // The logical block size equals the sector size, so extents can be given as plain sector
    // numbers.
    putBoth16(v + 128, kSectorSize);
    putBoth32(v + 132, quint32(layout.pathTableSize));
    // Unlike the other numbers these are stored in one byte order only, L little-endian and M
    // big-endian. The fields for the optional second copies, at 144 and 152, stay zero.
    qToLittleEndian(quint32(layout.lPathTableSector()), v + 140);
    qToBigEndian(quint32(layout.mPathTableSector()), v + 148);
    QByteArray root;
    // With its one-byte identifier the root's record is 34 bytes long and ends exactly at 190,
    // where the next field begins. Flag 2 marks a directory.
    appendRecord(root, QByteArray(1, '\0'), layout.dirSector[0], layout.dirExtentBytes[0], 2, when);
    std::memcpy(v + 156, root.constData(), root.size());
    putPadded(v + 190, 128, QString());
    putPadded(v + 318, 128, ids.publisherId);
    putPadded(v + 446, 128, QString());
    putPadded(v + 574, 128, ids.appId);
    putPadded(v + 702, 37, QString());
    putPadded(v + 739, 37, QString());
    putPadded(v + 776, 37, QString());
    putVolumeDate(v + 813, when);
    putVolumeDate(v + 830, when);
    // The expiration date; creation, modification and effective date are set to the given time.
    putUnspecifiedDate(v + 847);
    putVolumeDate(v + 864, when);
    // File structure version 1: libisofs refuses a descriptor with any other.
    v[881] = 1;

    // The Volume Descriptor Set Terminator: strict readers refuse a set without one.
    char* t = v + kSectorSize;
    t[0] = char(0xFF);
    std::memcpy(t + 1, "CD001", 5);
    t[6] = 1;
    return out;
}

// Entries follow the directory list, and parents are numbered from 1, so the root, its own parent,
// carries number 1. An identifier of odd length gets a pad byte: "ABC" takes 8 + 3 + 1 = 12 bytes.
QByteArray isoPathTable(const IsoLayout& layout, const QList<IsoDirEntry>& dirs, bool bigEndian)
{
    QByteArray out;
    out.reserve(layout.pathTableSectors * kSectorSize);
    for (int d = 0; d < dirs.size(); ++d) {
        const QByteArray id = d == 0 ? QByteArray(1, '\0') : layout.dirNames[d];
        char head[8] {};
        head[0] = char(id.size());
        if (bigEndian) {
            qToBigEndian(quint32(layout.dirSector[d]), head + 2);
            qToBigEndian(quint16(layout.parent[d] + 1), head + 6);
        } else {
            qToLittleEndian(quint32(layout.dirSector[d]), head + 2);
            qToLittleEndian(quint16(layout.parent[d] + 1), head + 6);
        }
        out.append(head, 8).append(id);
        if (id.size() % 2)
            out.append('\0');
    }
    out.append(layout.pathTableSectors * kSectorSize - out.size(), '\0');
    return out;
}

QByteArray isoDirectoryExtent(const IsoLayout& layout, const QList<IsoFileEntry>& files, int d,
                              const QDateTime& when)
{
    QByteArray out;
    out.reserve(layout.dirExtentBytes[d]);
    const int parent = layout.parent[d];
    // The identifiers 00h and 01h stand for the directory itself and its parent. In the root both
    // records point to the root, as its parent index is 0. Flags 3 mean directory and hidden.
    appendRecord(out, QByteArray(1, '\0'), layout.dirSector[d], layout.dirExtentBytes[d], 3, when);
    appendRecord(out, QByteArray(1, '\1'), layout.dirSector[parent], layout.dirExtentBytes[parent], 3, when);
    // Fills up with zeros to the next sector where a record would cross the boundary: at 2030
    // bytes a record of 40 is moved to 2048. A reader takes a zero length byte as the end of that
    // sector's records.
    auto place = [&](const QByteArray& id) {
        const qint64 start = isoPlaceRecord(out.size(), isoRecordLength(id.size()));
        out.append(start - out.size(), '\0');
    };
    for (int sub : layout.subDirs[d]) {
        place(layout.dirNames[sub]);
        appendRecord(out, layout.dirNames[sub], layout.dirSector[sub], layout.dirExtentBytes[sub], 2, when);
    }
    for (int f : layout.dirFiles[d]) {
        place(layout.fileIds[f]);
        appendRecord(out, layout.fileIds[f], layout.fileSector[f], files[f].size, 0, when);
    }
    // The length was computed from the same records in the same order, so this only fills the rest
    // of the last sector.
    out.append(layout.dirExtentBytes[d] - out.size(), '\0');
    return out;
}

} // namespace discwright
