#include "archive/archiveschema.h"

#include "archive/sqlitefunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <atomic>

namespace sonavi {

namespace {

QString uniqueConnectionName()
{
    static std::atomic<int> counter {0};
    return QStringLiteral("sonavi-db-%1").arg(++counter);
}

QString createTableSql(Table table)
{
    QStringList columns {QStringLiteral("Nr INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (Field field : textFields())
        columns << QStringLiteral("%1 VARCHAR(%2)").arg(fieldName(field)).arg(fieldWidth(table, field));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(tableName(table), columns.join(QStringLiteral(", ")));
}

bool exec(QSqlQuery& query, QString* error)
{
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

bool fieldsFit(Table table, const FieldValues& values, QString* error)
{
    if (const auto field = overlongField(table, values)) {
        if (error)
            *error = fieldTooLongText(*field);
        return false;
    }
    return true;
}

} // namespace

QList<Table> tablesOf(DatabaseKind kind)
{
    if (kind == DatabaseKind::Archive)
        return {Table::Daten};
    return {Table::Player1, Table::Player2};
}

bool createDatabaseFile(const QString& path, DatabaseKind kind, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("Kein Dateiname"));
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("Datei besteht bereits"));
    const QFileInfo info(path);
    if (!info.dir().exists())
        return fail(QStringLiteral("Ordner nicht gefunden"));

    // Build the database beside its target and move it there when it is complete.
    QTemporaryFile scratch(info.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    scratch.setAutoRemove(false);
    if (!scratch.open())
        return fail(scratch.errorString());
    const QString scratchPath = scratch.fileName();
    scratch.close();

    bool built = true;
    QString reason;
    {
        SqliteConnection connection(scratchPath);
        built = connection.isOpen();
        reason = connection.errorText();
        QSqlDatabase db = connection.database();
        for (Table table : tablesOf(kind)) {
            if (!built)
                break;
            QSqlQuery query(db);
            query.prepare(createTableSql(table));
            built = exec(query, &reason);
        }
        if (built && kind == DatabaseKind::Archive) {
            // Records are found by their path (the import's duplicate test).
            QSqlQuery query(db);
            query.prepare(QStringLiteral("CREATE INDEX DatenPfad ON Daten (Pfad)"));
            built = exec(query, &reason) && addArchiveOrderIndex(db, &reason);
        }
    }
    if (built && !QFile::rename(scratchPath, path)) {
        built = false;
        reason = QStringLiteral("Datei besteht bereits");
    }
    if (!built) {
        removeDatabaseFiles(scratchPath);
        return fail(reason);
    }
    return true;
}

bool addArchiveOrderIndex(const QSqlDatabase& db, QString* error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON Daten (Interpret COLLATE %2, Titel COLLATE %2)")
                      .arg(QLatin1String(ArchiveOrderIndexName), QLatin1String(GermanCollationName)));
    return exec(query, error);
}

bool removeDatabaseFiles(const QString& path)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    return QFile::remove(path) && !QFileInfo::exists(path);
}

SqliteConnection::SqliteConnection(const QString& path, Journal journal, Trust trust)
    : name_(uniqueConnectionName())
    , path_(path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    if (!QFileInfo(path).isFile()) {
        error_ = QStringLiteral("Datei nicht gefunden: %1").arg(path);
        return;
    }
    db.setDatabaseName(path);
    if (!db.open()) {
        error_ = db.lastError().text();
        return;
    }
    if (trust == Trust::Untrusted && !distrustDatabase(db)) {
        error_ = QStringLiteral("Datenbank kann nicht sicher geöffnet werden");
        db.close();
        return;
    }
    if (!registerArchiveFunctions(db)) {
        error_ = QStringLiteral("SQL-Funktionen nicht verfügbar");
        db.close();
        return;
    }
    if (journal == Journal::WriteAhead) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    open_ = true;
}

SqliteConnection::~SqliteConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase SqliteConnection::database() const
{
    return QSqlDatabase::database(name_, false);
}

std::optional<qint64> insertRow(const QSqlDatabase& db, Table table, const FieldValues& values, QString* error)
{
    RowInserter inserter(db, table);
    return inserter.insert(values, error);
}

RowInserter::RowInserter(const QSqlDatabase& db, Table table)
    : db_(db)
    , table_(table)
{
}

RowInserter::~RowInserter() = default;

std::optional<qint64> RowInserter::insert(const FieldValues& values, QString* error)
{
    if (!fieldsFit(table_, values, error))
        return std::nullopt;
    std::uint32_t fields = 0;
    for (int i = 0; i < TextFieldCount; ++i) {
        if (values.text[static_cast<size_t>(i)])
            fields |= 1u << i;
    }
    if (!statement_ || fields != fields_) {
        QStringList names;
        QStringList marks;
        for (int i = 0; i < TextFieldCount; ++i) {
            if (fields & (1u << i)) {
                names << fieldName(textFields()[static_cast<size_t>(i)]);
                marks << QStringLiteral("?");
            }
        }
        const QString statement = names.isEmpty()
                                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableName(table_))
                                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(tableName(table_), names.join(u','), marks.join(u','));
        statement_.reset();
        statement_ = std::make_unique<SqliteStatement>(db_, statement);
        fields_ = fields;
    }
    std::array<QString, TextFieldCount> bound;
    size_t count = 0;
    for (const auto& value : values.text) {
        if (value)
            bound[count++] = *value;
    }
    if (!statement_->run(std::span<const QString>(bound.data(), count))) {
        if (error)
            *error = statement_->errorText();
        return std::nullopt;
    }
    return statement_->lastInsertId();
}

// Runs a statement that must touch exactly one record.
static bool execOnOneRecord(QSqlQuery& query, QString* error)
{
    if (!exec(query, error))
        return false;
    if (query.numRowsAffected() != 1) {
        if (error)
            *error = QStringLiteral("Datensatz nicht gefunden");
        return false;
    }
    return true;
}

bool updateRow(const QSqlDatabase& db, Table table, qint64 nr, const FieldValues& values, QString* error)
{
    if (!fieldsFit(table, values, error))
        return false;
    if (values.isEmpty())
        return true;
    QStringList sets;
    for (Field field : textFields()) {
        if (values.get(field))
            sets << fieldName(field) + QStringLiteral(" = ?");
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE Nr = ?").arg(tableName(table), sets.join(u',')));
    for (Field field : textFields()) {
        if (const auto& value = values.get(field))
            query.addBindValue(value->isNull() ? QStringLiteral("") : *value);
    }
    query.addBindValue(nr);
    return execOnOneRecord(query, error);
}

bool deleteRow(const QSqlDatabase& db, Table table, qint64 nr, QString* error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE Nr = ?").arg(tableName(table)));
    query.addBindValue(nr);
    return execOnOneRecord(query, error);
}

QString fieldTooLongText(Field field)
{
    return QStringLiteral("Der Wert ist zu lang für das Feld %1").arg(fieldName(field));
}

} // namespace sonavi
