#pragma once
// The playlist databases (the default "default.mav" and the user's ".wil" files): tables Player1 and
// Player2, one record per row. Every file is opened as untrusted, read with a fixed SELECT of the known
// fields in the order the records were added, and written with bound values only.

#include "playlists/Playlist.h"

#include <QList>
#include <QString>
#include <optional>

class QSqlDatabase;

namespace sonavi {

struct Config;

// The name under which a playlist file is shown: the file name up to ".wil" (exact case) when it holds
// it, else "Standard". "C:\Musik\Party.wil" and "/musik/Party.wil" give "Party".
QString WiedergabelisteNameAusPfad(const QString& path);

// True when path is a playlist database: it opens and both tables hold the fields read here.
bool isPlaylistDatabase(const QString& path, QString* error = nullptr);

// The rows of a playlist database as read: rows[1] from table Player1, rows[2] from Player2.
struct StoredPlaylists {
    enum Status {
        Read,       // every record
        Failed,     // up to a failure (a NULL Titel or Pfad, a failing read): the rows before it
        NoDatabase, // missing, foreign, or without the tables and fields: no rows
        Damaged     // SQLite finds the file damaged: no rows
    } status = Failed;
    QString error;
    QList<PlaylistEntry> rows[3];
};

// Which rows a read takes: the program's own database holds what it took before; a file from outside is looked at
// (rowfiles.h), which is a read of the user's paths.
enum class RowLooks { None, RefuseUnplayable };

// Reads table Player1 when list1 and Player2 when list2: text from Titel, hidden path from Pfad, sub items 1 to 4
// from Interpret, Zeit, Extra4 and Extra1 where those are not NULL, texts cut as a row keeps them. Ends at the first
// failure: a NULL Titel ends before its row, a NULL Pfad after its row with its title alone; no further record is
// read. Reads a user's file: run it beside the window.
StoredPlaylists readStoredPlaylists(const QString& path, bool list1, bool list2, RowLooks looks = RowLooks::None);
// The same on a worker while the window answers; none when the program's end cut the wait short.
std::optional<StoredPlaylists> readStoredPlaylistsBeside(const QString& path, bool list1, bool list2, RowLooks looks);
// The looks a read of the playlist database at path takes: none for the program's default database.
RowLooks rowLooksFor(const Config& settings, const QString& path);
// Appends the rows read from the database at path to list1 and list2 (a null list takes none), one step each;
// false, with the reason, when the read did not read every record.
bool appendStoredRows(StoredPlaylists read, const QString& path, Playlist* list1, Playlist* list2,
                      QString* error = nullptr);
// What is said of a damaged playlist database: its path and that it is damaged.
QString damagedPlaylistText(const QString& path);

// Appends the records of table Player1 to list1 and those of Player2 to list2 (a null list skips its table), as
// readStoredPlaylists reads them; false with the reason at a failure, the rows before it appended (none of a file
// without the tables, or a damaged one).
bool readPlaylists(const QString& path, Playlist* list1, Playlist* list2, QString* error = nullptr);

// Writes list1 into Player1 and list2 into Player2 (a null list leaves its table alone), row by row,
// after deleting the table's records unless append. All or nothing: on a failure nothing is changed.
// Texts longer than their field are cut to it, except the path: a row whose path does not fit is left
// out (it could not be found again).
bool writePlaylists(const QString& path, const Playlist* list1, const Playlist* list2, bool append,
                    QString* error = nullptr);
// The same into the open database db.
bool writePlaylistTables(const QSqlDatabase& db, const Playlist* list1, const Playlist* list2, bool append,
                         QString* error = nullptr);

} // namespace sonavi
