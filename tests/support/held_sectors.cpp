#include "support/held_sectors.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>

namespace sonavi::test {

namespace {
// Past this a held read gives up and answers, so that a test whose read is never let go fails rather than hangs.
constexpr std::chrono::seconds kHeldSectorGivesUp {60};
constexpr qint64 kHeldSectorBytes = 2352;
} // namespace

struct HeldSectorsState {
    std::mutex mutex;
    std::condition_variable changed;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 from = 0; // bytes
    qint64 to = 0;
    bool released = false;
    int waiting = 0;
    bool reached = false;
    bool onWindowThread = false;
};

namespace {

std::mutex holdsMutex;
std::shared_ptr<HeldSectorsState> currentHold; // one at a time
std::atomic<bool> holding {false};

void waitIfHeld(FILE* stream, size_t bytes)
{
    std::shared_ptr<HeldSectorsState> state;
    {
        std::lock_guard lock(holdsMutex);
        state = currentHold;
    }
    struct stat info {};
    if (!state || fstat(fileno(stream), &info) != 0)
        return;
    const qint64 offset = ftello(stream);
    std::unique_lock lock(state->mutex);
    if (info.st_dev != state->device || info.st_ino != state->inode || offset >= state->to ||
        offset + qint64(bytes) <= state->from || state->released)
        return;
    state->reached = true;
    if (QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() == app->thread()) {
        state->onWindowThread = true;
        state->changed.notify_all();
        return;
    }
    ++state->waiting;
    state->changed.notify_all();
    state->changed.wait_for(lock, kHeldSectorGivesUp, [&state] { return state->released; });
    state->released = true; // given up: the reads go on
    --state->waiting;
}

} // namespace

HeldSectors::HeldSectors(const QString& bin, int from, int to) : state_(std::make_shared<HeldSectorsState>())
{
    struct stat info {};
    stat(QFile::encodeName(bin).constData(), &info);
    state_->device = info.st_dev;
    state_->inode = info.st_ino;
    state_->from = from * kHeldSectorBytes;
    state_->to = to * kHeldSectorBytes;
    std::lock_guard lock(holdsMutex);
    currentHold = state_;
    holding = true;
}

HeldSectors::~HeldSectors()
{
    release();
    std::lock_guard lock(holdsMutex);
    if (currentHold == state_) {
        currentHold.reset();
        holding = false;
    }
}

bool HeldSectors::held() const
{
    std::lock_guard lock(state_->mutex);
    return state_->waiting > 0;
}

bool HeldSectors::reached() const
{
    std::lock_guard lock(state_->mutex);
    return state_->reached;
}

bool HeldSectors::readOnWindowThread() const
{
    std::lock_guard lock(state_->mutex);
    return state_->onWindowThread;
}

void HeldSectors::release()
{
    std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
}

} // namespace sonavi::test

// libcdio reads an image with fread. The test build's check of the system calls takes fread's place and calls this
// first; where no check is built, the weak fread below takes the C library's place itself.
extern "C" void sonavi_before_fread(FILE* stream, size_t bytes)
{
    if (sonavi::test::holding.load())
        sonavi::test::waitIfHeld(stream, bytes);
}

extern "C" __attribute__((weak)) size_t fread(void* buffer, size_t size, size_t count, FILE* stream)
{
    using Fread = size_t (*)(void*, size_t, size_t, FILE*);
    static const auto next = reinterpret_cast<Fread>(dlsym(RTLD_NEXT, "fread"));
    sonavi_before_fread(stream, size * count);
    return next(buffer, size, count, stream);
}
