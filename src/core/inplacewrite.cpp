/*
 * Overwrites a file's content without replacing the file, so that its inode and all its hard links
 * stay. writeInPlaceFrom has the note written first and only then lets copyIntoPlace touch the
 * target, which reserves room, copies, cuts to length and flushes, in that order.
 */
#include "core/inplacewrite.h"

#include "core/diskflush.h"
#include "core/leftovernote.h"
#include "core/regularfile.h"
#include "core/writewholefile.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sonavi {

bool hasSeveralNames(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    // A path that cannot be looked up counts as having one name.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1;
#else
    Q_UNUSED(path);
    return false;
#endif
}

int copyIntoPlace(int copy, const QString& target)
{
#ifdef Q_OS_UNIX
    struct stat source {};
    if (::fstat(copy, &source) != 0)
        return errno;
    // Not through a link put there since, nor into a pipe.
    const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (out < 0)
        return errno;
    const core::ClosedAtEnd closed(out);
    struct stat standing {};
    if (::fstat(out, &standing) != 0)
        return errno;
    if (!S_ISREG(standing.st_mode))
        return EINVAL;
    // The room first: where the disk has none, nothing of the file has changed yet.
    if (source.st_size > standing.st_size) {
        // The call returns its error instead of setting errno. The two codes let through are those
        // of a file system that cannot reserve room; the copy then goes ahead without it.
        const int taken = ::posix_fallocate(out, 0, source.st_size);
        if (taken != 0 && taken != EOPNOTSUPP && taken != EINVAL)
            return taken;
    }
    if (const int error = copyFileContent(copy, source.st_size, out))
        return error;
    // Cuts off the old tail: 6 new bytes over 10 old ones would otherwise leave the last 4
    // standing.
    if (::ftruncate(out, source.st_size) != 0)
        return errno;
    return flushToDisk(out);
#else
    Q_UNUSED(copy);
    Q_UNUSED(target);
    return ENOTSUP;
#endif
}

bool writeInPlaceFrom(int copy, const QString& copyPath, const QString& target, LeftoverNote& note)
{
    if (!note.addFinish(copy, copyPath, target)) {
        errno = EXDEV;
        return false;
    }
    const int error = copyIntoPlace(copy, target);
    errno = error;
    return error == 0;
}

} // namespace sonavi
