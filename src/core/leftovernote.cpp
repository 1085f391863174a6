#include "core/leftovernote.h"

#include "core/diskflush.h"
#include "core/inplacewrite.h"
#include "core/workingfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace sonavi {

namespace {

const QString kNotePrefix = QStringLiteral(".sonavi-leftovers-");
// A note's first line, written with the note: a file of a note's name that does not begin with it is not one.
constexpr char kNoteHeader[] = "sonavi leftovers 1\n";
constexpr qint64 kMaxNoteBytes = 1 << 16;

// The identity of the regular file at path from the folder open as dir (of dir itself with AT_EMPTY_PATH).
std::optional<FileIdentity> identityAt(int dir, const char* path, int flags)
{
#ifdef Q_OS_LINUX
    struct statx info {};
    if (::statx(dir, path, flags, STATX_TYPE | STATX_INO | STATX_BTIME, &info) != 0 || !S_ISREG(info.stx_mode))
        return std::nullopt;
    const qint64 born = (info.stx_mask & STATX_BTIME)
                            ? qint64(info.stx_btime.tv_sec) * 1000000000 + qint64(info.stx_btime.tv_nsec)
                            : 0;
    return FileIdentity {quint64(::makedev(info.stx_dev_major, info.stx_dev_minor)), quint64(info.stx_ino), born};
#else
    Q_UNUSED(dir);
    Q_UNUSED(path);
    Q_UNUSED(flags);
    return std::nullopt;
#endif
}

std::optional<FileIdentity> regularFileIdentity(const QString& path)
{
    return identityAt(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW);
}

bool writeNoteBytes(int fd, const QByteArray& bytes)
{
#ifdef Q_OS_UNIX
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
    }
    return true;
#else
    Q_UNUSED(fd);
    Q_UNUSED(bytes);
    return false;
#endif
}

// Removes path when it is still the regular file noted.
void removeIfSame(const QString& path, const FileIdentity& noted)
{
    if (regularFileIdentity(path) == noted)
        QFile::remove(path);
}

// "<device> <inode> <made> <path, percent-encoded>" a line, and " <target, percent-encoded>" for a copy that goes
// into target in place: a path may hold any character but "/" and NUL.
QByteArray noteLine(const NotedFile& file)
{
    QByteArray line = QByteArray::number(file.id.device) + ' ' + QByteArray::number(file.id.inode) + ' ' +
                      QByteArray::number(file.id.born) + ' ' + QFile::encodeName(file.path).toPercentEncoding("/");
    if (!file.finishInto.isEmpty())
        line += ' ' + QFile::encodeName(file.finishInto).toPercentEncoding("/");
    return line + '\n';
}

// Finishes the writes in place that files names, then removes each noted file that is still the one noted.
void finishAndRemove(const std::vector<NotedFile>& files)
{
    for (const NotedFile& file : files) {
        if (file.finishInto.isEmpty() || regularFileIdentity(file.path) != file.id)
            continue;
        const int copy = ::open(QFile::encodeName(file.path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (copy < 0)
            continue;
        copyIntoPlace(copy, file.finishInto);
        ::close(copy);
    }
    for (const NotedFile& file : files)
        removeIfSame(file.path, file.id);
}

// The files a note names; none when it is no note: without the first line, or with a whole line that is not a
// note's. A line that has no end yet is one a kill cut short, and is passed over.
std::optional<std::vector<NotedFile>> readNote(const QByteArray& note)
{
    if (!note.startsWith(kNoteHeader))
        return std::nullopt;
    std::vector<NotedFile> files;
    QList<QByteArray> lines = note.sliced(qsizetype(sizeof kNoteHeader - 1)).split('\n');
    lines.removeLast(); // after the last end of a line: empty, or cut short
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        bool deviceOk = false;
        bool inodeOk = false;
        bool bornOk = false;
        const FileIdentity id {fields.value(0).toULongLong(&deviceOk), fields.value(1).toULongLong(&inodeOk),
                               fields.value(2).toLongLong(&bornOk)};
        if ((fields.size() != 4 && fields.size() != 5) || !deviceOk || !inodeOk || !bornOk || fields[3].isEmpty() ||
            (fields.size() == 5 && fields[4].isEmpty()))
            return std::nullopt;
        files.push_back({id, QFile::decodeName(QByteArray::fromPercentEncoding(fields[3])),
                         fields.size() == 5 ? QFile::decodeName(QByteArray::fromPercentEncoding(fields[4])) : QString()});
    }
    return files;
}

std::mutex noteFolderMutex;
QString noteFolder; // guarded by noteFolderMutex

} // namespace

void setWorkingFilesNoteFolder(const QString& folder)
{
    const std::lock_guard lock(noteFolderMutex);
    noteFolder = folder;
}

QString workingFilesNoteFolder()
{
    const std::lock_guard lock(noteFolderMutex);
    return noteFolder;
}

std::optional<FileIdentity> openFileIdentity(int fd) { return identityAt(fd, "", AT_EMPTY_PATH); }

bool processGone(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#else
    Q_UNUSED(pid);
    return false;
#endif
}

LeftoverNote::LeftoverNote(QString folder) : folder_(std::move(folder)) {}

bool LeftoverNote::add(const QString& path) { return add(regularFileIdentity(path), path); }

bool LeftoverNote::add(int fd, const QString& path) { return add(openFileIdentity(fd), path); }

bool LeftoverNote::addFinish(int fd, const QString& path, const QString& target)
{
    return add(openFileIdentity(fd), path, target);
}

bool LeftoverNote::add(std::optional<FileIdentity> id, const QString& path, const QString& finishInto)
{
    if (!id)
        return false;
    const std::lock_guard lock(mutex_);
    entries_.push_back({*id, path, finishInto});
    const bool written = write(!finishInto.isEmpty());
    return finishInto.isEmpty() || written;
}

bool LeftoverNote::write(bool toDisk)
{
    if (folder_.isEmpty())
        return false; // noted in memory alone
    if (file_.isEmpty()) {
        QByteArray note = kNoteHeader;
        for (const NotedFile& e : entries_)
            note += noteLine(e);
        // Whole or not at all: a note cut short before its first line would stay as a file of the user's.
        file_ = makeNewFile(folder_ + QLatin1Char('/') + kNotePrefix +
                                QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-'),
                            {}, [&note, toDisk](int fd, const QString&) {
                                return writeNoteBytes(fd, note) && (!toDisk || flushToDisk(fd) == 0);
                            });
        return !file_.isEmpty();
    }
    // Only added to, a kill part way leaves a line that is not whole, which is passed over; synced only where a
    // write in place waits for it.
    QFile file(file_);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && writeNoteBytes(file.handle(), noteLine(entries_.back())) &&
           (!toDisk || flushToDisk(file.handle()) == 0);
}

void LeftoverNote::removeAll()
{
    const std::lock_guard lock(mutex_);
    for (const NotedFile& e : entries_)
        removeIfSame(e.path, e.id);
    entries_.clear();
    if (!file_.isEmpty())
        QFile::remove(file_);
    file_.clear();
}

void removeLeftoversOfGoneRuns(const QString& folder)
{
    static const QRegularExpression noteName(QStringLiteral("\\A\\.sonavi-leftovers-([0-9]{1,10})-[A-Za-z0-9]{6}\\z"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = noteName.match(name);
        const QFileInfo info(dir.filePath(name));
        // Only a regular file is opened: a pipe of that name would hold the start.
        if (!match.hasMatch() || !info.isFile() || info.isSymLink() || !processGone(match.captured(1).toLongLong()))
            continue;
        const QString path = info.filePath();
        QFile note(path);
        if (!note.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = note.read(kMaxNoteBytes + 1);
        note.close();
        const std::optional<std::vector<NotedFile>> files =
            bytes.size() <= kMaxNoteBytes ? readNote(bytes) : std::nullopt;
        if (!files)
            continue; // a file of the user's
        finishAndRemove(*files);
        QFile::remove(path);
    }
}

} // namespace sonavi
