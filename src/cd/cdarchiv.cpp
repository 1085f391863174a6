/*
 * Stores the track names of a disc in a file of fixed-length records, where track n is record n.
 * Reading and writing both get the file name from cdArchivPath, so an id that is no disc id
 * reaches no file. writeCdArchiv numbers its rows from 1 and leaves the writing to
 * writeCdArchivTracks, which also fills gaps.
 */
#include "cd/cdarchiv.h"

#include "core/recordfile.h"
#include "platform/cddb/cddbdiscid.h"

#include <QDir>
#include <QFileInfo>

namespace sonavi {

std::optional<QString> cdArchivPath(const QString& dataFolder, const QString& discId)
{
    // The id becomes a file name in the data folder, so it is checked before a path is built.
    if (!cddb::isDiscId(discId))
        return std::nullopt;
    return dataFolder + QStringLiteral("/CdArchiv/") + discId;
}

QByteArray encodeCdArchivRecord(const CdArchivRecord& record)
{
    RecordWriter w;
    w.int16(record.Track);
    w.text(record.Title, kCdArchivTextWidth);
    w.text(record.Artist, kCdArchivTextWidth);
    return w.bytes();
}

QString unnamedTrackTitle(int n) { return QStringLiteral("Track ") + QString::number(n); }

std::optional<QList<CdTrackRow>> readCdArchiv(const QString& dataFolder, const QString& discId, int count)
{
    const std::optional<QString> path = cdArchivPath(dataFolder, discId);
    if (!path || !QFileInfo(*path).isFile())
        return std::nullopt;
    const RecordFile file(*path, kCdArchivRecordLength);
    QList<CdTrackRow> rows;
    for (int n = 1; n <= count; ++n) {
        const std::optional<QByteArray> bytes = file.read(n);
        // A missing or cut-off record still yields a row, so the list has count rows and row n - 1
        // stays track n.
        if (!bytes || bytes->size() < kCdArchivRecordLength) {
            rows.append({unnamedTrackTitle(n), {}});
            continue;
        }
        RecordReader r(*bytes);
        r.int16(); // the record number decides the track
        CdTrackRow row;
        row.title = r.text(kCdArchivTextWidth).trimmed();
        row.artist = r.text(kCdArchivTextWidth).trimmed();
        rows.append(row);
    }
    return rows;
}

bool writeCdArchiv(const QString& dataFolder, const QString& discId, const QList<CdTrackRow>& rows)
{
    QMap<int, CdTrackRow> tracks;
    for (int i = 0; i < rows.size(); ++i)
        tracks.insert(i + 1, rows[i]);
    return writeCdArchivTracks(dataFolder, discId, tracks);
}

bool writeCdArchivTracks(const QString& dataFolder, const QString& discId, const QMap<int, CdTrackRow>& tracks)
{
    const std::optional<QString> path = cdArchivPath(dataFolder, discId);
    if (!path)
        return false;
    QDir().mkpath(QFileInfo(*path).absolutePath());
    const RecordFile file(*path, kCdArchivRecordLength);
    if (tracks.isEmpty()) {
        // ReadWrite creates a missing file and does not truncate an existing one.
        QFile f(*path);
        return f.open(QIODevice::ReadWrite); // an empty lookup still leaves the disc's file
    }
    // Counted before the first write. With 3 records held and only track 6 given, 1 to 3 are
    // skipped, 4 and 5 get the default title and 6 gets its row.
    const int held = file.count();
    for (int n = 1; n <= tracks.lastKey(); ++n) {
        // A gap would read as garbage: a track without a row (a data track) is named as an unnamed one is.
        if (!tracks.contains(n) && n <= held)
            continue;
        const CdTrackRow row = tracks.value(n, {unnamedTrackTitle(n), {}});
        // A failed write ends the loop; the records written before it stay.
        if (!file.write(n, encodeCdArchivRecord({qint16(n), row.title, row.artist})))
            return false;
    }
    return true;
}

} // namespace sonavi
