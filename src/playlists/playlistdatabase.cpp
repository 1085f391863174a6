#include "playlists/playlistdatabase.h"

#include "archive/archiveschema.h"
#include "core/writeerror.h"
#include "playlists/Playlist.h"

#include <QSqlError>
#include <QSqlQuery>

namespace sonavi {

namespace {

// The fields read, in the order of the SELECT.
constexpr Field ReadFields[] {Field::Titel, Field::Interpret, Field::Zeit, Field::Extra4, Field::Extra1, Field::Pfad};

QString selectSql(Table table)
{
    QStringList names;
    for (Field field : ReadFields)
        names << fieldName(field);
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY Nr").arg(names.join(u','), tableName(table));
}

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
    query.setForwardOnly(true);
    if (query.prepare(selectSql(table)))
        return true;
    return fail(error, query.lastError().text());
}

bool readTable(const QSqlDatabase& db, Table table, Playlist& list, QString* error)
{
    QSqlQuery query(db);
    if (!prepareSelect(query, table, error))
        return false;
    if (!query.exec())
        return fail(error, query.lastError().text());
    while (query.next()) {
        if (query.isNull(0))
            return fail(error, QStringLiteral("Feld Titel ist leer (Null)"));
        PlaylistEntry entry;
        entry.Titel = query.value(0).toString();
        const int n = list.append(entry);
        if (query.isNull(5))
            return fail(error, QStringLiteral("Feld Pfad ist leer (Null)"));
        list.setPath(n, query.value(5).toString());
        for (int k = SubInterpret; k <= SubCue; ++k) {
            if (!query.isNull(k))
                list.setSubItem(n, k, query.value(k).toString());
        }
    }
    if (query.lastError().isValid())
        return fail(error, query.lastError().text());
    return true;
}

} // namespace

QString WiedergabelisteNameAusPfad(const QString& path)
{
    const qsizetype separator = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QString fileName = path.mid(separator + 1);
    const qsizetype extension = fileName.indexOf(QLatin1String(".wil"), 0, Qt::CaseSensitive);
    return extension < 0 ? QStringLiteral("Standard") : fileName.left(extension);
}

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

bool readPlaylists(const QString& path, Playlist* list1, Playlist* list2, QString* error)
{
    const auto connection = openPlaylistDatabase(path, error);
    if (!connection)
        return false;
    const QSqlDatabase db = connection->database();
    if (list1 && !readTable(db, Table::Player1, *list1, error))
        return false;
    if (list2 && !readTable(db, Table::Player2, *list2, error))
        return false;
    return true;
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
    QSqlDatabase db = database;
    if (!db.transaction())
        return fail(error, sqlErrorText(db.lastError()));
    const auto writeTable = [&](Table table, const Playlist& list) {
        if (!append) {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("DELETE FROM %1").arg(tableName(table))))
                return fail(error, sqlErrorText(query.lastError()));
        }
        for (const PlaylistEntry& row : list.entries()) {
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
    const bool written = (!list1 || writeTable(Table::Player1, *list1)) && (!list2 || writeTable(Table::Player2, *list2));
    if (written && db.commit())
        return true;
    if (written)
        fail(error, sqlErrorText(db.lastError()));
    db.rollback();
    return false;
}

} // namespace sonavi
