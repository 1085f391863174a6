/*
 * Creates, upgrades, opens and writes the SQLite files behind the archive and the playlists. A new
 * file is built under a working name and moved to its target once it is complete; an existing
 * archive goes through updateArchiveOrder, which may leave a long key fill to fillSortKeys. Both
 * ways rely on SQL functions that SqliteConnection registers, so the handles passed in must come
 * from such a connection. Row writes check the field widths first and, in Daten, set the sort keys
 * together with Interpret and Titel, so that texts and keys stay in step.
 */
#include "archive/archiveschema.h"

#include "archive/sqlitefunctions.h"
#include "core/leftovernote.h"
#include "core/workingfiles.h"
#include "core/writeerror.h"
#include "core/writewholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cerrno>

namespace sonavi {

namespace {

QString uniqueConnectionName()
{
    // Qt drops an existing connection when its name is added again, so names must differ across
    // threads too; hence the atomic counter.
    static std::atomic<int> counter {0};
    return QStringLiteral("sonavi-db-%1").arg(++counter);
}

QString createTableSql(Table table)
{
    // AUTOINCREMENT keeps the numbers of deleted rows from coming back: after the highest row, 7,
    // is deleted, the next one gets 8.
    QStringList columns {QStringLiteral("Nr INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (Field field : textFields())
        columns << QStringLiteral("%1 VARCHAR(%2)").arg(fieldName(field)).arg(fieldWidth(table, field));
    if (table == Table::Daten) {
        for (Field field : {Field::Interpret, Field::Titel})
            columns << *sortKeyColumn(field) + QStringLiteral(" BLOB");
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(tableName(table), columns.join(QStringLiteral(", ")));
}

bool exec(QSqlQuery& query, QString* error)
{
    if (query.exec())
        return true;
    if (error)
        *error = sqlErrorText(query.lastError());
    return false;
}

// The sort-key column that goes with field in table.
std::optional<QString> keyColumn(Table table, Field field)
{
    return table == Table::Daten ? sortKeyColumn(field) : std::nullopt;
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

bool createDatabaseFile(const QString& path, DatabaseKind kind, QString* error, const DatabaseFill& fill,
                        Existing existing)
{
    // Each early return goes through here, so a caller that passes an error pointer gets a reason
    // with every false.
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("Kein Dateiname"));
    if (existing == Existing::Refuse && QFileInfo::exists(path))
        return fail(QStringLiteral("Datei besteht bereits"));
    const QFileInfo info(path);
    if (!info.dir().exists())
        return fail(QStringLiteral("Ordner nicht gefunden"));

    // Build the database beside its target and move it there when it is complete; while it is built it is noted,
    // so that what a killed build leaves goes at the next start.
    const QString target = fileBehindLinks(path);
    LeftoverNote note(workingFilesNoteFolder());
    // Cleared first, so that a failure that sets no errno is reported as EIO and not under an
    // older code.
    errno = 0;
    const QString scratchPath = createWorkingFile(target, note);
    if (scratchPath.isEmpty())
        return fail(createErrorText(errno ? errno : EIO, info.absolutePath()));

    bool built = true;
    QString reason;
    {
        // The enclosing scope closes the connection before the file is moved. The handle db is
        // declared after the connection and so goes before it, as Qt wants when a connection is
        // removed.
        SqliteConnection connection(scratchPath);
        built = connection.isOpen();
        reason = connection.errorText();
        QSqlDatabase db = connection.database();
        // No journal: a build that does not finish is thrown away whole, and nothing of it but the noted file
        // lies beside its target.
        if (built)
            QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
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
            built = exec(query, &reason) && updateArchiveOrder(db, &reason);
        }
        // The filler runs last and finds the tables and, in an archive, the indexes and key
        // columns; its failure discards the whole file.
        if (built && fill)
            built = fill(db, &reason);
    }
    if (built) {
        errno = 0;
        const bool placed = existing == Existing::Replace ? replaceByWorkingFile(scratchPath, target)
                                                          : placeWorkingFile(scratchPath, target);
        // Kept at once, because the existence test below may change errno.
        const int placeError = errno;
        if (!placed) {
            built = false;
            // A file can have appeared at the target while the build ran, so with Refuse its
            // existence is tested again to give the fitting reason.
            reason = QFileInfo::exists(target) && existing == Existing::Refuse ? QStringLiteral("Datei besteht bereits")
                                                                                : systemErrorText(placeError);
        } else if (existing == Existing::Replace) {
            // What SQLite kept beside the earlier file belongs to it, not to its successor.
            for (const char* suffix : {"-wal", "-shm", "-journal"})
                QFile::remove(target + QLatin1String(suffix));
        }
    }
    note.removeAll(); // a working file that did not take its target's place, and the note
    return built || fail(germanErrorText(reason));
}

std::optional<QString> sortKeyColumn(Field field)
{
    if (field == Field::Interpret)
        return QStringLiteral("OrdnungInterpret");
    if (field == Field::Titel)
        return QStringLiteral("OrdnungTitel");
    return std::nullopt;
}

namespace {
// Records without keys: all of them in an archive of the earlier form, else those another program added.
// Such a record lacks both keys, so the index finds it by the first.
QString keylessCondition()
{
    // A record whose two texts are both NULL does not match, as it has nothing to make a key from.
    // One with only a title matches through the second arm, and stops matching once its title key
    // is set.
    return QStringLiteral("%1 IS NULL AND (Interpret IS NOT NULL OR (%2 IS NULL AND Titel IS NOT NULL))")
        .arg(*sortKeyColumn(Field::Interpret), *sortKeyColumn(Field::Titel));
}

} // namespace

QString sortKeyFillStatement(const QString& where, KeyFillWay way)
{
    // The condition goes in as SQL text and may hold "?" marks, which the caller then binds. NOT
    // INDEXED rules out the indexes but still lets SQLite look records up by Nr, its row id.
    return QStringLiteral("UPDATE Daten%5 SET %1 = %3(Interpret), %2 = %3(Titel) WHERE %4")
        .arg(*sortKeyColumn(Field::Interpret), *sortKeyColumn(Field::Titel), QLatin1String(SortKeyFunctionName), where,
             way == KeyFillWay::ByNumber ? QStringLiteral(" NOT INDEXED") : QString());
}

// Looks at the columns and the index first and changes only what differs. An archive already in
// form gets at most one UPDATE; otherwise columns, keys and index change in one transaction, so a
// failure leaves the earlier form in place.
bool updateArchiveOrder(const QSqlDatabase& db, QString* error, bool* keysLeft)
{
    const QString interpretKey = *sortKeyColumn(Field::Interpret);
    const QString titelKey = *sortKeyColumn(Field::Titel);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const auto run = [&query, error](const QString& statement) {
        query.prepare(statement);
        return exec(query, error);
    };
    // What is there: the key columns, and the order index as it was made.
    if (!run(QStringLiteral("PRAGMA table_info(Daten)")))
        return false;
    QStringList columns;
    while (query.next())
        columns << query.value(1).toString();
    if (!run(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = '%1'")
                 .arg(QLatin1String(ArchiveOrderIndexName))))
        return false;
    // Stays empty when there is no such index; the text also shows whether the index was made over
    // a collation.
    const QString indexSql = query.next() ? query.value(0).toString() : QString();
    // A SELECT still under way would block the schema changes below.
    query.finish();
    const bool haveColumns = columns.contains(interpretKey) && columns.contains(titelKey);

    bool fillNow = true;
    if (keysLeft) {
        // Without the columns every record lacks its keys.
        if (!run(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Daten WHERE %1 LIMIT %2)")
                     .arg(haveColumns ? keylessCondition() : QStringLiteral("1"))
                     .arg(FewKeylessRecords + 1))
            || !query.next())
            return false;
        // The inner SELECT stops at 2001 rows, enough to decide without counting them all: 2000
        // keyless records are filled now, 2001 are left for later.
        fillNow = query.value(0).toInt() <= FewKeylessRecords;
        query.finish();
        *keysLeft = !fillNow;
    }
    const QString fill = sortKeyFillStatement(keylessCondition());
    // An index whose SQL names a collation is of the earlier form and has to be made anew, even if
    // both columns exist.
    const bool upToDate = haveColumns && !indexSql.isEmpty()
                          && !indexSql.contains(QLatin1String("COLLATE"), Qt::CaseInsensitive);
    // No transaction is opened here, since a single UPDATE takes effect whole or not at all.
    if (upToDate)
        return !fillNow || run(fill);

    // A copy of the handle speaks to the same connection; it is needed because transaction() and
    // commit() are not const.
    QSqlDatabase work = db;
    if (!work.transaction()) {
        if (error)
            *error = work.lastError().text();
        return false;
    }
    bool ok = true;
    // Each column is tested by itself, so an archive that has just one of them gets the other.
    for (const QString& column : {interpretKey, titelKey}) {
        if (ok && !columns.contains(column))
            ok = run(QStringLiteral("ALTER TABLE Daten ADD COLUMN %1 BLOB").arg(column));
    }
    if (ok && !indexSql.isEmpty())
        ok = run(QStringLiteral("DROP INDEX %1").arg(QLatin1String(ArchiveOrderIndexName)));
    // The keys first, then the index in one sort.
    ok = ok && (!fillNow || run(fill))
         && run(QStringLiteral("CREATE INDEX %1 ON Daten (%2, %3)")
                    .arg(QLatin1String(ArchiveOrderIndexName), interpretKey, titelKey));
    if (ok && work.commit())
        return true;
    // With ok still set it was the commit that failed; a failed statement has already left its own
    // text in error.
    if (ok && error)
        *error = work.lastError().text();
    work.rollback();
    return false;
}

// Walks the range of record numbers, not the records, so gaps from deleted rows only make a step
// lighter. It opens its own transactions, so the caller must not have one open, and progress must
// be callable.
KeyFillEnd fillSortKeys(const QSqlDatabase& db, const std::atomic<bool>& stop, const std::function<void(int)>& progress,
                        QString* error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT MIN(Nr), MAX(Nr) FROM Daten")) || !query.next()) {
        if (error)
            *error = sqlErrorText(query.lastError());
        return KeyFillEnd::Failed;
    }
    const qint64 first = query.value(0).toLongLong();
    const qint64 last = query.value(1).toLongLong();
    // MIN and MAX are NULL in an empty table and would read as 0, so the loop needs this flag to
    // do nothing.
    const bool empty = query.value(0).isNull();
    query.finish();
    // One prepared statement serves all the steps; only the two bounds are bound anew.
    query.prepare(sortKeyFillStatement(keylessCondition() + QStringLiteral(" AND Nr BETWEEN ? AND ?"), KeyFillWay::ByNumber));
    QSqlDatabase work = db;
    int told = -1;
    // Numbers 1 to 45000 give the steps 1-20000, 20001-40000 and 40001-45000, reported as 44, 88
    // and 100 percent.
    for (qint64 from = first; !empty && from <= last; from += KeyFillStepRecords) {
        if (stop)
            return KeyFillEnd::Stopped;
        query.bindValue(0, from);
        query.bindValue(1, std::min(last, from + KeyFillStepRecords - 1));
        // Each step on its own: a stop or a failure keeps what the steps before it did.
        const bool ok = work.transaction() && query.exec() && work.commit();
        if (!ok) {
            // Taken before the rollback, which can replace the connection's last error.
            const QSqlError failure = query.lastError().isValid() ? query.lastError() : work.lastError();
            work.rollback();
            // A step that fails once stop is set counts as stopped and leaves error untouched.
            if (stop)
                return KeyFillEnd::Stopped;
            if (error)
                *error = sqlErrorText(failure);
            return KeyFillEnd::Failed;
        }
        const auto done = static_cast<int>((std::min(last, from + KeyFillStepRecords - 1) - first + 1) * 100
                                           / (last - first + 1));
        // Starting from -1 lets a first step that rounds down to 0 percent be reported; later
        // steps report only a higher whole number.
        if (done > told) {
            told = done;
            progress(done);
        }
    }
    return KeyFillEnd::Done;
}

bool removeDatabaseFiles(const QString& path)
{
    // Companions often do not exist, so their removal is not checked. The result rests on the main
    // file alone, and is false too when there was none.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    return QFile::remove(path) && !QFileInfo::exists(path);
}

SqliteConnection::SqliteConnection(const QString& path, Journal journal, Trust trust)
    : name_(uniqueConnectionName())
    , path_(path)
{
    // Added before any check can fail, so the destructor finds the name in every case.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    // SQLite would create a missing file on opening, so its absence is caught here.
    if (!QFileInfo(path).isFile()) {
        error_ = QStringLiteral("Datei nicht gefunden: %1").arg(path);
        return;
    }
    if (canWrite(QFileInfo(path).absolutePath())) {
        db.setDatabaseName(path);
    } else {
        // Full encoding keeps a "?" or "#" in a file name from being read as part of the URI:
        // "a?b.mav" is passed as "a%3Fb.mav".
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?immutable=1"));
    }
    if (!db.open()) {
        error_ = db.lastError().text();
        return;
    }
    readOnly_ = isReadOnlyConnection(db);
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
    // The answer is not looked at: if SQLite keeps another journal mode, the connection still
    // counts as open.
    if (journal == Journal::WriteAhead && !readOnly_) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    // Set last, so isOpen is true only when every step above went through; otherwise errorText
    // holds the reason.
    open_ = true;
}

SqliteConnection::~SqliteConnection()
{
    {
        // The inner scope drops this handle before removeDatabase, which expects none to be left;
        // copies taken from database() must be gone by then as well. The false keeps Qt from
        // opening the connection just to close it.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase SqliteConnection::database() const
{
    // With false, a connection that failed to open is not tried again behind the caller's back.
    return QSqlDatabase::database(name_, false);
}

// Prepares its statement anew on each call; for many rows, keep one RowInserter.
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

std::optional<qint64> RowInserter::insert(const FieldValues& values, QString* error, const RowSortKeys& keys)
{
    if (!fieldsFit(table_, values, error))
        return std::nullopt;
    // Bit i stands for the field at place i in textFields(), so values.text must have the same
    // order, and 32 bits limit the number of fields.
    std::uint32_t fields = 0;
    int texts = 0;
    for (int i = 0; i < TextFieldCount; ++i) {
        if (values.text[static_cast<size_t>(i)]) {
            fields |= 1u << i;
            ++texts;
        }
    }
    // Rows that set the same fields reuse the statement; a row with another set replaces it, so
    // rows of mixed shape cost a new prepare at each change.
    if (!statement_ || fields != fields_) {
        QStringList names;
        QStringList marks;
        int bound = 0;
        for (int i = 0; i < TextFieldCount; ++i) {
            if (fields & (1u << i)) {
                const Field field = textFields()[static_cast<size_t>(i)];
                // Numbered marks let one bound text serve twice, as the column's value and as the
                // source of its key.
                const QString mark = QStringLiteral("?%1").arg(++bound);
                names << fieldName(field);
                marks << mark;
                // With three texts set, the ready keys are ?4 for Interpret and ?5 for Titel,
                // whichever of the two fields is set. If ?4 is NULL, coalesce makes the key from
                // the text itself.
                if (const auto key = keyColumn(table_, field)) {
                    // The key made ahead follows the texts; without one the insert makes it.
                    const int made = texts + (field == Field::Interpret ? 1 : 2);
                    names << *key;
                    marks << QStringLiteral("coalesce(?%1, %2(%3))").arg(made).arg(QLatin1String(SortKeyFunctionName), mark);
                }
            }
        }
        // SQL has no INSERT with an empty column list, so a row without texts needs this form.
        const QString statement = names.isEmpty()
                                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableName(table_))
                                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(tableName(table_), names.join(u','), marks.join(u','));
        statement_.reset();
        statement_ = std::make_unique<SqliteStatement>(db_, statement);
        fields_ = fields;
    }
    // Packed without gaps in the order the marks were counted, so the n-th set text meets mark ?n.
    std::array<QString, TextFieldCount> bound;
    size_t count = 0;
    for (const auto& value : values.text) {
        if (value)
            bound[count++] = *value;
    }
    const std::array<std::optional<QByteArray>, 2> made {keys.interpret, keys.titel};
    if (!statement_->run(std::span<const QString>(bound.data(), count), std::function<void(sqlite3_stmt*)>(), made)) {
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
    // An UPDATE or DELETE that matches nothing is no SQL error, so the row count has to tell it;
    // Nr is the primary key, so more than one row cannot match.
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
    // Nothing to set would give a broken statement. True here does not say that the row exists, as
    // nr is not looked up.
    if (values.isEmpty())
        return true;
    QStringList sets;
    QStringList bound;
    for (Field field : textFields()) {
        const auto& value = values.get(field);
        if (!value)
            continue;
        sets << fieldName(field) + QStringLiteral(" = ?");
        // Qt binds a null QString as SQL NULL, so a value that is set but null is swapped for a
        // non-null text.
        bound << (value->isNull() ? QStringLiteral("") : *value);
        if (const auto key = keyColumn(table, field)) {
            sets << QStringLiteral("%1 = %2(?)").arg(*key, QLatin1String(SortKeyFunctionName));
            // These marks go by position, so the text is bound a second time for its key.
            bound << bound.last();
        }
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE Nr = ?").arg(tableName(table), sets.join(u',')));
    for (const QString& value : bound)
        query.addBindValue(value);
    // Bound last because its mark stands last in the statement.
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
