/*
 * Moves playlist rows between SQLite files and the lists. Reading has two halves:
 * readStoredPlaylists touches the files alone and collects plain rows with a status and a reason,
 * so that it can run on a worker, and appendStoredRows then puts those rows into the lists.
 * Writing goes the other way, from the lists' entries into both tables within one transaction. The
 * SELECT and the reading by column number share one field order, so a change to it has to be made
 * in both places.
 */
#include "playlists/playlistdatabase.h"

#include "archive/archiveschema.h"
#include "core/besidework.h"
#include "core/statefiles.h"
#include "core/writeerror.h"
#include "playlists/rowfiles.h"

#include <QSqlError>
#include <QSqlQuery>

namespace sonavi {

namespace {

// The fields read, in the order of the SELECT.
constexpr Field ReadFields[] {Field::Titel, Field::Interpret, Field::Zeit, Field::Extra4, Field::Extra1, Field::Pfad};

// Field n of ReadFields becomes result column n, which readTable relies on: Titel is column 0 and
// Pfad column 5.
QString selectSql(Table table)
{
    QStringList names;
    for (Field field : ReadFields)
        names << fieldName(field);
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY Nr").arg(names.join(u','), tableName(table));
}

// Returns false in every case, so that a caller can give the reason and leave in one statement;
// error may be null.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

std::unique_ptr<SqliteConnection> openPlaylistDatabase(const QString& path, QString* error)
{
    auto connection = std::make_unique<SqliteConnection>(path, SqliteConnection::Journal::Default,
                                                         SqliteConnection::Trust::Untrusted);
    if (!connection->isOpen()) {
        fail(error, connection->errorText());
        return nullptr;
    }
    return connection;
}

bool prepareSelect(QSqlQuery& query, Table table, QString* error)
{
    // readTable only steps ahead with next(), so Qt need not keep the rows already passed.
    query.setForwardOnly(true);
    // SQLite resolves table and column names while preparing, so a file without them fails here,
    // before any record is read.
    if (query.prepare(selectSql(table)))
        return true;
    return fail(error, query.lastError().text());
}

// SQLite's "database disk image is malformed".
bool damaged(const QSqlError& error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    // An extended SQLite code carries its primary code in the low byte: 267 & 0xff is 11, so it
    // counts as damage just as 11 does. A code that is not a number does not.
    return number && (code & 0xff) == 11;
}

StoredPlaylists::Status failedRead(StoredPlaylists& read, const QSqlError& error)
{
    read.error = error.text();
    return damaged(error) ? StoredPlaylists::Damaged : StoredPlaylists::Failed;
}

QString text(const QSqlQuery& query, int column)
{
    return leftChars(query.value(column).toString(), RowTextWidth);
}

// Expects a query prepared by prepareSelect. Rows are appended as they are read, so those before a
// failure remain in rows; the caller decides whether to keep them.
StoredPlaylists::Status readTable(QSqlQuery& query, QList<PlaylistEntry>& rows, StoredPlaylists& read)
{
    if (!query.exec())
        return failedRead(read, query.lastError());
    while (query.next()) {
        if (query.isNull(0)) {
            read.error = QStringLiteral("Feld Titel ist leer (Null)");
            return StoredPlaylists::Failed;
        }
        PlaylistEntry entry;
        entry.Titel = text(query, 0);
        // Remembered rather than returned at once, because the row is still appended, with its
        // title alone, before the read ends.
        const bool pathMissing = query.isNull(5);
        if (!pathMissing) {
            entry.Pfad = query.value(5).toString();
            // The targets stand in the order of columns 1 to 4. k is both column and sub item
            // number, so this array, ReadFields and the Sub constants must change together.
            QString* const subItems[] {&entry.Interpret, &entry.Zeit, &entry.Sortierschluessel, &entry.Cue};
            for (int k = SubInterpret; k <= SubCue; ++k)
                if (!query.isNull(k))
                    *subItems[k - SubInterpret] = text(query, k);
        }
        rows.append(std::move(entry));
        if (pathMissing) {
            read.error = QStringLiteral("Feld Pfad ist leer (Null)");
            return StoredPlaylists::Failed;
        }
    }
    // next() gives false at the end of the records and at an error alike; only the query's last
    // error tells them apart.
    if (query.lastError().isValid())
        return failedRead(read, query.lastError());
    return StoredPlaylists::Read;
}

} // namespace

QString WiedergabelisteNameAusPfad(const QString& path)
{
    // Without a separator both searches give -1, and the name then starts at 0, the whole path.
    const qsizetype separator = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QString fileName = path.mid(separator + 1);
    // The first ".wil" counts, wherever it stands: "Party.wil.bak" gives "Party", while
    // "Party.WIL" gives "Standard".
    const qsizetype extension = fileName.indexOf(QLatin1String(".wil"), 0, Qt::CaseSensitive);
    return extension < 0 ? QStringLiteral("Standard") : fileName.left(extension);
}

// Prepares the SELECT of each table without running it, so the test depends on the tables and
// fields and not on the records.
bool isPlaylistDatabase(const QString& path, QString* error)
{
    const auto connection = openPlaylistDatabase(path, error);
    if (!connection)
        return false;
    for (Table table : tablesOf(DatabaseKind::Playlists)) {
        QSqlQuery query(connection->database());
        if (!prepareSelect(query, table, error))
            return false;
    }
    return true;
}

StoredPlaylists readStoredPlaylists(const QString& path, bool list1, bool list2, RowLooks looks)
{
    StoredPlaylists read;
    // Declared before the queries so that it outlives them: locals are destroyed in reverse order.
    const auto connection = openPlaylistDatabase(path, &read.error);
    if (!connection) {
        read.status = StoredPlaylists::NoDatabase;
        return read;
    }
    const QSqlDatabase db = connection->database();
    const std::pair<bool, Table> wanted[] {{list1, Table::Player1}, {list2, Table::Player2}};
    // Every table asked for is there before any row is taken.
    std::vector<std::unique_ptr<QSqlQuery>> queries;
    for (const auto& [wants, table] : wanted) {
        // A table not asked for still takes its place as a null pointer, so that queries[n - 1]
        // belongs to rows[n].
        queries.push_back(wants ? std::make_unique<QSqlQuery>(db) : nullptr);
        if (wants && !prepareSelect(*queries.back(), table, &read.error)) {
            read.status = damaged(queries.back()->lastError()) ? StoredPlaylists::Damaged : StoredPlaylists::NoDatabase;
            return read;
        }
    }
    read.status = StoredPlaylists::Read;
    // A failure in Player1 ends the loop, and Player2 is then not read at all.
    for (int n = 1; n <= 2 && read.status == StoredPlaylists::Read; ++n)
        if (queries[n - 1])
            read.status = readTable(*queries[n - 1], read.rows[n], read);
    // Damage found in one table discards the rows of both, even if Player1 had been read to its
    // end.
    if (read.status == StoredPlaylists::Damaged) {
        read.rows[1].clear();
        read.rows[2].clear();
    }
    if (looks == RowLooks::RefuseUnplayable) {
        RowPathLooks files;
        for (int n = 1; n <= 2; ++n)
            read.rows[n].removeIf([&files](const PlaylistEntry& row) { return files.refused(row.Pfad); });
    }
    return read;
}

std::optional<StoredPlaylists> readStoredPlaylistsBeside(const QString& path, bool list1, bool list2, RowLooks looks)
{
    // The worker shares ownership of the result, so its target stays valid even if this function
    // has already returned after a wait cut short.
    auto read = std::make_shared<StoredPlaylists>();
    if (!waitBeside([read, path, list1, list2, looks] { *read = readStoredPlaylists(path, list1, list2, looks); }))
        return std::nullopt;
    return std::move(*read);
}

RowLooks rowLooksFor(const Config& settings, const QString& path)
{
    // The paths are compared as text: another spelling of the default path gets the looks of an
    // outside file.
    return path == defaultPlaylistDatabasePath(settings) ? RowLooks::None : RowLooks::RefuseUnplayable;
}

// The status does not hold back the rows: those read before a failure are appended too, and the
// return value alone tells that some are lacking.
bool appendStoredRows(StoredPlaylists read, const QString& path, Playlist* list1, Playlist* list2, QString* error)
{
    const bool complete = read.status == StoredPlaylists::Read;
    if (!complete && error)
        *error = read.status == StoredPlaylists::Damaged ? damagedPlaylistText(path) : read.error;
    if (list1)
        list1->appendRows(std::move(read.rows[1]));
    if (list2)
        list2->appendRows(std::move(read.rows[2]));
    return complete;
}

QString damagedPlaylistText(const QString& path)
{
    return QStringLiteral("Die Wiedergabeliste:\n%1\nist beschädigt und kann nicht gelesen werden.").arg(path);
}

bool readPlaylists(const QString& path, Playlist* list1, Playlist* list2, QString* error)
{
    // A null list converts to false here, so its table is neither read nor appended. The read runs
    // on the calling thread and without looks at the titles' files.
    return appendStoredRows(readStoredPlaylists(path, list1, list2), path, list1, list2, error);
}

bool writePlaylists(const QString& path, const Playlist* list1, const Playlist* list2, bool append,
                    QString* error)
{
    const auto connection = openPlaylistDatabase(path, error);
    return connection && writePlaylistTables(connection->database(), list1, list2, append, error);
}

bool writePlaylistTables(const QSqlDatabase& database, const Playlist* list1, const Playlist* list2, bool append,
                         QString* error)
{
    // A copy of the handle refers to the same connection; it is needed because transaction() is
    // not const.
    QSqlDatabase db = database;
    if (!db.transaction())
        return fail(error, sqlErrorText(db.lastError()));
    const auto writeTable = [&](Table table, const Playlist& list) {
        if (!append) {
            QSqlQuery query(db);
            // Runs inside the transaction, so a later failure brings the old records back.
            if (!query.exec(QStringLiteral("DELETE FROM %1").arg(tableName(table))))
                return fail(error, sqlErrorText(query.lastError()));
        }
        for (const PlaylistEntry& row : list.entries()) {
            // Leaving a row out is no failure: the write goes on and can still return true. A path
            // of exactly the field's width is kept.
            if (row.Pfad.size() > fieldWidth(table, Field::Pfad))
                continue;
            const std::pair<Field, const QString&> fields[] {
                {Field::Titel, row.Titel}, {Field::Interpret, row.Interpret}, {Field::Zeit, row.Zeit},
                {Field::Extra4, row.Sortierschluessel}, {Field::Extra1, row.Cue}, {Field::Pfad, row.Pfad}};
            FieldValues values;
            for (const auto& [field, text] : fields)
                values.set(field, leftChars(text, fieldWidth(table, field)));
            if (!insertRow(db, table, values, error))
                return false;
        }
        return true;
    };
    // A null list counts as written. If Player1 fails, Player2 is not touched.
    const bool written = (!list1 || writeTable(Table::Player1, *list1)) && (!list2 || writeTable(Table::Player2, *list2));
    if (written && db.commit())
        return true;
    // Only a failed commit still needs its reason here, taken before the rollback can replace the
    // last error; a failed table has reported its own.
    if (written)
        fail(error, sqlErrorText(db.lastError()));
    db.rollback();
    return false;
}

} // namespace sonavi
