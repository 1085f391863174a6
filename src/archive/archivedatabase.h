#pragma once
// The archive backend: owns the one connection to the archive file (write-ahead log, so that the
// grid's reads never block a writer) and every SQL statement on Daten. Windows and other Parts use
// it through the view object Data1 (archiveview.h) or, for one-shot work, directly.

#include "archive/archivefields.h"

#include <QString>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class QSqlQuery;

namespace sonavi {

class ArchiveQuery;
class RowInserter;
struct RowSortKeys;
class SqliteConnection;
class SqliteStatement;

class ArchiveDatabase {
public:
    ArchiveDatabase();
    ~ArchiveDatabase();
    ArchiveDatabase(const ArchiveDatabase&) = delete;
    ArchiveDatabase& operator=(const ArchiveDatabase&) = delete;

    // Opens the archive file at path (a missing file is an error); an open connection to another
    // file is closed first, one to the same file is kept.
    bool open(const QString& path);
    // How a reader takes the file's pages: copied into a cache of its own that holds a few of them, or mapped,
    // where every page it touched stays in the program's memory while it is open (for a walk of the order
    // index, whose pages are few).
    enum class Pages { Copied, Mapped };
    // Opens the archive file at path for reads on the calling thread alone: a plain connection that never
    // writes (no sort keys filled in). Setting stop ends a running read early; it then fails.
    bool openReader(const QString& path, const std::atomic<bool>* stop = nullptr, Pages pages = Pages::Copied);
    void close();
    bool isOpen() const;
    // Open for reading only: the file or its folder may not be written, so every change fails.
    bool isReadOnly() const;
    QString path() const;
    // How long a write waits for another program's lock on the file before it fails (5 s at first).
    void setBusyTimeout(int milliseconds);
    // Whether many records of the file lacked their sort keys when it was opened (another program added
    // them): they are filled beside the window (fillSortKeys), and until then read records do not fill theirs.
    bool sortKeysMissing() const { return keysMissing_; }
    void setSortKeysFilled() { keysMissing_ = false; }
    // Fills them in steps on this connection (fillSortKeys), with progress in percent; setting stop ends it
    // within the step under way. The number of records once every key is there; none when stopped or failed.
    std::optional<int> fillMissingSortKeys(const std::atomic<bool>& stop, const std::function<void(int)>& progress);
    // Why the last operation failed, in the user's words.
    QString lastError() const;

    // The record numbers the query yields, in its order (from the last back when reversed, at most limit
    // of them after offset when limit is 0 or more); none when it cannot run. scan: see ArchiveQuery::selectSql.
    std::optional<std::vector<qint64>> selectIds(const ArchiveQuery& query, bool reversed = false, int limit = -1,
                                                 bool scan = false, int offset = 0);
    // The number of records the query yields; none when it cannot run.
    std::optional<int> countIds(const ArchiveQuery& query);
    // selectIds over a reader of its own (openReader) to the archive file at path: for a thread other
    // than the one that owns the archive. Setting stop ends the read early (none).
    static std::optional<std::vector<qint64>> selectIdsApart(const QString& path, const ArchiveQuery& query,
                                                              QString* error, const std::atomic<bool>* stop = nullptr,
                                                              bool scan = false, int limit = -1);
    // Reads fields of every record the query yields, in its order, over a connection of its own to the
    // archive file at path: started gets the number of records first, then row the values of each
    // (a missing value as empty text). False, with error telling why, when it cannot run.
    static bool readFieldsApart(const QString& path, const ArchiveQuery& query, std::span<const Field> fields,
                                const std::function<void(int)>& started,
                                const std::function<void(std::span<const QString>)>& row, QString* error);
    // The lowest and the highest record number; none for an empty archive or when they cannot be read.
    std::optional<std::pair<qint64, qint64>> numberRange();
    // Reads fields of the records numbered first to last as UTF-8 (NULL as empty), by their numbers: row
    // gets the number and the values of each. False when the read fails or is stopped.
    bool readTexts(std::span<const Field> fields, qint64 first, qint64 last,
                   const std::function<void(qint64, std::span<const std::string_view>)>& row);

    // The records with the given numbers, in the same order; a number without record gives an
    // invalid (empty) record.
    std::vector<ArchiveRecord> records(std::span<const qint64> ids);
    ArchiveRecord record(qint64 id);
    // The numbers of the records whose path is exactly path (letter case counts, as it does for files here).
    std::optional<std::vector<qint64>> idsWithPath(const QString& path);
    // For each of paths (at most PathsAtOnce), whether a record has exactly that path (the test of
    // idsWithPath), in one query; none when it cannot run.
    std::optional<std::vector<bool>> pathsPresent(std::span<const QString> paths);
    static constexpr size_t PathsAtOnce = 200;

    // Appends a record from the set fields; fields not set stay NULL. The number given, or none. Sort keys
    // made ahead spare the writer their work.
    std::optional<qint64> append(const FieldValues& values, const RowSortKeys* keys = nullptr);
    bool update(qint64 id, const FieldValues& values);
    bool remove(qint64 id);
    // Deletes the records with these numbers in one transaction: all of them, or none when one cannot go
    // (a lock of another program ends it at once; lastError says why). Numbers without a record are passed by.
    bool removeAll(std::span<const qint64> ids);
    // Empties field in every record the query yields, in one statement inside a transaction; all or
    // nothing (false, lastError says why).
    bool clearField(const ArchiveQuery& query, Field field);

    // Groups many writes (an import, a benchmark) into one transaction; a batch whose commit fails is
    // rolled back (endBatch false, lastError says why). The log the commit wrote is copied into the file
    // on a thread of its own, so that the next batch need not wait for it.
    bool beginBatch();
    bool endBatch();

private:
    std::optional<std::vector<qint64>> selectNumbers(const QString& statement, const QVariantList& values);
    // Runs a prepared query with values bound and reads the numbers of its first column.
    std::optional<std::vector<qint64>> numbersOf(QSqlQuery& sql, const QVariantList& values);

    // Gives the records among these that lack a sort key (added by another program) their keys.
    void fillMissingKeys(const std::vector<qint64>& ids);

    std::unique_ptr<SqliteConnection> connection_;
    bool reader_ = false;
    bool keysMissing_ = false;
    int busyTimeoutMs_ = 5000;
    // Statements an import runs for every file, prepared once per connection (they go before it).
    std::unique_ptr<SqliteStatement> pathQuery_;
    std::unique_ptr<SqliteStatement> pathsQuery_;
    std::unique_ptr<RowInserter> appendQuery_;
    class LogCopy;
    std::unique_ptr<LogCopy> logCopy_; // copies the log into the file after each batch
    QString error_;
};

} // namespace sonavi
