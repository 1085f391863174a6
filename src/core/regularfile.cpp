#include "core/regularfile.h"


#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavi::core {

namespace {
std::atomic<StorageRead> storageRead {&::pread};
} // namespace

void setStorageRead(StorageRead read) { storageRead.store(read ? read : &::pread); }

ssize_t readStorage(int fd, void* out, size_t count, off_t offset) { return storageRead.load()(fd, out, count, offset); }

int openRegularFile(const char* name)
{
    int fd = -1;
    do {
        fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Reads of a regular file don't heed the flag; it goes so that nothing later mistakes the descriptor.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

ClosedAtEnd::~ClosedAtEnd()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace sonavi::core
