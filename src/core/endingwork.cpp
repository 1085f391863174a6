/*
 * Counts the living EndingWork objects under one mutex; the destructor wakes waiters, who recheck
 * the count.
 */
#include "core/endingwork.h"

#include <condition_variable>
#include <mutex>

namespace sonavi {

namespace {

std::mutex endingMutex;
std::condition_variable endingChanged;
int endingCount = 0;

} // namespace

EndingWork::EndingWork()
{
    std::lock_guard lock(endingMutex);
    ++endingCount;
}

EndingWork::~EndingWork()
{
    std::lock_guard lock(endingMutex);
    --endingCount;
    endingChanged.notify_all();
}

bool waitForEndingWork(std::chrono::milliseconds limit)
{
    std::unique_lock lock(endingMutex);
    // The count is tested before sleeping, so at 0 this returns true at once.
    return endingChanged.wait_for(lock, limit, [] { return endingCount == 0; });
}

} // namespace sonavi
