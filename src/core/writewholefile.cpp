#include "core/writewholefile.h"

#include "core/writeerror.h"

#include "core/leftovernote.h"
#include "core/regularfile.h"
#include "core/workingfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#endif

namespace sonavi {

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // Unbuffered, so that a short write (a full disk, a size limit) shows in write's count: a buffered
    // QSaveFile commits what its final flush could not write.
    QSaveFile file(path);
    const auto fail = [&file, error] {
        if (error)
            *error = fileErrorText(file);
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    // A short write says nothing of why: the rest is tried until the system tells.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return fail();
        done += n;
    }
    return file.commit() || fail();
}

bool writeWholeFileThroughWorkingFile(const QString& path, const QByteArray& bytes, const QString& noteFolder,
                                      QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const auto failWith = [&fail](int code) { return fail(systemErrorText(code ? code : EIO)); };
    const QString target = fileBehindLinks(path);
    // A file this process may not change stays as it is, as with writeWholeFile.
    if (QFileInfo::exists(target) && !canWrite(target))
        return failWith(errno);
    LeftoverNote note(noteFolder);
    errno = 0;
    const QString part = createWorkingFile(target, note);
    if (part.isEmpty())
        return fail(createErrorText(errno ? errno : EIO, QFileInfo(target).absolutePath()));
    QFile file(part);
    QString why;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        why = fileErrorText(file);
    // A short write says nothing of why: the rest is tried until the system tells.
    for (qint64 done = 0; why.isEmpty() && done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            why = fileErrorText(file);
        done += std::max<qint64>(n, 0);
    }
#ifdef Q_OS_UNIX
    if (why.isEmpty() && ::fsync(file.handle()) != 0) // on the disk before it takes the old file's place
        why = systemErrorText(errno);
#endif
    file.close();
    if (why.isEmpty() && !replaceByWorkingFile(part, target))
        why = systemErrorText(errno ? errno : EIO);
    note.removeAll(); // the working file where it is still there, and the note
    return why.isEmpty() || fail(why);
}

bool copyWholeFile(const QString& source, const QString& target)
{
    // Only a regular file (a pipe would hold the copy), read up to the size it had at its open: a read that fails
    // or ends before it leaves the target as it was.
    const int in = core::openRegularFile(QFile::encodeName(source).constData());
    if (in < 0)
        return false;
    const struct Closed {
        int fd;
        ~Closed() { ::close(fd); }
    } closed {in};
    struct stat opened {};
    if (::fstat(in, &opened) != 0)
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (off_t at = 0;;) {
        const ssize_t n = core::readStorage(in, block.data(), size_t(block.size()), at);
        if (n == 0 && at >= opened.st_size)
            return out.commit();
        if (n <= 0 || out.write(block.constData(), n) != n) {
            out.cancelWriting();
            return false;
        }
        at += n;
    }
}

int writeAll(QFileDevice& file, const char* data, qint64 size)
{
    errno = 0;
    if (file.write(data, size) == size)
        return 0;
    return errno ? errno : EIO;
}

void startWritingToDisk(int fd, qint64 offset, qint64 length)
{
#ifdef Q_OS_LINUX
    if (fd >= 0 && length > 0)
        ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(fd) Q_UNUSED(offset) Q_UNUSED(length)
#endif
}

void waitUntilOnDisk(int fd, qint64 offset, qint64 length)
{
#ifdef Q_OS_LINUX
    if (fd >= 0 && length > 0)
        ::sync_file_range(fd, offset, length,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
#else
    Q_UNUSED(fd) Q_UNUSED(offset) Q_UNUSED(length)
#endif
}

bool canWrite(const QString& path)
{
#ifdef Q_OS_UNIX
    // The effective rights: a read-only mount, and a folder closed to this user.
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

} // namespace sonavi
