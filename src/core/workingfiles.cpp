#include "core/workingfiles.h"

#include "core/fileattributes.h"
#include "core/leftovernote.h"
#include "core/textcodec.h"
#include "core/windowthreadread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sonavi {

namespace {

const QString kMarker = QStringLiteral(".sonavi-");
constexpr int kPlaceholder = 6; // "XXXXXX" in a template
constexpr char kPlaceholderCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kMaxNameBytes = 255;

#ifdef Q_OS_UNIX
mode_t processUmask()
{
    // Read where the kernel tells it: setting the umask to read it back is not safe while other threads
    // create files.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask & 0777);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}
#endif

// target's name split at its last full stop: "X." keeps its "." apart from "X", so that their working files
// differ.
struct NameParts {
    QString base;
    QString suffix; // from the last full stop on, "" without one
};

NameParts nameParts(const QFileInfo& target)
{
    const QString name = target.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? NameParts {name, {}} : NameParts {name.left(dot), name.mid(dot)};
}

// The working file's name around its placeholder: "." + target's name without its extension + marker, then the
// extension. Where the whole would pass 255 bytes the name is cut; an extension that alone would pass them (no
// real one does) is cut too and leaves the name no room.
struct WorkingName {
    QString stem;
    QString suffix;
};

WorkingName workingName(const QFileInfo& target)
{
    const NameParts parts = nameParts(target);
    const int room = kMaxNameBytes - 1 - int(kMarker.size()) - kPlaceholder;
    const QString suffix = cutTextToBytes(parts.suffix, room);
    return {QLatin1Char('.') + cutTextToBytes(parts.base, room - int(suffix.toUtf8().size())) + kMarker, suffix};
}

// A name the file system gets as it is: a NUL would end it early, and half a surrogate pair has no UTF-8 form.
bool isWholeName(const QString& path) { return path.isValidUtf16() && !path.contains(QChar(u'\0')); }

// Whether a link stands at target that fileBehindLinks cannot follow (a loop, too many levels): it is refused with
// ELOOP, never replaced.
bool isLinkLeft(const QString& target)
{
    if (!QFileInfo(target).isSymLink() || fileBehindLinks(target) != target)
        return false;
    errno = ELOOP;
    return true;
}

bool isPlaceholderText(QStringView text)
{
    return text.size() == kPlaceholder && std::all_of(text.begin(), text.end(), [](QChar c) {
               return c.isDigit() || (c.unicode() < 128 && c.isLetter());
           });
}

} // namespace

bool giveTargetMode(const QString& file, const QString& target)
{
#ifdef Q_OS_UNIX
    const QByteArray targetName = QFile::encodeName(target);
    struct stat info {};
    if (::stat(targetName.constData(), &info) == 0)
        return giveFileAttributes(targetName, QFile::encodeName(file));
    // A folder with a default ACL gave the file its rights when it was made (createWorkingFile makes it for
    // everyone the folder lets in): a chmod would narrow the ACL's mask to the umask.
    if (hasDefaultAcl(QFile::encodeName(QFileInfo(target).absolutePath())))
        return true;
    return ::chmod(QFile::encodeName(file).constData(), 0666 & ~processUmask()) == 0;
#else
    Q_UNUSED(file);
    Q_UNUSED(target);
    return true;
#endif
}

QString workingFileTemplate(const QString& target)
{
    const QFileInfo info(target);
    const WorkingName parts = workingName(info);
    return info.absolutePath() + QLatin1Char('/') + parts.stem + QString(kPlaceholder, QLatin1Char('X')) +
           parts.suffix;
}

bool isWorkingFileName(const QString& name)
{
    // Any character, a line break too, up to the marker; the whole name, not a line of it.
    static const QRegularExpression working(QStringLiteral("\\A\\..*\\.sonavi-[A-Za-z0-9]{6}(\\.[^.]*)?\\z"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return working.match(name).hasMatch();
}

bool isWorkingFileOf(const QString& name, const QString& target)
{
    const WorkingName parts = workingName(QFileInfo(target));
    const QString& stem = parts.stem;
    const QString& suffix = parts.suffix;
    return name.size() == stem.size() + kPlaceholder + suffix.size() && name.startsWith(stem) &&
           name.endsWith(suffix) && isPlaceholderText(QStringView(name).mid(stem.size(), kPlaceholder));
}

QString fileBehindLinks(const QString& path)
{
    // Link by link, so that a link to a file not yet made leads to where it will be.
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

QString makeNewFile(const QString& before, const QString& after,
                    const std::function<bool(int, const QString&)>& prepare, int mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString placeholder(kPlaceholder, Qt::Uninitialized);
        for (QChar& c : placeholder) {
            const int pick = QRandomGenerator::global()->bounded(int(sizeof kPlaceholderCharacters - 1));
            c = QLatin1Char(kPlaceholderCharacters[pick]);
        }
        const QString path = before + placeholder + after;
        if (!isWholeName(path))
            return {};
#ifdef Q_OS_LINUX
        const QByteArray name = QFile::encodeName(path);
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        // Prepared without a name, then named in one step.
        if (const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode_t(mode)); fd >= 0) {
            const QByteArray open = "/proc/self/fd/" + QByteArray::number(fd);
            if (!prepare(fd, path)) {
                ::close(fd);
                return {};
            }
            const bool named =
                ::linkat(AT_FDCWD, open.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
            const int error = errno;
            ::close(fd);
            if (named) {
                noteProgramsOwnPath(path);
                return path;
            }
            if (error == EEXIST)
                continue;
            if (error != ENOENT) // without /proc: named first, as below
                return {};
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return {};
        }
#endif
#ifdef Q_OS_UNIX
        const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode_t(mode));
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return {};
        noteProgramsOwnPath(path);
        const bool prepared = prepare(fd, path);
        ::close(fd);
        if (prepared)
            return path;
        QFile::remove(path);
        return {};
#else
        Q_UNUSED(prepare);
        Q_UNUSED(mode);
        return {};
#endif
    }
    return {};
}

QString createWorkingFile(const QString& target, LeftoverNote& note)
{
    const QFileInfo info(target);
    const WorkingName parts = workingName(info);
    // For the owner alone while it replaces a file, whose rights it takes at the end; a new file gets what the
    // folder grants from the start (a default ACL's mask is not narrowed by the umask).
    const bool replaces = QFileInfo::exists(target);
    return makeNewFile(
        info.absolutePath() + QLatin1Char('/') + parts.stem, parts.suffix,
        [&note](int fd, const QString& path) {
            note.add(fd, path);
            return true;
        },
        replaces ? 0600 : 0666);
}

bool replaceByWorkingFile(const QString& working, const QString& target)
{
    if (!isWholeName(working) || !isWholeName(target) || isLinkLeft(target) || !giveTargetMode(working, target))
        return false;
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(working.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    return !error;
}

bool placeWorkingFile(const QString& working, const QString& target)
{
    if (!isWholeName(working) || !isWholeName(target) || isLinkLeft(target) || !giveTargetMode(working, target))
        return false;
    return renameWithoutReplacing(working, target);
}

bool renameWithoutReplacing(const QString& from, const QString& to)
{
#ifdef Q_OS_LINUX
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that rename: a hard link is refused where a file stands, as the rename is.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return false;
    // Nor with hard links (a FAT stick, some shares): a look, then the rename.
    struct stat standing {};
    if (::lstat(target.constData(), &standing) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.constData(), target.constData()) == 0;
#else
    if (QFileInfo::exists(to)) {
        errno = EEXIST;
        return false;
    }
    return QFile::rename(from, to);
#endif
}

} // namespace sonavi
