#include "writer/sourcereader.h"

#include <QEventLoop>
#include <QFile>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace discwright {

namespace {

constexpr qint64 kSector = 2048;

// Reads up to length bytes; fewer only at the end of the file. -1 on a read error.
qint64 readFully(int fd, quint8* to, qint64 length)
{
    qint64 got = 0;
    while (got < length) {
        const ssize_t n = ::read(fd, to + got, size_t(length - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

} // namespace

// What the reader and its worker share; the last of the two to let go frees it.
struct SourceReader::State {
    struct Slot {
        std::vector<quint8> bytes;
        Block block;
    };

    State(QList<BurnSource> list, qint64 bufferBytes, int count)
        : sources(std::move(list)), buffers(size_t(std::max(count, 2)))
    {
        const qint64 bytes = std::max(bufferBytes / kSector, qint64(1)) * kSector;
        for (size_t i = 0; i < buffers.size(); ++i) {
            buffers[i].bytes.resize(size_t(bytes));
            free.push_back(int(i));
        }
    }

    void run();
    // A free buffer, or -1 when the reading is to stop.
    int takeFree();
    void publish(int slot);
    void readSource(int index);
    // The waiting reader looks again.
    void wakeLocked()
    {
        if (waiting)
            QMetaObject::invokeMethod(waiting, &QEventLoop::quit, Qt::QueuedConnection);
    }

    const QList<BurnSource> sources;
    std::vector<Slot> buffers;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<int> free;
    std::deque<int> filled;
    int held = -1;
    bool done = false;
    bool stop = false;
    QEventLoop* waiting = nullptr; // the reader's wait for a block, on the host's thread
    bool waitStopped = false;
    bool cutShort = false;
};

SourceReader::SourceReader(QList<BurnSource> sources, qint64 bufferBytes, int buffers)
    : state_(std::make_shared<State>(std::move(sources), bufferBytes, buffers))
{
    std::thread([state = state_] { state->run(); }).detach();
}

SourceReader::~SourceReader()
{
    {
        const std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->changed.notify_all();
}

const SourceReader::Block* SourceReader::next()
{
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    if (s.held >= 0) {
        s.free.push_back(s.held);
        s.held = -1;
        s.changed.notify_all();
    }
    while (s.filled.empty() && !s.done) {
        if (s.waitStopped)
            return nullptr;
        QEventLoop wait;
        s.waiting = &wait;
        lock.unlock();
        wait.exec();
        lock.lock();
        s.waiting = nullptr;
        if (s.filled.empty() && !s.done && !s.waitStopped) {
            // Only the host's end quits the wait without a block.
            s.cutShort = true;
            return nullptr;
        }
    }
    if (s.filled.empty())
        return nullptr;
    s.held = s.filled.front();
    s.filled.pop_front();
    return &s.buffers[size_t(s.held)].block;
}

void SourceReader::stopWaiting()
{
    const std::lock_guard lock(state_->mutex);
    state_->waitStopped = true;
    if (state_->waiting)
        state_->waiting->quit();
}

bool SourceReader::cutShort() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->cutShort;
}

int SourceReader::State::takeFree()
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return !free.empty() || stop; });
    if (stop)
        return -1;
    const int slot = free.front();
    free.pop_front();
    return slot;
}

void SourceReader::State::publish(int slot)
{
    const std::lock_guard lock(mutex);
    filled.push_back(slot);
    if (buffers[size_t(slot)].block.failed)
        done = true;
    wakeLocked();
}

void SourceReader::State::run()
{
    for (int i = 0; i < sources.size(); ++i) {
        readSource(i);
        const std::lock_guard lock(mutex);
        if (done || stop)
            return;
    }
    const std::lock_guard lock(mutex);
    done = true;
    wakeLocked();
}

void SourceReader::State::readSource(int index)
{
    const BurnSource& source = sources[index];
    auto fail = [&] {
        const int slot = takeFree();
        if (slot < 0)
            return;
        buffers[size_t(slot)].block = Block {index, {}, true};
        publish(slot);
    };
    const int fd = ::open(QFile::encodeName(source.path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail();
    struct stat info {};
    // The image describes the file with its recorded size: another size now would shift everything behind it.
    if (::fstat(fd, &info) != 0 || info.st_size != source.bytes) {
        ::close(fd);
        return fail();
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    qint64 sectorsLeft = source.sectors;
    qint64 bytesLeft = source.bytes;
    while (sectorsLeft > 0) {
        const int slot = takeFree();
        if (slot < 0)
            break;
        std::vector<quint8>& buffer = buffers[size_t(slot)].bytes;
        const qint64 sectors = std::min<qint64>(sectorsLeft, qint64(buffer.size()) / kSector);
        const qint64 length = sectors * kSector;
        const qint64 wanted = std::min(bytesLeft, length);
        // The last buffer asks for more than is left: a file that has more than its size says fails too.
        if (readFully(fd, buffer.data(), wanted < length ? length : wanted) != wanted) {
            // Hand the buffer back before the failure takes one.
            {
                const std::lock_guard lock(mutex);
                free.push_back(slot);
            }
            ::close(fd);
            return fail();
        }
        std::memset(buffer.data() + wanted, 0, size_t(length - wanted));
        buffers[size_t(slot)].block = Block {index, std::span<quint8>(buffer.data(), size_t(length)), false};
        publish(slot);
        sectorsLeft -= sectors;
        bytesLeft -= wanted;
    }
    ::close(fd);
}

} // namespace discwright
