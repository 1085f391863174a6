/*
 * Loads the descriptor, directories and files of a disc image into memory, answers path queries
 * from that copy, and goes back to the image only to copy file data. ReadISO fills a fresh State
 * from two sources: parsePathTable gives the directory list, TreeWalk the file list. It replaces
 * state_ only when both succeed, so after a failure the queries still answer for the previous
 * image. ReadFileToStr and ReadFileToFile look a file up in that state and share readBytes, which
 * reopens the image by its stored path, so the image must still be there.
 */
#include "VX_ISO9660Reader.h"

#include "clsStringBuilder.h"
#include "isotext.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>

#include <cmath>

namespace discwright {

namespace {

constexpr qint64 kDescriptorOffset = 16 * kSectorSize;
constexpr qint64 kReadPiece = 65536;

// Does no bounds check: the caller must know that four bytes lie at the offset.
quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 le16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

QString trimmedField(const QByteArray& sector, int offset, int length)
{
    return fromImageBytes(sector.constData() + offset, length).trimmed();
}

// The parent path of a directory path: without its last component, with a trailing backslash.
QString parentPathOf(const QString& dirPath)
{
    // Starting at size - 2 skips the trailing backslash: "\DOCS\A\" gives "\DOCS\".
    const qsizetype cut = dirPath.lastIndexOf(QLatin1Char('\\'), dirPath.size() - 2);
    return cut < 0 ? QString() : dirPath.left(cut + 1);
}

QString folderOf(const QString& filePath)
{
    return filePath.left(filePath.lastIndexOf(QLatin1Char('\\')) + 1);
}

bool samePath(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Walks the directory tree of one image, checking every extent and record against the file.
class TreeWalk {
public:
    TreeWalk(QFile& image, QList<VX_ISO9660Reader::FileRecord>& files)
        : image_(image)
        , files_(files)
        , imageSize_(image.size())
    {
    }

    bool extentInside(qint64 sector, qint64 length) const
    {
        // Sectors and lengths come from 32-bit fields, so the product and sum cannot overflow 64
        // bits.
        return sector >= 0 && length >= 0 && sector * kSectorSize + length <= imageSize_;
    }

    // Allocates the full length before reading, so callers check extentInside first. A short read
    // counts as failure.
    bool readAt(qint64 offset, qint64 length, QByteArray& out)
    {
        out.resize(length);
        return image_.seek(offset) && image_.read(out.data(), length) == length;
    }

    // Appends the files of one directory, then descends into its subdirectories. On false, files_
    // may already hold part of the tree, and the caller must discard it.
    bool walk(qint64 extent, qint64 length, const QString& folder, int depth)
    {
        if (depth > kMaxIsoDepth || !extentInside(extent, length))
            return false;
        // Each directory is read once, and together they can be no larger than the image: no loops.
        dirBytes_ += length;
        if (visited_.contains(extent) || dirBytes_ > imageSize_)
            return false;
        visited_.insert(extent);
        QByteArray data;
        if (!readAt(extent * kSectorSize, length, data))
            return false;
        struct Noted {
            QString name;
            qint64 extent, length;
        };
        QList<Noted> subDirs;
        qint64 pos = 0;
        while (pos < length) {
            const int recordLength = static_cast<unsigned char>(data[pos]);
            // Directory records do not cross a sector boundary, so the rest of a sector may be
            // zeros. Stepping over them byte by byte reaches the next record.
            if (recordLength == 0) {
                ++pos;
                continue;
            }
            // 33 fixed bytes and an identifier of at least one byte make 34 the smallest record.
            if (recordLength < 34 || pos + recordLength > length)
                return false;
            const QByteArray record = data.mid(pos, recordLength);
            const int idLength = static_cast<unsigned char>(record[32]);
            if (idLength == 0 || 33 + idLength > recordLength)
                return false;
            const qint64 itemExtent = le32(record, 2);
            const qint64 itemLength = le32(record, 10);
            const bool isDir = record[25] & 0x02;
            const char first = record[33];
            pos += recordLength;
            // Identifiers 0 and 1 stand for the directory itself and its parent. Descending into
            // them would run into visited_ and refuse a good image.
            if (first == 0 || first == 1)
                continue;
            if (!extentInside(itemExtent, itemLength))
                return false;
            QString name = fromImageBytes(record.constData() + 33, idLength);
            if (isDir) {
                subDirs.append(Noted {name, itemExtent, itemLength});
            } else {
                if (name.endsWith(QLatin1String(";1")))
                    name.chop(2);
                files_.append(VX_ISO9660Reader::FileRecord {folder + name, itemExtent, itemLength});
            }
        }
        // Subdirectories wait until the whole directory is parsed, so a folder's own files come
        // before those below it in files_.
        for (const Noted& sub : subDirs) {
            // Keeps the host responsive during a long walk. Queries made by its events still see
            // the old state_, since the new tree is built apart.
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
            if (!walk(sub.extent, sub.length, folder + sub.name + QLatin1Char('\\'), depth + 1))
                return false;
        }
        return true;
    }

private:
    QFile& image_;
    QList<VX_ISO9660Reader::FileRecord>& files_;
    const qint64 imageSize_;
    qint64 dirBytes_ = 0;
    QSet<qint64> visited_;
};

// The directory list from a Type L path table: index = directory number, 1 the root.
bool parsePathTable(const QByteArray& table, QStringList& dirs)
{
    // The empty entry at index 0 makes list indexes equal the table's directory numbers, which
    // start at 1.
    dirs = QStringList {QString()};
    QList<int> depth {0};
    qsizetype pos = 0;
    while (pos < table.size()) {
        if (pos + 8 > table.size())
            return false;
        const int n = static_cast<unsigned char>(table[pos]);
        if (pos + 8 + n > table.size())
            return false;
        if (n > 0) {
            const int number = int(dirs.size());
            const int parent = le16(table, pos + 6);
            // The root must be the first named entry: before it, number is 1 and no parent passes
            // the test below. A parent must also be an earlier entry, so its path and depth are
            // already known.
            if (n == 1 && table[pos + 8] == 0) {
                dirs.append(kIsoRoot);
                depth.append(0);
            } else if (parent < 1 || parent >= number || depth[parent] + 1 > kMaxIsoDepth) {
                return false;
            } else {
                dirs.append(dirs[parent] + fromImageBytes(table.constData() + pos + 8, n) + QLatin1Char('\\'));
                depth.append(depth[parent] + 1);
            }
        }
        // A name of odd length is followed by a pad byte: a 5-byte name takes 8 + 5 + 1 = 14
        // bytes.
        pos += 8 + n + (n % 2);
    }
    return dirs.size() > 1;
}

} // namespace

VX_ISO9660Reader::VX_ISO9660Reader(QObject* parent)
    : QObject(parent)
{
}

QString VX_ISO9660Reader::FormatVolumeDate(const QByteArray& field)
{
    // Uses the 14 digits and drops the bytes after them: "20240131123000" becomes "31,01,2024
    // 12:30:00". A shorter text gives an empty result.
    const QString t = fromImageBytes(field.left(14));
    if (t.size() < 14)
        return {};
    return t.mid(6, 2) + QLatin1Char(',') + t.mid(4, 2) + QLatin1Char(',') + t.left(4) + QLatin1Char(' ') + t.mid(8, 2)
        + QLatin1Char(':') + t.mid(10, 2) + QLatin1Char(':') + t.mid(12, 2);
}

bool VX_ISO9660Reader::ReadISO(const QString& sPath)
{
    QFile image(sPath);
    QByteArray pvd;
    // Insisting on a full sector keeps all the fixed offsets used below inside pvd. A file that
    // cannot be opened is reported as ImageNotIso too.
    if (!image.open(QIODevice::ReadOnly) || !image.seek(kDescriptorOffset)
        || (pvd = image.read(kSectorSize)).size() != kSectorSize || pvd.mid(1, 5) != "CD001") {
        lastError_ = IsoError::ImageNotIso;
        return false;
    }
    // Set in advance, so that each early return below reports it.
    lastError_ = IsoError::ImageInvalid;
    State next;
    next.currentIso = sPath;
    next.systemId = trimmedField(pvd, 8, 32);
    next.volumeId = trimmedField(pvd, 40, 32);
    next.publisherId = trimmedField(pvd, 318, 128);
    next.dataPreparerId = trimmedField(pvd, 446, 128);
    next.applicationId = trimmedField(pvd, 574, 128);
    next.copyrightFile = trimmedField(pvd, 702, 37);
    next.abstractFile = trimmedField(pvd, 739, 37);
    next.bibliographicFile = trimmedField(pvd, 776, 37);
    const int dateOffsets[4] {813, 830, 847, 864};
    for (int i = 0; i < 4; ++i)
        next.dates[i] = FormatVolumeDate(pvd.mid(dateOffsets[i], 17));
    next.volumeSize = le32(pvd, 80);

    TreeWalk walk(image, next.files);
    // The 10-byte minimum below is the size of a root entry: 8 fixed bytes, a 1-byte name and its
    // pad byte.
    const qint64 tableSize = le32(pvd, 132);
    const qint64 tableSector = le32(pvd, 140);
    QByteArray table;
    if (tableSize < 10 || !walk.extentInside(tableSector, tableSize)
        || !walk.readAt(tableSector * kSectorSize, tableSize, table) || !parsePathTable(table, next.dirs))
        return false;
    // The root's directory record is embedded at offset 156, so its extent is at 156 + 2 and its
    // length at 156 + 10.
    if (static_cast<unsigned char>(pvd[156]) < 34 || !walk.walk(le32(pvd, 158), le32(pvd, 166), kIsoRoot, 0))
        return false;
    state_ = std::move(next);
    lastError_ = IsoError::None;
    return true;
}

bool VX_ISO9660Reader::HasSubDirs(const QString& sPath) const
{
    return !GetSubDirs(sPath).isEmpty();
}

// sPath needs its trailing backslash, because it is compared with parent paths that keep theirs.
QStringList VX_ISO9660Reader::GetSubDirs(const QString& sPath) const
{
    QStringList result;
    for (qsizetype i = 1; i < state_.dirs.size(); ++i) {
        const QString& dir = state_.dirs[i];
        // The root must be left out by name: parentPathOf returns the root for the root itself, so
        // it would be listed as its own subdirectory.
        if (dir != kIsoRoot && samePath(parentPathOf(dir), sPath))
            result.append(dir);
    }
    return result;
}

bool VX_ISO9660Reader::HasSubFiles(const QString& sPath) const
{
    return !GetSubFiles(sPath).isEmpty();
}

QStringList VX_ISO9660Reader::GetSubFiles(const QString& sPath) const
{
    // Unlike GetSubDirs, this accepts a folder without its trailing backslash. The names returned
    // have no folder part.
    const QString folder = sPath.endsWith(QLatin1Char('\\')) ? sPath : sPath + QLatin1Char('\\');
    QStringList names;
    for (const FileRecord& file : state_.files)
        if (samePath(folderOf(file.path), folder))
            names.append(file.path.mid(folder.size()));
    return names;
}

// The pointer leads into state_.files and is good only until a ReadISO succeeds.
const VX_ISO9660Reader::FileRecord* VX_ISO9660Reader::findFile(const QString& sFile) const
{
    for (const FileRecord& file : state_.files)
        if (samePath(file.path, sFile))
            return &file;
    return nullptr;
}

qint64 VX_ISO9660Reader::GetFilesize(const QString& sFile) const
{
    const FileRecord* file = findFile(sFile);
    // A missing file and an empty one both give 0.
    return file ? file->size : 0;
}

template <typename Sink> bool VX_ISO9660Reader::readBytes(const FileRecord& file, Sink sink)
{
    QFile image(state_.currentIso);
    // The extent is checked again because the image is opened anew and may have changed since
    // ReadISO.
    if (!image.open(QIODevice::ReadOnly) || file.firstSector * kSectorSize + file.size > image.size()
        || !image.seek(file.firstSector * kSectorSize))
        return false;
    qint64 done = 0;
    // An empty file skips the loop: it succeeds without a progress signal and without dividing by
    // zero.
    while (done < file.size) {
        const QByteArray piece = image.read(qMin(kReadPiece, file.size - done));
        if (piece.isEmpty() || !sink(piece))
            return false;
        done += piece.size();
        // Rounded to the nearest, halves to the even one.
        emit ReadProgress(qint16(std::nearbyint(double(done) * 100.0 / double(file.size))));
    }
    return true;
}

// An empty result can mean an empty file, an unknown path or a failed read.
QByteArray VX_ISO9660Reader::ReadFileToStr(const QString& sFile)
{
    const FileRecord* file = findFile(sFile);
    if (!file)
        return {};
    clsStringBuilder builder;
    builder.setChunkSize(kReadPiece);
    if (!readBytes(*file, [&](const QByteArray& piece) {
            builder.Append(piece);
            return true;
        }))
        return {};
    return builder.ToString();
}

bool VX_ISO9660Reader::ReadFileToFile(const QString& sFile, const QString& sDest)
{
    const FileRecord* file = findFile(sFile);
    if (!file)
        return false;
    // An earlier file of the name stays until the copy is whole: a full disk or a failed read costs it nothing.
    // Unbuffered, as the image's own write: each piece's failure is seen where it happens.
    QSaveFile out(sDest);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // A short write makes the sink return false, which ends readBytes at that piece.
    if (!readBytes(*file, [&](const QByteArray& piece) { return out.write(piece) == piece.size(); })) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace discwright
