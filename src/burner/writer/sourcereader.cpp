#include "writer/sourcereader.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

SourceReader::SourceReader(QList<BurnSource> sources, qint64 bufferBytes, int buffers)
    : sources_(std::move(sources))
    , slots_(size_t(std::max(buffers, 2)))
{
    const qint64 bytes = std::max(bufferBytes / kSector, qint64(1)) * kSector;
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].bytes.resize(size_t(bytes));
        free_.push_back(int(i));
    }
    thread_ = std::thread([this] { run(); });
}

SourceReader::~SourceReader()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

const SourceReader::Block* SourceReader::next()
{
    std::unique_lock lock(mutex_);
    if (held_ >= 0) {
        free_.push_back(held_);
        held_ = -1;
        changed_.notify_all();
    }
    changed_.wait(lock, [this] { return !filled_.empty() || done_; });
    if (filled_.empty())
        return nullptr;
    held_ = filled_.front();
    filled_.pop_front();
    return &slots_[size_t(held_)].block;
}

int SourceReader::takeFree()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty() || stop_; });
    if (stop_)
        return -1;
    const int slot = free_.front();
    free_.pop_front();
    return slot;
}

void SourceReader::publish(int slot)
{
    {
        const std::lock_guard lock(mutex_);
        filled_.push_back(slot);
        if (slots_[size_t(slot)].block.failed)
            done_ = true;
    }
    changed_.notify_all();
}

void SourceReader::run()
{
    for (int i = 0; i < sources_.size(); ++i) {
        readSource(i);
        const std::lock_guard lock(mutex_);
        if (done_ || stop_)
            return;
    }
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    changed_.notify_all();
}

void SourceReader::readSource(int index)
{
    const BurnSource& source = sources_[index];
    auto fail = [&] {
        const int slot = takeFree();
        if (slot < 0)
            return;
        slots_[size_t(slot)].block = Block {index, {}, true};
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
        std::vector<quint8>& buffer = slots_[size_t(slot)].bytes;
        const qint64 sectors = std::min<qint64>(sectorsLeft, qint64(buffer.size()) / kSector);
        const qint64 length = sectors * kSector;
        const qint64 wanted = std::min(bytesLeft, length);
        // The last buffer asks for more than is left: a file that has more than its size says fails too.
        if (readFully(fd, buffer.data(), wanted < length ? length : wanted) != wanted) {
            // Hand the buffer back before the failure takes one.
            {
                const std::lock_guard lock(mutex_);
                free_.push_back(slot);
            }
            ::close(fd);
            return fail();
        }
        std::memset(buffer.data() + wanted, 0, size_t(length - wanted));
        slots_[size_t(slot)].block = Block {index, std::span<quint8>(buffer.data(), size_t(length)), false};
        publish(slot);
        sectorsLeft -= sectors;
        bytesLeft -= wanted;
    }
    ::close(fd);
}

} // namespace discwright
