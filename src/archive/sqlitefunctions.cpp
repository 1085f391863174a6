/*
 * Gives SQLite a wildcard match blind to case and a German text order, and drives the native
 * connection under a Qt database. Letters feeds both compareLetters and appendLetters, so the
 * collation and the sort key rest on the same two letter forms. Most of the native calls get their
 * connection from sqliteHandle and give up when it is null; checkpointApart and DataVersionWatch
 * open one of their own from a path. Functions and collation belong to one connection, so
 * registerArchiveFunctions has to run on it before its SQL names them.
 */
#include "archive/sqlitefunctions.h"

#include "core/writeerror.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <vector>

namespace sonavi {

namespace {

// ---- Characters -------------------------------------------------------------------------------

char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    // Reads one code point and moves p past it; p must stand before end. C3 A4 gives 0x03 from the
    // first byte, then (0x03 << 6) | 0x24 = 0xE4, the letter ä.
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        // A byte that cannot begin a character is used up alone, so callers that loop until end
        // always move on.
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks the sequence is not used up: E2 82 41 gives U+FFFD for the first
        // two bytes, and the next call still reads the "A".
        if (p == end || (*p & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

// One code point in, one out, so ß stays a single letter here; only the primary table spreads it
// to "ss". ASCII is settled without asking Qt.
char32_t caseFolded(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    return QChar::toCaseFolded(cp);
}

// The primary (base letter) form of the Latin characters: up to two letters each.
struct Primary {
    char32_t first;
    // 0 when the base form is a single letter.
    char32_t second;
};

// The tables cover U+0000 to U+024F. Letters from U+0250 on are only case folded, in both forms
// alike, so an accent on them counts as part of the base letter.
constexpr char32_t LatinTableSize = 0x250;

struct LatinTables {
    std::array<Primary, LatinTableSize> primary;
    std::array<char32_t, LatinTableSize> folded;
};

const LatinTables& latinTables()
{
    // Built on first use; C++ lets one thread fill a local static while others wait, and
    // afterwards it is only read.
    static const LatinTables tables = [] {
        LatinTables t {};
        for (char32_t cp = 0; cp < LatinTableSize; ++cp) {
            t.folded[cp] = caseFolded(cp);
            char32_t base = t.folded[cp];
            // Each step keeps the first character of a canonical decomposition and drops the mark.
            // U+01D6 (ü with macron) needs two steps: first ü, then u.
            for (int depth = 0; depth < 4; ++depth) {
                const QChar ch(static_cast<char16_t>(base));
                if (ch.decompositionTag() != QChar::Canonical)
                    break;
                base = caseFolded(ch.decomposition().at(0).unicode());
            }
            t.primary[cp] = {base, 0};
        }
        // Sets letters that the decomposition loop does not bring to the wanted base. This has to
        // follow that loop, which would otherwise overwrite the entries.
        const auto two = [&t](char32_t upper, char32_t lower, char32_t a, char32_t b) {
            t.primary[upper] = t.primary[lower] = {a, b};
        };
        two(0xDF, 0xDF, 's', 's');   // ß
        two(0xC6, 0xE6, 'a', 'e');   // Æ æ
        two(0x152, 0x153, 'o', 'e'); // Œ œ
        two(0xDE, 0xFE, 't', 'h');   // Þ þ
        two(0xD8, 0xF8, 'o', 0);     // Ø ø
        two(0x141, 0x142, 'l', 0);   // Ł ł
        two(0x110, 0x111, 'd', 0);   // Đ đ
        two(0x131, 0x131, 'i', 0);   // ı
        return t;
    }();
    return tables;
}

// Walks a UTF-8 text letter by letter in one of the two comparison forms.
class Letters {
public:
    // Keeps pointers into text, so the bytes must outlive the walk.
    Letters(std::string_view text, bool primary)
        : p_(reinterpret_cast<const unsigned char*>(text.data()))
        , end_(p_ + text.size())
        , primary_(primary)
        , tables_(latinTables())
    {
    }

    // The next letter, or -1 at the end.
    int64_t next()
    {
        // The second half of a letter pair is handed out before any further byte is read: ß gives
        // "s", then "s" from here, so "Straße" and "Strasse" have the same primary letters.
        if (pending_) {
            const char32_t c = pending_;
            pending_ = 0;
            return c;
        }
        if (p_ == end_)
            return -1;
        if (*p_ < 0x80) {
            const unsigned char c = *p_++;
            return (c >= 'A' && c <= 'Z') ? c + 32 : c;
        }
        const char32_t cp = nextCodePoint(p_, end_);
        if (cp >= LatinTableSize)
            return caseFolded(cp);
        if (!primary_)
            return tables_.folded[cp];
        const Primary& primary = tables_.primary[cp];
        pending_ = primary.second;
        return primary.first;
    }

private:
    const unsigned char* p_;
    const unsigned char* end_;
    bool primary_;
    const LatinTables& tables_;
    char32_t pending_ = 0;
};

// The end counts as -1, below every letter, so a text that is the beginning of another sorts
// before it. Two ends met together mean equality.
int compareLetters(std::string_view a, std::string_view b, bool primary)
{
    Letters la(a, primary);
    Letters lb(b, primary);
    for (;;) {
        const int64_t ca = la.next();
        const int64_t cb = lb.next();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca < 0)
            return 0;
    }
}

// A code point as UTF-8 at the end of out (a QByteArray or a std::string).
template <typename Bytes>
void appendUtf8(char32_t cp, Bytes& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The letters of one comparison form, each as its code + 1 in the byte layout of UTF-8: no byte is 0, and
// bytewise order is the order of the codes.
void appendLetters(std::string_view text, bool primary, QByteArray& out)
{
    // Adding 1 keeps the 0 byte free as the separator in germanSortKey: "a" (0x61) is written as
    // 0x62, and a code 0 as 0x01.
    Letters letters(text, primary);
    for (int64_t c = letters.next(); c >= 0; c = letters.next())
        appendUtf8(static_cast<char32_t>(c) + 1, out);
}

// ---- Like patterns ----------------------------------------------------------------------------

struct Token {
    enum Kind { Star, AnyOne, Digit, Literal, List } kind;
    char32_t letter = 0;                          // Literal
    bool negated = false;                         // List
    // Both ends of a range belong to it; a single character is a range from itself to itself.
    std::vector<std::pair<char32_t, char32_t>> ranges; // List
};

using Pattern = std::vector<Token>;

// Works on whole code points, so a character stored as a surrogate pair counts as one letter and a
// single "?" matches it.
std::u32string foldedLetters(QStringView text)
{
    std::u32string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (char32_t cp : text.toUcs4())
        out.push_back(caseFolded(cp));
    return out;
}

// Folds the pattern before reading it, so "[A-F]" becomes the range a to f and meets values folded
// the same way. "a[!0-9]*" compiles to the literal a, a negated list with the range 0 to 9, and a
// star.
Pattern compilePattern(QStringView patternText)
{
    const std::u32string p = foldedLetters(patternText);
    Pattern out;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == '*') {
            // Stars in a row match the same as one, so only the first is kept.
            if (out.empty() || out.back().kind != Token::Star)
                out.push_back({Token::Star});
        } else if (c == '?') {
            out.push_back({Token::AnyOne});
        } else if (c == '#') {
            out.push_back({Token::Digit});
        } else if (c == '[' && p.find(U']', i + 1) != std::u32string::npos) {
            // The first "]" ends the list. "[]" therefore is an empty list that matches no
            // character, and "[!]" one that matches any single character.
            const size_t close = p.find(U']', i + 1);
            Token list {Token::List};
            size_t j = i + 1;
            if (j < close && p[j] == '!') {
                list.negated = true;
                ++j;
            }
            while (j < close) {
                // A "-" makes a range only with a character on both sides inside the list:
                // "[a-c-]" holds the range a to c and then the "-" itself.
                if (j + 2 < close && p[j + 1] == '-') {
                    list.ranges.emplace_back(p[j], p[j + 2]);
                    j += 3;
                } else {
                    list.ranges.emplace_back(p[j], p[j]);
                    ++j;
                }
            }
            out.push_back(std::move(list));
            i = close;
        } else {
            // A "[" without its "]" stands for itself.
            out.push_back({Token::Literal, c});
        }
    }
    return out;
}

bool tokenMatches(const Token& token, char32_t c)
{
    switch (token.kind) {
    case Token::AnyOne:
        return true;
    case Token::Digit:
        return c >= '0' && c <= '9';
    case Token::Literal:
        return token.letter == c;
    case Token::List: {
        bool inList = false;
        for (const auto& [low, high] : token.ranges)
            inList = inList || (c >= low && c <= high);
        // A negated list turns the answer round, but it still takes up exactly one character.
        return inList != token.negated;
    }
    // matchPattern handles a star before it asks here, so this is never a match.
    case Token::Star:
        break;
    }
    return false;
}

// Walks both sides once and, on a mismatch, goes back only to the latest star and lets it swallow
// one more character. For "abab" against "*ab", the first "ab" uses up the pattern too early; the
// star then takes "a", then "ab", and the second "ab" fits. Going back to an earlier star could
// gain nothing, so no recursion is needed.
bool matchPattern(const std::u32string& value, const Pattern& pattern)
{
    size_t v = 0;
    size_t t = 0;
    size_t starToken = std::string::npos;
    size_t starValue = 0;
    while (v < value.size()) {
        if (t < pattern.size() && pattern[t].kind == Token::Star) {
            starToken = t++;
            starValue = v;
        } else if (t < pattern.size() && tokenMatches(pattern[t], value[v])) {
            ++t;
            ++v;
        } else if (starToken != std::string::npos) {
            t = starToken + 1;
            v = ++starValue;
        } else {
            return false;
        }
    }
    // Once the value is used up, only a star may still be open, since it can match nothing. An
    // empty value thus matches "*" and the empty pattern, but not "?".
    while (t < pattern.size() && pattern[t].kind == Token::Star)
        ++t;
    return t == pattern.size();
}

// ---- SQLite glue ------------------------------------------------------------------------------

std::string_view textOf(sqlite3_value* value)
{
    // The text is asked for before its length: sqlite3_value_text may convert the value to UTF-8,
    // and sqlite3_value_bytes then counts those bytes. NULL gives an empty view. The view points
    // into memory of SQLite and is good only while the value stays untouched.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return std::string_view(text ? text : "", static_cast<size_t>(sqlite3_value_bytes(value)));
}

void foldUtf8(std::string_view text, std::u32string& out)
{
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p != end)
        out.push_back(caseFolded(nextCodePoint(p, end)));
}

// The first argument is the value, the second the pattern. A NULL on either side gives NULL,
// neither match nor mismatch.
void likeFunction(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The pattern is compiled once per statement and kept with the bound value.
    const auto* kept = static_cast<const Pattern*>(sqlite3_get_auxdata(context, 1));
    Pattern compiled;
    if (!kept) {
        const std::string_view patternText = textOf(args[1]);
        compiled = compilePattern(QString::fromUtf8(patternText.data(), static_cast<qsizetype>(patternText.size())));
    }
    // The buffer keeps its memory from row to row, and each thread has its own, so connections
    // used on different threads do not share it.
    thread_local std::u32string value;
    foldUtf8(textOf(args[0]), value);
    sqlite3_result_int(context, matchPattern(value, kept ? *kept : compiled) ? 1 : 0);
    // Comes after the match, because compiled is moved away here and SQLite may drop the kept
    // pattern at once. From here on SQLite owns it and calls the deleter.
    if (!kept)
        sqlite3_set_auxdata(context, 1, new Pattern(std::move(compiled)),
                            [](void* p) { delete static_cast<Pattern*>(p); });
}

void sortKeyFunction(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray key = germanSortKey(textOf(args[0]));
    // A blob, since the key may hold a 0 byte and has to be compared byte by byte. SQLite must
    // copy it, as key ends with this call.
    sqlite3_result_blob(context, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

int germanCollation(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    // SQLite passes lengths in bytes and no closing 0, so the views are built from pointer and
    // length.
    return germanCompare(std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
                         std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

} // namespace

// Adds to out without clearing it. The result can be longer than the input: Ⱥ (U+023A, two bytes)
// folds to U+2C65 (three bytes), and one invalid byte becomes the three of U+FFFD.
void appendFolded(std::string_view utf8, std::string& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p != end) {
        // A run of plain ASCII is copied at once and lowered in place.
        const unsigned char* run = p;
        while (run != end && *run < 0x80)
            ++run;
        if (run != p) {
            const size_t at = out.size();
            out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(run - p));
            // The unsigned difference puts everything but A to Z at 26 or above: "Q" gives 16 and
            // is lowered, "@" gives 255 and "a" gives 32, and both stay.
            for (char* c = out.data() + at; c != out.data() + out.size(); ++c)
                *c = static_cast<char>(*c + ((static_cast<unsigned char>(*c - 'A') < 26) ? 32 : 0));
            p = run;
        } else {
            appendUtf8(caseFolded(nextCodePoint(p, end)), out);
        }
    }
}

// Uses the same folding and matcher as the SQL function, but compiles the pattern anew on every
// call.
bool likeMatch(QStringView value, QStringView pattern)
{
    return matchPattern(foldedLetters(value), compilePattern(pattern));
}

int germanCompare(std::string_view a, std::string_view b)
{
    // Sorting compares many equal texts (the titles of one artist): spare them the letter walk.
    if (a == b)
        return 0;
    // A common start of plain ASCII letters that differ at most in case decides nothing: skip it.
    size_t i = 0;
    const size_t common = std::min(a.size(), b.size());
    while (i < common) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80)
            break;
        const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
        const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
        // Up to here both texts had the same base letters, so the first differing ASCII letter
        // already settles the primary order.
        if (la != lb)
            return la < lb ? -1 : 1;
        ++i;
    }
    // Only whole ASCII characters were skipped, so neither rest begins in the middle of a UTF-8
    // sequence.
    a.remove_prefix(i);
    b.remove_prefix(i);
    // Accents count only between equal bases: "Müller" comes before "Mullet" because r precedes t,
    // yet after "Muller", where only ü against u is left. Case never decides, so "Abba" and "ABBA"
    // compare as 0.
    const int primary = compareLetters(a, b, true);
    return primary != 0 ? primary : compareLetters(a, b, false);
}

int germanCompare(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return germanCompare(std::string_view(ua.constData(), static_cast<size_t>(ua.size())),
                         std::string_view(ub.constData(), static_cast<size_t>(ub.size())));
}

QByteArray germanSortKey(std::string_view utf8)
{
    // The base letters first, then, after a 0 byte, the letters with their accents to decide between equal
    // bases. Base letters never stand above their accented forms, so a text whose accented form equals its
    // base form needs no second part: it sorts before the accented texts of the same base as it should.
    QByteArray key;
    key.reserve(static_cast<qsizetype>(utf8.size()) + 1);
    appendLetters(utf8, true, key);
    QByteArray accented;
    appendLetters(utf8, false, accented);
    // "Bar" has the key 63 62 73. "Bär" gets 63 62 73 00 63 C3 A5 73: after "Bar", being longer,
    // but before "Bara" (63 62 73 62), because 00 is below any letter byte. The order thus agrees
    // with germanCompare.
    if (accented != key) {
        key.append('\0');
        key.append(accented);
    }
    return key;
}

QByteArray germanSortKey(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return germanSortKey(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

// Gives no key for a text with any surrogate, whether half of a pair or alone.
// SqliteStatement::run binds such an absent blob as NULL.
std::optional<QByteArray> storedSortKey(const QString& text)
{
    const bool surrogates = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); });
    if (surrogates)
        return std::nullopt;
    return germanSortKey(text);
}

QString likeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Wraps a special character into a list of its own: "Was?" becomes "Was[?]" and "[live]"
        // becomes "[[]live]". A "]" outside a list already stands for itself, as do "!" and "-".
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[') {
            out += u'[';
            out += c;
            out += u']';
        } else {
            out += c;
        }
    }
    return out;
}

// The pointer is borrowed from the Qt driver: it must not be closed here and ends with that
// connection. A closed database or a driver of another kind gives nullptr.
sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The type name is checked before the cast below, which would otherwise read another driver's
    // handle as a sqlite3 pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

bool registerArchiveFunctions(const QSqlDatabase& db)
{
    sqlite3* connection = sqliteHandle(db);
    if (!connection)
        return false;
    // Marked deterministic, so SQLite may compute a call with constant arguments once instead of
    // for every row. All three registrations are tried even when one fails.
    const int like = sqlite3_create_function_v2(connection, LikeFunctionName, 2,
                                                SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction,
                                                nullptr, nullptr, nullptr);
    const int sortKey = sqlite3_create_function_v2(connection, SortKeyFunctionName, 1,
                                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sortKeyFunction,
                                                   nullptr, nullptr, nullptr);
    // An index built with this collation stays right only as long as germanCompare keeps its
    // order; after a change there, such an index has to be rebuilt.
    const int collation =
        sqlite3_create_collation_v2(connection, GermanCollationName, SQLITE_UTF8, nullptr, germanCollation, nullptr);
    return like == SQLITE_OK && sortKey == SQLITE_OK && collation == SQLITE_OK;
}

bool isReadOnlyConnection(const QSqlDatabase& db)
{
    sqlite3* connection = sqliteHandle(db);
    // False also stands for a connection without a handle, so it does not prove that writing is
    // possible.
    return connection && sqlite3_db_readonly(connection, "main") == 1;
}

// Makes running statements on this connection end with an interrupt error once the flag is true.
// The flag is not copied: it must live until setStopFlag is called with nullptr or the connection
// closes. A connection has one progress handler, so a new flag replaces the former.
bool setStopFlag(const QSqlDatabase& db, const std::atomic<bool>* stop)
{
    sqlite3* connection = sqliteHandle(db);
    if (!connection)
        return false;
    if (!stop) {
        sqlite3_progress_handler(connection, 0, nullptr, nullptr);
        return true;
    }
    // SQLite calls the handler about every 1000 steps of its virtual machine, and a result other
    // than 0 breaks the statement off. The const_cast only suits the void pointer of the
    // interface; the flag is just read.
    sqlite3_progress_handler(
        connection, 1000,
        [](void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load(std::memory_order_relaxed) ? 1 : 0; },
        const_cast<std::atomic<bool>*>(stop));
    return true;
}

bool distrustDatabase(const QSqlDatabase& db)
{
    sqlite3* connection = sqliteHandle(db);
    if (!connection)
        return false;
    const auto set = [connection](int option, int value) {
        int now = -1;
        // Reads the setting back, so a value that did not take hold counts as a failure.
        return sqlite3_db_config(connection, option, value, &now) == SQLITE_OK && now == value;
    };
    bool ok = set(SQLITE_DBCONFIG_DEFENSIVE, 1);
    // set stands before "&& ok" so that each setting is still tried after an earlier one failed.
    // With this one off, the schema of the file cannot call functions that are not marked
    // innocuous, which includes those of registerArchiveFunctions; ordinary statements still can.
    ok = set(SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0) && ok;
    ok = set(SQLITE_DBCONFIG_ENABLE_TRIGGER, 0) && ok;
    ok = set(SQLITE_DBCONFIG_ENABLE_VIEW, 0) && ok;
    // No further database can be attached. sqlite3_limit returns the former limit, not an error
    // code, so it has no part in ok.
    sqlite3_limit(connection, SQLITE_LIMIT_ATTACHED, 0);
    return ok;
}

// Opens without the create flag, so a missing file stays missing and gives false. A passive
// checkpoint waits for no reader or writer and may leave part of the log behind; true means the
// calls succeeded, not that the log is empty.
bool checkpointApart(const QString& path)
{
    sqlite3* connection = nullptr;
    bool done = sqlite3_open_v2(QFile::encodeName(path).constData(), &connection, SQLITE_OPEN_READWRITE, nullptr)
                == SQLITE_OK;
    // A new connection finds the log only once it has read the file's first page.
    done = done && sqlite3_exec(connection, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK
           && sqlite3_wal_checkpoint_v2(connection, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
    // A failed open can leave a handle as well, so it is closed in every case; closing nullptr
    // does nothing.
    sqlite3_close(connection);
    return done;
}

DataVersionWatch::DataVersionWatch(const QString& path)
{
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &connection_, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        sqlite3_close(connection_);
        // version() takes the null pointer as the sign that there is nothing to ask.
        connection_ = nullptr;
    }
}

DataVersionWatch::~DataVersionWatch()
{
    sqlite3_close(connection_);
}

// The number says something only beside an earlier one from the same object: it differs once
// another connection has committed a change to the file. No value means it could not be read.
std::optional<qint64> DataVersionWatch::version()
{
    sqlite3_stmt* statement = nullptr;
    if (!connection_ || sqlite3_prepare_v2(connection_, "PRAGMA data_version", -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    std::optional<qint64> version;
    if (sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

SqliteStatement::SqliteStatement(const QSqlDatabase& db, const QString& sql)
{
    sqlite3* connection = sqliteHandle(db);
    if (!connection) {
        error_ = QStringLiteral("Keine SQLite-Verbindung");
        return;
    }
    // Only the first statement of sql is prepared. The persistent flag tells SQLite that it will
    // be kept and run many times.
    if (sqlite3_prepare16_v3(connection, sql.utf16(), -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr)
        != SQLITE_OK) {
        error_ = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(connection)));
        sqlite3_finalize(statement_);
        // With no statement, run returns false at once and errorText keeps the reason found here.
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    // Has to happen before the database connection is closed, as the statement belongs to it.
    sqlite3_finalize(statement_);
}

namespace {
// text as UTF-8 at out; nullptr when it holds a surrogate (a pair, or one alone), which is left to SQLite.
char* encodeWithoutSurrogates(const QString& text, char* out)
{
    // Writes at most three bytes per UTF-16 unit, and out must have that room.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *out++ = static_cast<char>(u);
        } else if (u < 0x800) {
            *out++ = static_cast<char>(0xC0 | (u >> 6));
            *out++ = static_cast<char>(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u < 0xE000) {
            // Bytes already written are left behind; the caller has not moved its own pointer, so
            // the next text overwrites them.
            return nullptr;
        } else {
            *out++ = static_cast<char>(0xE0 | (u >> 12));
            *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}
} // namespace

bool SqliteStatement::run(std::span<const QString> values, std::vector<qint64>* numbers)
{
    if (!numbers)
        return run(values, std::function<void(sqlite3_stmt*)>());
    // Appends the first column of each row; what numbers held before stays.
    return run(values, [numbers](sqlite3_stmt* row) { numbers->push_back(number(row, 0)); });
}

std::string_view SqliteStatement::text(sqlite3_stmt* row, int column)
{
    // Text before length, as in textOf. The view lasts only until the statement steps on or is
    // reset, so a row function has to copy what it wants to keep.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return std::string_view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, column)));
}

qint64 SqliteStatement::number(sqlite3_stmt* row, int column)
{
    // A NULL column reads as 0.
    return sqlite3_column_int64(row, column);
}

bool SqliteStatement::run(std::span<const QString> values, const std::function<void(sqlite3_stmt*)>& row,
                          std::span<const std::optional<QByteArray>> blobs)
{
    if (!statement_)
        return false;
    // Texts go to SQLite as UTF-8, which an archive holds, so it stores them without a conversion (and an
    // allocation) of its own. A text with surrogates goes as UTF-16 and is converted by SQLite, as before.
    size_t room = 1;
    // Three bytes per UTF-16 unit is the worst case: "Bär" and "Abba" ask for 1 + 9 + 12 = 22. The
    // extra 1 keeps the buffer from being empty when all texts are.
    for (const QString& value : values)
        room += static_cast<size_t>(value.size()) * 3;
    // Grown before the first bind, because the bound texts point into this buffer and a later
    // resize could move it under them.
    if (utf8_.size() < room)
        utf8_.resize(room);
    char* out = utf8_.data();
    int rc = SQLITE_OK;
    const int parameters = sqlite3_bind_parameter_count(statement_);
    for (int i = 0; i < parameters && rc == SQLITE_OK; ++i) {
        // Parameters are filled in order: first the texts, then the blobs, and what is left
        // becomes NULL. With two values, one blob and four parameters, 1 and 2 are texts, 3 is the
        // blob and 4 is NULL.
        if (static_cast<size_t>(i) >= values.size()) {
            const size_t blob = static_cast<size_t>(i) - values.size();
            if (blob < blobs.size() && blobs[blob]) {
                // An empty blob too: its pointer is never null, so it binds as no bytes, not as NULL.
                const QByteArray& bytes = *blobs[blob];
                rc = sqlite3_bind_blob(statement_, i + 1, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_STATIC);
            } else {
                rc = sqlite3_bind_null(statement_, i + 1);
            }
            continue;
        }
        const QString& value = values[static_cast<size_t>(i)];
        // Neither pointer is ever null, so a null text binds as an empty one, not as NULL.
        if (char* end = encodeWithoutSurrogates(value, out)) {
            rc = sqlite3_bind_text(statement_, i + 1, out, static_cast<int>(end - out), SQLITE_STATIC);
            // The next text goes behind this one, which has to stay in place until the reset.
            out = end;
        } else {
            rc = sqlite3_bind_text16(statement_, i + 1, value.utf16(), static_cast<int>(value.size() * sizeof(char16_t)),
                                     SQLITE_STATIC);
        }
    }
    if (rc == SQLITE_OK) {
        // Steps to the end even without a row function, since a statement has done all its work
        // only at SQLITE_DONE.
        while ((rc = sqlite3_step(statement_)) == SQLITE_ROW) {
            if (row)
                row(statement_);
        }
    }
    const bool done = rc == SQLITE_DONE;
    // Read before the reset, while the connection still reports this failure; a failed bind ends
    // up here too.
    if (!done)
        error_ = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(sqlite3_db_handle(statement_))));
    // Reset at once: a statement left running would hold its read lock and keep a commit from ending.
    // The bound texts are not copied; every run binds all of them anew.
    sqlite3_reset(statement_);
    return done;
}

qint64 SqliteStatement::lastInsertId() const
{
    // The number belongs to the connection, not to this statement: a later insert by another
    // statement replaces it, so it has to be fetched right after run.
    return statement_ ? sqlite3_last_insert_rowid(sqlite3_db_handle(statement_)) : 0;
}

QString SqliteStatement::errorText() const
{
    // A successful run does not clear error_, so the text means something only after a failed
    // preparation or run.
    return germanErrorText(error_);
}

} // namespace sonavi
