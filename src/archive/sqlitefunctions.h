#pragma once
// Comparison rules of the archive that SQLite lacks, as plain functions and as SQL functions:
// - sonavi_like(value, pattern): the Like of the original engine: "*" any run, "?" any one character,
//   "#" one digit, "[abc]", "[a-z]" and "[!abc]" character lists; letters compare without regard to
//   case (umlauts included). A NULL value matches nothing.
// - collation GERMAN: German sort order (umlauts sort with their base letters, "ß" as "ss", accents
//   decide only between otherwise equal words) that ignores letter case, so "=" under it is the
//   case-insensitive equality of the original engine.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <atomic>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

namespace sonavi {

inline constexpr char GermanCollationName[] = "GERMAN";
inline constexpr char LikeFunctionName[] = "sonavi_like";
// sonavi_sortkey(text): germanSortKey of the text as a blob; NULL for NULL.
inline constexpr char SortKeyFunctionName[] = "sonavi_sortkey";

bool likeMatch(QStringView value, QStringView pattern);
// Compares two UTF-8 texts; <0, 0, >0.
int germanCompare(std::string_view a, std::string_view b);
int germanCompare(const QString& a, const QString& b);
// Bytes that compare (bytewise, shorter first) as germanCompare compares the texts, so that a plain index
// sorts an archive as the collation does without the collation stored in the file.
QByteArray germanSortKey(std::string_view utf8);
QByteArray germanSortKey(const QString& text);
// The key sonavi_sortkey gives text once it is stored, made ahead of the insert (on another thread,
// perhaps); none for a text with surrogates, whose stored form SQLite makes itself.
std::optional<QByteArray> storedSortKey(const QString& text);

// Appends the letters of a UTF-8 text as the Like compares them (each one case-folded) to out, as UTF-8:
// a text holds a literal under the Like exactly when its folded bytes hold the literal's folded bytes.
void appendFolded(std::string_view utf8, std::string& out);

// A Like pattern that matches text and nothing else: every pattern character is put into a list of its own.
QString likeLiteral(const QString& text);

// The SQLite connection of db; nullptr when db is no open SQLite connection.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// Registers the function and the collation on the SQLite connection of db; false when db is no
// open SQLite connection.
bool registerArchiveFunctions(const QSqlDatabase& db);

// Whether db's connection may only read its main database (a read-only file, or opened so).
bool isReadOnlyConnection(const QSqlDatabase& db);

// While stop is set, every statement running on db ends at once with an error (SQLite's progress
// handler), so that a reader whose result is no longer wanted gives up its work; nullptr removes it.
bool setStopFlag(const QSqlDatabase& db, const std::atomic<bool>* stop);

// For a database file from outside (a file the user chose): SQLite's defensive mode, no trust in the
// schema (its views and triggers may use no function with side effects), views and triggers off, no
// attached databases. False when db is no open SQLite connection or a setting is refused.
bool distrustDatabase(const QSqlDatabase& db);

// Copies what the write-ahead log of the database file at path holds into the file, on a connection of
// its own that waits for no other (a passive checkpoint): for a thread other than the writer's. False
// when the file cannot be opened or the checkpoint fails.
bool checkpointApart(const QString& path);

// A connection of its own to a database file that tells whether another connection committed a change
// since it was last asked: PRAGMA data_version. Usable from any thread, by one at a time.
class DataVersionWatch {
public:
    explicit DataVersionWatch(const QString& path);
    ~DataVersionWatch();
    DataVersionWatch(const DataVersionWatch&) = delete;
    DataVersionWatch& operator=(const DataVersionWatch&) = delete;

    // None when the file cannot be read.
    std::optional<qint64> version();

private:
    sqlite3* connection_ = nullptr;
};

// A statement prepared once on db's SQLite connection and run many times with texts bound straight into
// SQLite: a writer of many rows skips the Qt SQL layer's work per value. It must go before the
// connection; it holds no lock between runs, so transactions around it commit as usual.
class SqliteStatement {
public:
    SqliteStatement(const QSqlDatabase& db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return statement_ != nullptr; }
    // Runs the statement with values bound to its parameters in order (a null text as an empty one, a
    // parameter left without value as NULL); the first column of each row it yields goes to numbers when
    // given. False: errorText says why.
    bool run(std::span<const QString> values, std::vector<qint64>* numbers = nullptr);
    // The same, handing each row the statement yields to row, which may read it with text and number;
    // blobs go to the parameters after the texts (none as NULL).
    bool run(std::span<const QString> values, const std::function<void(sqlite3_stmt*)>& row,
             std::span<const std::optional<QByteArray>> blobs = {});
    // A column of the row at hand: as UTF-8 ("" for NULL), valid until the next row; as a number.
    static std::string_view text(sqlite3_stmt* row, int column);
    static qint64 number(sqlite3_stmt* row, int column);
    // The number of the row the last insert on the connection added.
    qint64 lastInsertId() const;
    QString errorText() const;

private:
    sqlite3_stmt* statement_ = nullptr;
    QString error_;
    std::vector<char> utf8_; // the bound texts of the last run
};

} // namespace sonavi
