#pragma once
// The one schema of the archive database (".mav", table Daten) and of the playlist databases (".mav"
// working copy and ".wil" files, tables Player1 and Player2) over SQLite, and the writes that every
// user of these tables goes through: values travel as bound parameters and field widths are checked
// here, since SQLite keeps no width of its own.

#include "archive/archivefields.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace sonavi {

class SqliteStatement;

enum class DatabaseKind { Archive, Playlists };

QList<Table> tablesOf(DatabaseKind kind);

// What a creation writes into the new tables before the file gets its name; false and the reason when it fails.
using DatabaseFill = std::function<bool(const QSqlDatabase& db, QString* error)>;
// Whether a creation may take the place of a file that stands at its path.
enum class Existing { Refuse, Replace };

// Creates a new database with the tables of kind at path, filled by fill. The file is made whole beside its
// target and put there in one rename: with Refuse that fails, like the original engine, when a file stands at
// path already; with Replace that file goes only when its successor is whole. The folder must exist. A failed
// creation leaves no file behind and the earlier file as it was.
bool createDatabaseFile(const QString& path, DatabaseKind kind, QString* error = nullptr, const DatabaseFill& fill = {},
                        Existing existing = Existing::Refuse);

// The archive's usual order (artist, then title, German rules) without a sort: the program keeps a sort
// key of each of the two fields (germanSortKey) in a column of its own, under a plain index, so that the
// first and last rows of the grid need no pass over every record, and programs without the program's
// collation can still check and write the file.
inline constexpr char ArchiveOrderIndexName[] = "DatenOrdnung";
// The sort-key column of Interpret and Titel in Daten; none for the other fields.
std::optional<QString> sortKeyColumn(Field field);
// Brings an archive to this form when it is opened: adds the key columns and the index where they are
// missing (an index over the collation, as archives had it before, is replaced) and fills the keys that
// records lack (added by another program). With keysLeft, the keys of more than FewKeylessRecords records
// are left to fillSortKeys, and keysLeft tells whether they were. False when the file cannot take it.
bool updateArchiveOrder(const QSqlDatabase& db, QString* error = nullptr, bool* keysLeft = nullptr);
inline constexpr int FewKeylessRecords = 2000;
// The statement that gives the records where holds (a condition on Daten) their sort keys. ByNumber: the
// records are found by their numbers alone, never through the order index, whose keyless records are all
// the records that lack keys (each step of a fill would pass them all).
enum class KeyFillWay { AnyIndex, ByNumber };
QString sortKeyFillStatement(const QString& where, KeyFillWay way = KeyFillWay::AnyIndex);

// Fills the sort keys that records lack in steps of record numbers, each step a transaction of its own: what
// is done stays done when stop ends the work (within the step under way), and the next fill goes on from
// there. progress gets the part done, in percent, whenever it grows.
enum class KeyFillEnd { Done, Stopped, Failed };
KeyFillEnd fillSortKeys(const QSqlDatabase& db, const std::atomic<bool>& stop, const std::function<void(int)>& progress,
                        QString* error = nullptr);
inline constexpr qint64 KeyFillStepRecords = 20000;

// Deletes the database file at path with the companion files SQLite may keep beside it.
bool removeDatabaseFiles(const QString& path);

// An SQLite connection of its own name with the archive's SQL functions registered; closed and
// removed when it goes out of scope. Opening never creates a missing file. A file in a folder that takes
// no files is opened read-only as a file that does not change: the write-ahead log's companion files
// could not be made beside it, and without them the file could not even be read.
class SqliteConnection {
public:
    enum class Journal { Default, WriteAhead };
    // Untrusted: a file from outside, opened with SQLite's defensive settings (distrustDatabase).
    enum class Trust { Own, Untrusted };
    explicit SqliteConnection(const QString& path, Journal journal = Journal::Default, Trust trust = Trust::Own);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool isOpen() const { return open_; }
    // Open for reading only (the file or its folder may not be written).
    bool isReadOnly() const { return readOnly_; }
    QSqlDatabase database() const;
    QString path() const { return path_; }
    QString errorText() const { return error_; }

private:
    QString name_;
    QString path_;
    QString error_;
    bool open_ = false;
    bool readOnly_ = false;
};

// The sort keys of a Daten row, made ahead of its insert (storedSortKey of Interpret and Titel as they
// are inserted); a key that is none is made by the insert itself.
struct RowSortKeys {
    std::optional<QByteArray> interpret;
    std::optional<QByteArray> titel;
};

// Appends a row to table from the set fields of values; the number given by the engine, or none.
std::optional<qint64> insertRow(const QSqlDatabase& db, Table table, const FieldValues& values, QString* error = nullptr);
// The same for a writer of many rows: the statement is prepared once for each set of fields in turn and
// the values go straight to SQLite. It must go before the connection.
class RowInserter {
public:
    RowInserter(const QSqlDatabase& db, Table table);
    ~RowInserter();
    RowInserter(const RowInserter&) = delete;
    RowInserter& operator=(const RowInserter&) = delete;

    std::optional<qint64> insert(const FieldValues& values, QString* error = nullptr, const RowSortKeys& keys = {});

private:
    QSqlDatabase db_;
    Table table_;
    std::uint32_t fields_ = 0; // the fields the statement sets, a bit for each in table order
    std::unique_ptr<SqliteStatement> statement_;
};

// Changes the set fields of values in the row numbered nr; false when it fails or no row has that number.
bool updateRow(const QSqlDatabase& db, Table table, qint64 nr, const FieldValues& values, QString* error = nullptr);
bool deleteRow(const QSqlDatabase& db, Table table, qint64 nr, QString* error = nullptr);

// The text of a field that does not fit, as the callers report it.
QString fieldTooLongText(Field field);

} // namespace sonavi
