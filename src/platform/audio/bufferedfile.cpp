#include "platform/audio/bufferedfile.h"

#include "core/regularfile.h"

#include <QByteArray>
#include <algorithm>
#include <limits>
#include <unistd.h>

namespace sonavi::audio {

namespace {

// An allowance: the file read through four times over (an open, a count, a decode and what a seek rereads)
// and a call for every quarter byte, plus enough for the few hundred reads of a small file's open.
constexpr qint64 kBytesPerFileByte = 4;
constexpr qint64 kSpareBytes = qint64(16) << 20;
constexpr qint64 kCallsPerFileByte = 4;
constexpr qint64 kSpareCalls = 1 << 16;

} // namespace

BufferedFile::~BufferedFile()
{
    if (file_)
        std::fclose(file_);
}

bool BufferedFile::open(const QByteArray& path, qint64 base)
{
    const int fd = core::openRegularFile(path.constData());
    if (fd < 0)
        return false;
    if (!(file_ = fdopen(fd, "rb"))) {
        ::close(fd);
        return false;
    }
    if (std::setvbuf(file_, nullptr, _IOFBF, 1 << 16) != 0 || fseeko(file_, 0, SEEK_END) != 0)
        return false;
    end_ = ftello(file_);
    base_ = base;
    renewAllowance();
    return end_ >= base && fseeko(file_, base, SEEK_SET) == 0;
}

qint64 BufferedFile::position() const { return ftello(file_) - base_; }

void BufferedFile::limit(qint64 size)
{
    const qint64 end = base_ + std::max<qint64>(0, size);
    limited_ = limited_ || end < end_;
    end_ = std::min(end_, end);
}

void BufferedFile::renewAllowance()
{
    bytesLeft_ = kBytesPerFileByte * size() + kSpareBytes;
    callsLeft_ = kCallsPerFileByte * size() + kSpareCalls;
}

qint64 BufferedFile::read(void* out, qint64 count)
{
    if (spent())
        return 0;
    if (limited_)
        count = std::min(count, end_ - ftello(file_));
    const qint64 got = count > 0 ? qint64(std::fread(out, 1, size_t(count), file_)) : 0;
    bytesLeft_ -= got;
    --callsLeft_;
    return got;
}

qint64 BufferedFile::seek(qint64 offset, int whence)
{
    const qint64 from = whence == SEEK_SET ? base_ : whence == SEEK_END ? end_ : ftello(file_);
    // A header's size may be any 64-bit number: compared before it is added.
    const bool outside = offset < 0 ? offset < base_ - from : offset > std::numeric_limits<qint64>::max() - from;
    if (outside || spent() || --callsLeft_ < 0 || fseeko(file_, from + offset, SEEK_SET) != 0)
        return -1;
    return position();
}

qint64 BufferedFile::readAt(qint64 offset, char* out, qint64 count)
{
    return seek(offset, SEEK_SET) == offset ? read(out, count) : 0;
}

} // namespace sonavi::audio
