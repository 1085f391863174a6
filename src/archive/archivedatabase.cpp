#include "archive/archivedatabase.h"

#include "core/writeerror.h"

#include "archive/archivequery.h"
#include "archive/archiveschema.h"
#include "archive/sqlitefunctions.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <mutex>
#include <thread>

#include <algorithm>
#include <array>

namespace sonavi {

namespace {
const QString notOpenText = QStringLiteral("Musikarchiv nicht geöffnet");
// How much of the archive file its readers map; a larger file is read as usual past it.
constexpr qint64 MappedBytes = qint64(1) << 30;
// Page cache sizes (negative: in KiB) of the connection: SQLite's usual one, and the one of a batch of writes.
constexpr int UsualCacheKiB = -2000;
constexpr int BatchCacheKiB = -65536;
// SQLite's usual size of the log, in pages, at which a commit copies it into the file.
constexpr int UsualCheckpointPages = 1000;

// A batch touches pages all over the order index; with the usual cache, pages it changed are written out and
// read back before the commit.
void setBatchCache(const QSqlDatabase& db, bool batch)
{
    QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = %1").arg(batch ? BatchCacheKiB : UsualCacheKiB));
}

// The connection's settings for a batch of writes, or back to the usual ones.
void setBatchMode(const QSqlDatabase& db, bool batch)
{
    setBatchCache(db, batch);
    // A batch's commit leaves the log as it is: endBatch has it copied into the file apart.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(batch ? 0 : UsualCheckpointPages));
}

QString allColumns()
{
    QStringList names;
    for (Field field : allFields())
        names << fieldName(field);
    return names.join(u',');
}
} // namespace

// Copies the log of the archive file into the file on a thread of its own, once more for each request
// that comes while it copies, so that the last batch's pages are copied too.
class ArchiveDatabase::LogCopy {
public:
    explicit LogCopy(QString path)
        : path_(std::move(path))
    {
    }
    ~LogCopy()
    {
        if (thread_.joinable())
            thread_.join();
    }
    LogCopy(const LogCopy&) = delete;
    LogCopy& operator=(const LogCopy&) = delete;

    void request()
    {
        const std::lock_guard lock(mutex_);
        wanted_ = true;
        if (running_)
            return;
        running_ = true;
        if (thread_.joinable())
            thread_.join(); // it has ended its work already
        thread_ = std::thread([this] { run(); });
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        while (wanted_) {
            wanted_ = false;
            lock.unlock();
            checkpointApart(path_);
            lock.lock();
        }
        running_ = false;
    }

    const QString path_;
    std::mutex mutex_;
    bool wanted_ = false;
    bool running_ = false;
    std::thread thread_;
};

ArchiveDatabase::ArchiveDatabase() = default;
ArchiveDatabase::~ArchiveDatabase()
{
    close();
}

bool ArchiveDatabase::open(const QString& path)
{
    if (connection_ && !reader_ && connection_->isOpen()
        && QFileInfo(connection_->path()).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        return true;
    close();
    auto connection = std::make_unique<SqliteConnection>(path, SqliteConnection::Journal::WriteAhead);
    if (!connection->isOpen()) {
        error_ = connection->errorText();
        return false;
    }
    if (!connection->isReadOnly()) {
        // Archives of an earlier form get their sort keys, and records added by other programs the keys they
        // lack: a few now, many beside the window; a file that cannot take them still opens.
        bool keysLeft = false;
        updateArchiveOrder(connection->database(), nullptr, &keysLeft);
        keysMissing_ = keysLeft;
        // With the write-ahead log, a commit needs no flush to the disk to keep the file whole: an import's
        // commit every few hundred records would otherwise wait for the disk each time.
        QSqlQuery(connection->database()).exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
    // Not mapped: this connection reads single records here and there, and a page fault in a mapped file
    // reads far ahead of the page (as much as the disk's read-ahead, megabytes), which an archive not in
    // memory pays for every record.
    connection_ = std::move(connection);
    reader_ = false;
    setBusyTimeout(busyTimeoutMs_);
    error_.clear();
    return true;
}

bool ArchiveDatabase::openReader(const QString& path, const std::atomic<bool>* stop, Pages pages)
{
    close();
    // A plain connection: the order index is there already, and a reader must never write.
    auto connection = std::make_unique<SqliteConnection>(path);
    if (!connection->isOpen()) {
        error_ = connection->errorText();
        return false;
    }
    if (stop)
        setStopFlag(connection->database(), stop);
    // Mapped, the pages come straight from the system's cache instead of a copy per read; but a pass over
    // the table would keep the whole file in the program's memory (once for each reader at work), and
    // copied it reads as fast.
    if (pages == Pages::Mapped)
        QSqlQuery(connection->database()).exec(QStringLiteral("PRAGMA mmap_size = %1").arg(MappedBytes));
    connection_ = std::move(connection);
    reader_ = true;
    error_.clear();
    return true;
}

void ArchiveDatabase::close()
{
    keysMissing_ = false;
    logCopy_.reset();
    pathQuery_.reset();
    pathsQuery_.reset();
    appendQuery_.reset();
    // What the log holds goes into the file, also while another connection (another program's) keeps the log
    // beside it: the file alone holds every record. Passive: a reader that holds the log is not waited for.
    if (connection_ && connection_->isOpen() && !connection_->isReadOnly() && !reader_)
        QSqlQuery(connection_->database()).exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    connection_.reset();
}

bool ArchiveDatabase::isOpen() const
{
    return connection_ && connection_->isOpen();
}

bool ArchiveDatabase::isReadOnly() const
{
    return connection_ && connection_->isReadOnly();
}

void ArchiveDatabase::setBusyTimeout(int milliseconds)
{
    busyTimeoutMs_ = milliseconds;
    if (isOpen())
        QSqlQuery(connection_->database()).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
}

QString ArchiveDatabase::path() const
{
    return connection_ ? connection_->path() : QString();
}

std::optional<std::vector<qint64>> ArchiveDatabase::selectNumbers(const QString& statement,
                                                                 const QVariantList& values)
{
    if (!isOpen()) {
        error_ = notOpenText;
        return std::nullopt;
    }
    QSqlQuery sql(connection_->database());
    sql.setForwardOnly(true);
    sql.prepare(statement);
    return numbersOf(sql, values);
}

std::optional<std::vector<qint64>> ArchiveDatabase::numbersOf(QSqlQuery& sql, const QVariantList& values)
{
    for (const QVariant& value : values)
        sql.addBindValue(value);
    if (!sql.exec()) {
        error_ = sql.lastError().text();
        return std::nullopt;
    }
    std::vector<qint64> ids;
    while (sql.next())
        ids.push_back(sql.value(0).toLongLong());
    // A read that ended early (stopped, or a failing row) is no result, not a shorter one.
    if (sql.lastError().isValid()) {
        error_ = sql.lastError().text();
        return std::nullopt;
    }
    sql.finish();
    return ids;
}

std::optional<std::vector<qint64>> ArchiveDatabase::selectIds(const ArchiveQuery& query, bool reversed, int limit,
                                                              bool scan, int offset)
{
    return selectNumbers(query.selectSql(QStringLiteral("Nr"), reversed, limit, scan, offset), query.boundValues());
}

std::optional<int> ArchiveDatabase::countIds(const ArchiveQuery& query)
{
    const auto numbers = selectNumbers(query.countSql(), query.boundValues());
    if (!numbers || numbers->size() != 1)
        return std::nullopt;
    return static_cast<int>(numbers->front());
}

std::optional<std::vector<qint64>> ArchiveDatabase::selectIdsApart(const QString& path, const ArchiveQuery& query,
                                                                   QString* error, const std::atomic<bool>* stop,
                                                                   bool scan, int limit)
{
    ArchiveDatabase reader;
    auto ids = reader.openReader(path, stop) ? reader.selectIds(query, false, limit, scan) : std::nullopt;
    if (!ids && error)
        *error = reader.lastError();
    return ids;
}

bool ArchiveDatabase::readFieldsApart(const QString& path, const ArchiveQuery& query, std::span<const Field> fields,
                                      const std::function<void(int)>& started,
                                      const std::function<void(std::span<const QString>)>& row, QString* error)
{
    const SqliteConnection connection(path);
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!connection.isOpen())
        return fail(connection.errorText());
    QSqlQuery count(connection.database());
    count.prepare(query.countSql());
    for (const QVariant& value : query.boundValues())
        count.addBindValue(value);
    if (!count.exec() || !count.next())
        return fail(count.lastError().text());
    const int total = count.value(0).toInt();
    count.finish();
    QStringList names;
    for (Field field : fields)
        names << fieldName(field);
    QSqlQuery sql(connection.database());
    sql.setForwardOnly(true);
    // Every record is read: a scan and one sort beat a walk of the order index, which visits them one by one.
    sql.prepare(query.selectSql(names.join(u','), false, -1, true));
    for (const QVariant& value : query.boundValues())
        sql.addBindValue(value);
    if (!sql.exec())
        return fail(sql.lastError().text());
    started(total);
    std::vector<QString> values(fields.size());
    while (sql.next()) {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = sql.value(static_cast<int>(i)).toString();
        row(values);
    }
    if (sql.lastError().isValid())
        return fail(sql.lastError().text());
    return true;
}

std::optional<std::pair<qint64, qint64>> ArchiveDatabase::numberRange()
{
    QSqlQuery sql(isOpen() ? connection_->database() : QSqlDatabase());
    if (!isOpen() || !sql.exec(QStringLiteral("SELECT MIN(Nr), MAX(Nr) FROM Daten")) || !sql.next()) {
        error_ = isOpen() ? sql.lastError().text() : notOpenText;
        return std::nullopt;
    }
    if (sql.value(0).isNull())
        return std::nullopt;
    return std::pair(sql.value(0).toLongLong(), sql.value(1).toLongLong());
}

bool ArchiveDatabase::readTexts(std::span<const Field> fields, qint64 first, qint64 last,
                                const std::function<void(qint64, std::span<const std::string_view>)>& row)
{
    if (!isOpen()) {
        error_ = notOpenText;
        return false;
    }
    QStringList names {QStringLiteral("Nr")};
    for (Field field : fields)
        names << fieldName(field);
    // The raw texts straight from SQLite, without a copy for each.
    SqliteStatement sql(connection_->database(),
                        QStringLiteral("SELECT %1 FROM Daten WHERE Nr BETWEEN %2 AND %3 ORDER BY Nr")
                            .arg(names.join(u','))
                            .arg(first)
                            .arg(last));
    std::array<std::string_view, FieldCount> values;
    const size_t columns = std::min(fields.size(), values.size());
    const bool ok = sql.isValid() && sql.run({}, [&row, &values, columns](sqlite3_stmt* statement) {
        for (size_t i = 0; i < columns; ++i)
            values[i] = SqliteStatement::text(statement, static_cast<int>(i) + 1);
        row(SqliteStatement::number(statement, 0), std::span(values.data(), columns));
    });
    if (!ok)
        error_ = sql.errorText();
    return ok;
}

std::vector<ArchiveRecord> ArchiveDatabase::records(std::span<const qint64> ids)
{
    std::vector<ArchiveRecord> out(ids.size());
    if (!isOpen() || ids.empty())
        return out;
    QStringList marks;
    marks.reserve(static_cast<qsizetype>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery sql(connection_->database());
    sql.setForwardOnly(true);
    // The last column tells a record that lacks its sort keys.
    sql.prepare(QStringLiteral("SELECT %1, (%3 IS NULL AND Interpret IS NOT NULL) OR (%4 IS NULL AND Titel IS NOT NULL) "
                               "FROM Daten WHERE Nr IN (%2)")
                    .arg(allColumns(), marks.join(u','), *sortKeyColumn(Field::Interpret),
                         *sortKeyColumn(Field::Titel)));
    for (qint64 id : ids)
        sql.addBindValue(id);
    if (!sql.exec()) {
        error_ = sql.lastError().text();
        return out;
    }
    QHash<qint64, size_t> slot;
    for (size_t i = 0; i < ids.size(); ++i)
        slot.insert(ids[i], i);
    std::vector<qint64> keyless;
    while (sql.next()) {
        const qint64 id = sql.value(0).toLongLong();
        const auto it = slot.constFind(id);
        if (it == slot.constEnd())
            continue;
        if (sql.value(FieldCount).toInt() != 0)
            keyless.push_back(id);
        ArchiveRecord& record = out[*it];
        record.nr = id;
        for (int i = 0; i < TextFieldCount; ++i) {
            const QVariant value = sql.value(i + 1);
            record.text[static_cast<size_t>(i)] = value.isNull() ? QString() : value.toString();
        }
    }
    sql.finish();
    if (!keyless.empty())
        fillMissingKeys(keyless);
    return out;
}

void ArchiveDatabase::fillMissingKeys(const std::vector<qint64>& ids)
{
    // While the fill beside the window runs, each write here would wait for its step.
    if (isReadOnly() || reader_ || keysMissing_)
        return;
    QSqlQuery sql(connection_->database());
    sql.prepare(sortKeyFillStatement(QStringLiteral("Nr = ?")));
    // A record that cannot get its key now sorts first until a later read or opening gives it one.
    for (qint64 id : ids) {
        sql.addBindValue(id);
        sql.exec();
    }
}

std::optional<int> ArchiveDatabase::fillMissingSortKeys(const std::atomic<bool>& stop,
                                                        const std::function<void(int)>& progress)
{
    if (!isOpen() || reader_) {
        error_ = notOpenText;
        return std::nullopt;
    }
    const QSqlDatabase db = connection_->database();
    setStopFlag(db, &stop);
    // Each step moves keys all over the order index; its log is copied into the file as usual, step by step.
    setBatchCache(db, true);
    const KeyFillEnd end = fillSortKeys(db, stop, progress, &error_);
    setBatchCache(db, false);
    setStopFlag(db, nullptr);
    if (end != KeyFillEnd::Done)
        return std::nullopt;
    keysMissing_ = false;
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT count(*) FROM Daten")) || !count.next()) {
        error_ = count.lastError().text();
        return std::nullopt;
    }
    return count.value(0).toInt();
}

ArchiveRecord ArchiveDatabase::record(qint64 id)
{
    return records(std::span<const qint64>(&id, 1)).front();
}

std::optional<std::vector<qint64>> ArchiveDatabase::idsWithPath(const QString& path)
{
    if (!isOpen()) {
        error_ = notOpenText;
        return std::nullopt;
    }
    if (!pathQuery_)
        pathQuery_ = std::make_unique<SqliteStatement>(connection_->database(),
                                                       QStringLiteral("SELECT Nr FROM Daten WHERE Pfad = ? ORDER BY Nr"));
    std::vector<qint64> ids;
    if (!pathQuery_->run(std::span<const QString>(&path, 1), &ids)) {
        error_ = pathQuery_->errorText();
        return std::nullopt;
    }
    return ids;
}

std::optional<std::vector<bool>> ArchiveDatabase::pathsPresent(std::span<const QString> paths)
{
    if (!isOpen()) {
        error_ = notOpenText;
        return std::nullopt;
    }
    if (paths.size() > PathsAtOnce) {
        error_ = QStringLiteral("Zu viele Pfade für eine Abfrage");
        return std::nullopt;
    }
    if (!pathsQuery_) {
        // Each path is compared as idsWithPath compares it (Pfad = ?, under the column's own rules), so
        // the answer is the same; a shorter list leaves the last places NULL, which match nothing.
        QStringList places;
        for (size_t i = 0; i < PathsAtOnce; ++i)
            places << QStringLiteral("(%1, ?)").arg(i);
        pathsQuery_ = std::make_unique<SqliteStatement>(
            connection_->database(),
            QStringLiteral("WITH Gesucht(Stelle, Pfad) AS (VALUES %1) SELECT Stelle FROM Gesucht "
                           "WHERE EXISTS (SELECT 1 FROM Daten WHERE Daten.Pfad = Gesucht.Pfad)")
                .arg(places.join(u',')));
    }
    std::vector<qint64> found;
    if (!pathsQuery_->run(paths, &found)) {
        error_ = pathsQuery_->errorText();
        return std::nullopt;
    }
    std::vector<bool> present(paths.size(), false);
    for (const qint64 place : found) {
        if (place >= 0 && static_cast<size_t>(place) < present.size())
            present[static_cast<size_t>(place)] = true;
    }
    return present;
}

std::optional<qint64> ArchiveDatabase::append(const FieldValues& values, const RowSortKeys* keys)
{
    if (!isOpen()) {
        error_ = notOpenText;
        return std::nullopt;
    }
    if (!appendQuery_)
        appendQuery_ = std::make_unique<RowInserter>(connection_->database(), Table::Daten);
    static const RowSortKeys none;
    return appendQuery_->insert(values, &error_, keys ? *keys : none);
}

bool ArchiveDatabase::update(qint64 id, const FieldValues& values)
{
    if (!isOpen()) {
        error_ = notOpenText;
        return false;
    }
    return updateRow(connection_->database(), Table::Daten, id, values, &error_);
}

bool ArchiveDatabase::remove(qint64 id)
{
    if (!isOpen()) {
        error_ = notOpenText;
        return false;
    }
    return deleteRow(connection_->database(), Table::Daten, id, &error_);
}

bool ArchiveDatabase::removeAll(std::span<const qint64> ids)
{
    if (!isOpen()) {
        error_ = notOpenText;
        return false;
    }
    QSqlDatabase db = connection_->database();
    QSqlQuery sql(db);
    // The write lock is taken at the start: a lock of another program fails the run after one wait, not one
    // wait per record.
    if (!sql.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        error_ = sql.lastError().text();
        return false;
    }
    sql.prepare(QStringLiteral("DELETE FROM Daten WHERE Nr = ?"));
    for (qint64 id : ids) {
        sql.addBindValue(id);
        if (!sql.exec()) {
            error_ = sql.lastError().text();
            sql.finish();
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    sql.finish();
    if (QSqlQuery(db).exec(QStringLiteral("COMMIT")))
        return true;
    error_ = db.lastError().text();
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
}

bool ArchiveDatabase::clearField(const ArchiveQuery& query, Field field)
{
    if (!isOpen()) {
        error_ = notOpenText;
        return false;
    }
    QSqlDatabase db = connection_->database();
    if (!db.transaction()) {
        error_ = db.lastError().text();
        return false;
    }
    const QString where = query.whereSql();
    QSqlQuery sql(db);
    const auto key = sortKeyColumn(field);
    sql.prepare(QStringLiteral("UPDATE Daten SET %1 = ?%2%3")
                    .arg(fieldName(field),
                         key ? QStringLiteral(", %1 = %2('')").arg(*key, QLatin1String(SortKeyFunctionName))
                             : QString(),
                         where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    sql.addBindValue(QString());
    for (const QVariant& value : query.boundValues())
        sql.addBindValue(value);
    if (!sql.exec()) {
        error_ = sql.lastError().text();
        db.rollback();
        return false;
    }
    if (db.commit())
        return true;
    error_ = db.lastError().text();
    db.rollback();
    return false;
}

bool ArchiveDatabase::beginBatch()
{
    if (!isOpen())
        return false;
    QSqlDatabase db = connection_->database();
    setBatchMode(db, true);
    if (db.transaction())
        return true;
    setBatchMode(db, false);
    return false;
}

bool ArchiveDatabase::endBatch()
{
    if (!isOpen())
        return false;
    QSqlDatabase db = connection_->database();
    const bool committed = db.commit();
    if (!committed) {
        error_ = db.lastError().text();
        // A failed commit must not leave the batch open for the writes that follow.
        db.rollback();
    }
    setBatchMode(db, false);
    if (committed && !isReadOnly()) {
        if (!logCopy_)
            logCopy_ = std::make_unique<LogCopy>(connection_->path());
        logCopy_->request();
    }
    return committed;
}

QString ArchiveDatabase::lastError() const
{
    return germanErrorText(error_);
}

} // namespace sonavi
