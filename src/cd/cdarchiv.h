#pragma once
// The disc record files: one file per disc in the data folder's "CdArchiv", named by the disc id, with a
// 122-byte record per track (track number, title and artist of 60 bytes each). Writers overwrite records
// in place and never shorten the file.

#include "cd/CdState.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace sonavi {

inline constexpr int kCdArchivRecordLength = 122;
inline constexpr int kCdArchivTextWidth = 60;

struct CdArchivRecord {
    qint16 Track = 0;
    QString Title;
    QString Artist;
};

// The record file of a disc in the data folder; nothing when the id could not name a file (only CDDB ids
// do).
std::optional<QString> cdArchivPath(const QString& dataFolder, const QString& discId);
QByteArray encodeCdArchivRecord(const CdArchivRecord& record);

// Form1.CdAuslesen: the rows 1..count from the disc's file; nothing when it has none. A record beyond
// the end of a shorter file leaves its row "Track n".
std::optional<QList<CdTrackRow>> readCdArchiv(const QString& dataFolder, const QString& discId, int count);
// Writes record n = 1, 2, ... for each row (created when missing); false when the file could not be
// written or the id names no file.
bool writeCdArchiv(const QString& dataFolder, const QString& discId, const QList<CdTrackRow>& rows);
// Writes record n for each track n given; a record between them that the file does not hold yet gets the
// unnamed default, one it holds stays as it is.
bool writeCdArchivTracks(const QString& dataFolder, const QString& discId, const QMap<int, CdTrackRow>& tracks);

// The row a disc shows for track n before it is named.
QString unnamedTrackTitle(int n);

} // namespace sonavi
