#include "core/writewholefile.h"

#include "core/diskflush.h"
#include "core/inplacewrite.h"
#include "core/leftovernote.h"
#include "core/regularfile.h"
#include "core/workingfiles.h"
#include "core/writeerror.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

namespace sonavi {

namespace {

// Fills the open working file: 0, or the system's error code.
using Fill = std::function<int(int fd)>;

int writeBytes(int fd, const char* data, qint64 size, qint64 at = 0)
{
    // A short write says nothing of why: the rest is tried until the system tells.
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

// The rename itself reaches the disk with the folder.
void flushFolder(const QString& file)
{
    const int folder =
        ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        flushToDisk(folder);
        ::close(folder);
    }
}

} // namespace

// The one whole-file writer: the content goes into a noted working file beside the file a link at path leads to, to
// the disk, and then in the file's place, with everything the file had (fileattributes.h). A file with several
// names is written in place from that copy instead (inplacewrite.h), so that each name sees the new content.
WholeFileWrite::WholeFileWrite(const QString& path, const QString& noteFolder)
    : note_(std::make_unique<LeftoverNote>(noteFolder))
{
    target_ = fileBehindLinks(path);
    if (QFileInfo(target_).isSymLink()) { // a loop, or too many levels
        why_ = systemErrorText(ELOOP);
        return;
    }
    struct stat standing {};
    exists_ = ::stat(QFile::encodeName(target_).constData(), &standing) == 0;
    if (exists_ && !S_ISREG(standing.st_mode)) {
        why_ = systemErrorText(S_ISDIR(standing.st_mode) ? EISDIR : EINVAL);
        return;
    }
    // A file this process may not change stays as it is.
    if (exists_ && !canWrite(target_)) {
        why_ = systemErrorText(errno ? errno : EACCES);
        return;
    }
    severalNames_ = exists_ && standing.st_nlink > 1;
    errno = 0;
    part_ = createWorkingFile(target_, *note_);
    if (part_.isEmpty()) {
        why_ = createErrorText(errno ? errno : EIO, QFileInfo(target_).absolutePath());
        return;
    }
    fd_ = ::open(QFile::encodeName(part_).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0)
        why_ = systemErrorText(errno);
}

WholeFileWrite::~WholeFileWrite()
{
    if (!done_)
        finish(ECANCELED);
}

bool WholeFileWrite::finish(int code)
{
    if (done_)
        return why_.isEmpty();
    done_ = true;
    if (why_.isEmpty() && !code)
        code = flushToDisk(fd_); // on the disk before it takes the old file's place
    if (why_.isEmpty() && code)
        why_ = systemErrorText(code);
    bool inPlaceBegun = false;
    if (why_.isEmpty() && severalNames_) {
        if (!writeInPlaceFrom(fd_, part_, target_, *note_)) {
            inPlaceBegun = errno != EXDEV;
            why_ = inPlaceBegun ? systemErrorText(errno)
                                : QStringLiteral("Die Datei hat mehrere Namen (harte Links) und kann ohne den "
                                                 "Datenordner nicht sicher geschrieben werden");
        }
    } else if (why_.isEmpty()) {
        if (replaceByWorkingFile(part_, target_))
            flushFolder(target_);
        else
            why_ = systemErrorText(errno ? errno : EIO);
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // A write in place that stopped part way keeps its copy and note: the next start finishes it from there.
    if (!inPlaceBegun)
        note_->removeAll(); // the working file where it is still there, and the note
    return why_.isEmpty();
}

namespace {

bool replaceWhole(const QString& path, const QString& noteFolder, const Fill& fill, QString* error)
{
    WholeFileWrite write(path, noteFolder);
    const bool written = write.finish(write.fd() < 0 ? 0 : fill(write.fd()));
    if (!written && error)
        *error = write.error();
    return written;
}

} // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeWholeFileThroughWorkingFile(path, bytes, workingFilesNoteFolder(), error);
}

bool writeWholeFileThroughWorkingFile(const QString& path, const QByteArray& bytes, const QString& noteFolder,
                                      QString* error)
{
    return replaceWhole(
        path, noteFolder, [&bytes](int fd) { return writeBytes(fd, bytes.constData(), bytes.size()); }, error);
}

bool copyWholeFile(const QString& source, const QString& target)
{
    // Only a regular file (a pipe would hold the copy), read up to the size it had at its open: a read that fails
    // or ends before it leaves the target as it was.
    const int in = core::openRegularFile(QFile::encodeName(source).constData());
    if (in < 0)
        return false;
    const core::ClosedAtEnd closed(in);
    struct stat opened {};
    if (::fstat(in, &opened) != 0)
        return false;
    return replaceWhole(
        target, workingFilesNoteFolder(), [in, &opened](int out) { return copyFileContent(in, opened.st_size, out); },
        nullptr);
}

int copyFileContent(int in, qint64 size, int out)
{
    QByteArray block(int(std::min<qint64>(1 << 20, std::max<qint64>(size, 1))), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const ssize_t n = core::readStorage(in, block.data(), size_t(std::min<qint64>(block.size(), size - at)), at);
        if (n <= 0)
            return EIO;
        if (const int code = writeBytes(out, block.constData(), n, at))
            return code;
        at += n;
    }
    return 0;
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
