/*
 * Turns error codes and error messages from the system, Qt and SQLite into German sentences for
 * the user. Codes are looked up in one table; messages are searched for known wordings, the
 * system's first, then Qt's, then SQLite's. What no table knows passes through in its own words.
 * Two functions ask the file system itself, and one finds a cause by writing to the file again.
 */
#include "core/writeerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDevice>
#include <QSqlError>
#include <cerrno>
#include <cstring>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/statvfs.h>
#endif

namespace sonavi {

namespace {

// isDiskFullText() compares with this text, so the tables' words for a full disk must stay the
// same to the letter.
const QString DiskFull = QStringLiteral("Der Datenträger ist voll");

struct Cause {
    int code;
    const char* words;
};

// The causes a user can act on; every other one keeps the system's words.
constexpr Cause Causes[] {
    {ENOSPC, "Der Datenträger ist voll"},
    {EDQUOT, "Der Datenträger ist voll"},
    {EFBIG, "Die Datei wäre größer, als das Ziel erlaubt"},
    {EROFS, "Der Datenträger ist schreibgeschützt"},
    {EACCES, "Keine Schreibberechtigung"},
    {EPERM, "Keine Schreibberechtigung"},
    {ENOENT, "Datei oder Ordner nicht gefunden"},
    {EIO, "Ein- oder Ausgabefehler des Datenträgers"},
    {ENAMETOOLONG, "Der Dateiname ist zu lang"},
    {ELOOP, "Der symbolische Link führt im Kreis oder über zu viele Links"},
};

// Qt's own words for some of them (qt_error_string), which a program that installs Qt's translation sees in German.
struct QtText {
    int code;
    const char* english;
};
// Each code here needs its row in Causes, which supplies the German words.
constexpr QtText QtTexts[] {
    {ENOSPC, "No space left on device"},
    {EACCES, "Permission denied"},
    {ENOENT, "No such file or directory"},
};

// SQLite's own words (sqlite3_errstr) for the same causes.
constexpr std::pair<const char*, const char*> SqliteTexts[] {
    {"database or disk is full", "Der Datenträger ist voll"},
    {"disk I/O error", "Ein- oder Ausgabefehler des Datenträgers"},
    {"attempt to write a readonly database", "Die Datenbank ist schreibgeschützt"},
    {"unable to open database file", "Die Datenbankdatei kann nicht geöffnet werden"},
    {"database is locked", "Die Datenbank wird von einem anderen Programm benutzt"},
};

} // namespace

QString systemErrorText(int code)
{
    for (const Cause& cause : Causes) {
        if (cause.code == code)
            return QString::fromUtf8(cause.words);
    }
    return QString::fromLocal8Bit(std::strerror(code));
}

// ENOSPC also comes when the inodes run out while blocks are still free; the folder's file system
// tells the two apart.
QString createErrorText(int code, const QString& folder)
{
#ifdef Q_OS_UNIX
    struct statvfs info {};
    // A file system that counts no inodes (f_files 0) never runs out of them.
    if (code == ENOSPC && ::statvfs(QFile::encodeName(folder).constData(), &info) == 0 && info.f_files > 0 &&
        info.f_favail == 0)
        return QStringLiteral("Der Datenträger kann keine weiteren Dateien aufnehmen");
#else
    Q_UNUSED(folder);
#endif
    return systemErrorText(code);
}

QString diskFullAt(const QString& path)
{
#ifdef Q_OS_UNIX
    struct statvfs info {};
    // f_bavail counts the blocks open to ordinary users, so a reserve kept for root still reads as
    // full. A file system that reports no blocks at all is not taken for a full one.
    if (::statvfs(QFile::encodeName(path).constData(), &info) == 0 && info.f_blocks > 0 && info.f_bavail == 0)
        return DiskFull;
#else
    Q_UNUSED(path);
#endif
    return {};
}

QString germanErrorText(const QString& said)
{
    for (const Cause& cause : Causes) {
        // strerror() speaks the language of the current locale, as the message's source presumably
        // did in this process; searching within the text lets a path or prefix stand around it.
        if (said.contains(QString::fromLocal8Bit(std::strerror(cause.code)), Qt::CaseInsensitive))
            return QString::fromUtf8(cause.words);
    }
    for (const QtText& qt : QtTexts) {
        // translate() gives the installed translation or, without one, the English text itself, so
        // both are found.
        if (said.contains(QCoreApplication::translate("QIODevice", qt.english), Qt::CaseInsensitive))
            return systemErrorText(qt.code);
    }
    for (const auto& [english, words] : SqliteTexts) {
        if (said.contains(QLatin1String(english), Qt::CaseInsensitive))
            return QString::fromUtf8(words);
    }
    // A text already in German comes back unchanged, so translating twice does no harm.
    return said;
}

QString fileErrorText(const QFileDevice& file)
{
    return germanErrorText(file.errorString());
}

QString sqlErrorText(const QSqlError& error)
{
    // SQLITE_FULL, whatever the words around it.
    if (error.nativeErrorCode() == QLatin1String("13"))
        return DiskFull;
    return germanErrorText(error.text());
}

bool isDiskFullText(const QString& said)
{
    return germanErrorText(said) == DiskFull;
}

QString whyWriteStopped(const QString& path)
{
    QFile file(path);
    const QByteArray block(4096, '\0');
    // A write that stops short says nothing; the next one tells why.
    for (int i = 0; i < 2 && (i > 0 || file.open(QIODevice::Append | QIODevice::Unbuffered)); ++i) {
        // With 1000 bytes free the first write may take just those and count as a success; the
        // second then fails and leaves its reason in errorString(). Blocks that do get written
        // stay at the file's end, up to 8192 zero bytes.
        if (file.write(block) <= 0)
            return fileErrorText(file);
    }
    return QStringLiteral("Die Datei wurde nicht vollständig geschrieben");
}

} // namespace sonavi
