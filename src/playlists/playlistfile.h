#pragma once
// Playlist files of other players: plain and extended m3u and pls are read, extended m3u is written.

#include <QList>
#include <QString>

namespace sonavi {

struct PlaylistFileEntry {
    QString path;
    QString title;
    QString artist;
    QString duration; // as the file gives it: "0" for plain m3u, seconds for extended m3u, "" for pls
};

struct PlaylistFileResult {
    enum Status { Ok, ReadFailed, NoEntries } status = ReadFailed;
    QList<PlaylistFileEntry> entries;
};

// Reads a playlist file; only ".mp3" and ".ogg" entries are taken, stream addresses and comments are dropped, and
// so are paths a list refuses (refusedRowPath). It looks at the entries' files: run it beside the window.
PlaylistFileResult readPlaylistFile(const QString& path);
// The same on a file's content, with the folder that relative entries are joined to, without looking at any file.
// The kind of file comes from the extension of fileName (".m3u", ".m3u8", ".pls"), otherwise from its first
// non-empty line. Titles, artists and durations are cut to what a row keeps (RowTextWidth).
PlaylistFileResult parsePlaylist(const QByteArray& content, const QString& listFolder, const QString& fileName = {});

struct M3uExportRow {
    int seconds; // -1 when the file could not be measured
    QString artist;
    QString title;
    QString path;
};

// An extended m3u file: "#EXTM3U", then "#EXTINF:" seconds "," artist " - " title and the path per row.
QByteArray formatExtendedM3u(const QList<M3uExportRow>& rows);

} // namespace sonavi
