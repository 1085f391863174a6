/*
 * Puts a pread of its own under the program's storage reads, which fails for one file from a
 * chosen offset on. The file is known by device and inode, so any path or descriptor to it is met.
 * The state is global to the process, so only one FailingRead can stand at a time.
 */
#include "support/failing_read.h"

#include "core/regularfile.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavi::test {

namespace {

std::atomic<dev_t> badDevice {0};
std::atomic<ino_t> badInode {0};
std::atomic<qint64> badFrom {0};
std::atomic<bool> endsEarly {false};
std::atomic<int> failed {0};

ssize_t readGoingBad(int fd, void* out, size_t count, off_t offset)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != badDevice.load() || st.st_ino != badInode.load()
        || offset + off_t(count) <= badFrom.load())
        return ::pread(fd, out, count, offset);
    // With the bad part from 1000, a read of 512 at 768 gives 232 bytes, and the next one, at
    // 1000, fails.
    if (offset < badFrom.load()) // the good bytes first; the next read meets the bad ones
        return ::pread(fd, out, size_t(badFrom.load() - offset), offset);
    ++failed;
    if (endsEarly.load())
        return 0;
    errno = EIO;
    return -1;
}

} // namespace

FailingRead::FailingRead(const QString& path, qint64 from, How how)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        badDevice = st.st_dev;
        badInode = st.st_ino;
    }
    badFrom = from;
    endsEarly = how == How::EarlyEnd;
    failed = 0;
    core::setStorageRead(&readGoingBad);
}

FailingRead::~FailingRead()
{
    core::setStorageRead(nullptr);
    badInode = 0;
}

int FailingRead::failures() const { return failed.load(); }

} // namespace sonavi::test
