/*
 * Flushes a file descriptor with fsync, or through a replaceable function kept behind a mutex.
 */
#include "core/diskflush.h"

#include <cerrno>
#include <mutex>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace sonavi {

namespace {

std::mutex standInMutex;
FlushStandIn& standInLocked()
{
    static FlushStandIn standIn;
    return standIn;
}

} // namespace

int realFlushToDisk(int fd)
{
#ifdef Q_OS_UNIX
    while (::fsync(fd) != 0) {
        // A signal can interrupt fsync; that is no failure, so it is called again.
        if (errno != EINTR)
            return errno;
    }
#else
    Q_UNUSED(fd);
#endif
    return 0;
}

int flushToDisk(int fd)
{
    FlushStandIn standIn;
    {
        const std::lock_guard lock(standInMutex);
        standIn = standInLocked();
    }
    return standIn ? standIn(fd) : realFlushToDisk(fd);
}

FlushStandIn standInForFlush(FlushStandIn standIn)
{
    const std::lock_guard lock(standInMutex);
    return std::exchange(standInLocked(), std::move(standIn));
}

} // namespace sonavi
