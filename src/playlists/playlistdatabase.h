#pragma once
// The playlist databases (the default "default.mav" and the user's ".wil" files): tables Player1 and
// Player2, one record per row. Every file is opened as untrusted, read with a fixed SELECT of the known
// fields in the order the records were added, and written with bound values only.

#include <QString>

class QSqlDatabase;

namespace sonavi {

class Playlist;

// The name under which a playlist file is shown: the file name up to ".wil" (exact case) when it holds
// it, else "Standard". "C:\Musik\Party.wil" and "/musik/Party.wil" give "Party".
QString WiedergabelisteNameAusPfad(const QString& path);

// True when path is a playlist database: it opens and both tables hold the fields read here.
bool isPlaylistDatabase(const QString& path, QString* error = nullptr);

// Appends the records of table Player1 to list1 and those of Player2 to list2 (a null list skips its
// table): text from Titel, hidden path from Pfad, sub items 1 to 4 from Interpret, Zeit, Extra4 and
// Extra1 where those are not NULL. Ends at the first failure, false with the reason: a missing or
// foreign file, a missing table, a NULL Titel (before its row is added) or a NULL Pfad (after its row
// was added with its title alone); rows appended before stay, no further record is read.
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
