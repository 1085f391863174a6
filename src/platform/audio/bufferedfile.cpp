#include "platform/audio/bufferedfile.h"

#include "core/regularfile.h"

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace sonavi::audio {

namespace {

// A read that goes on where the last one ended fills the whole buffer; one after a jump reads the few
// kilobytes it needs, as a walk from header to header does.
constexpr qint64 kBufferBytes = 1 << 16;
constexpr qint64 kJumpBytes = 1 << 12;

// An allowance: the file read through four times over (an open, a count, a decode and what a seek rereads)
// and a call for every quarter byte, plus enough for the few hundred reads of a small file's open.
constexpr qint64 kBytesPerFileByte = 4;
constexpr qint64 kSpareBytes = qint64(16) << 20;
constexpr qint64 kCallsPerFileByte = 4;
constexpr qint64 kSpareCalls = 1 << 16;

} // namespace

BufferedFile::~BufferedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool BufferedFile::open(const QByteArray& path, qint64 base)
{
    if ((fd_ = core::openRegularFile(path.constData())) < 0)
        return false;
    end_ = ::lseek(fd_, 0, SEEK_END);
    base_ = base;
    at_ = base;
    buffer_.resize(kBufferBytes);
    renewAllowance();
    return end_ >= base;
}

qint64 BufferedFile::position() const { return at_ - base_; }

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

qint64 BufferedFile::fetch(qint64 at, char* out, qint64 count)
{
    qint64 got = 0;
    while (got < count) {
        const ssize_t n = core::readStorage(fd_, out + got, size_t(count - got), off_t(at + got));
        if (n < 0 && errno == EINTR)
            continue;
        // The end before the size the file had at its open is no end: it was cut, or storage answers short.
        failed_ = failed_ || n < 0 || (n == 0 && at + got < end_);
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

qint64 BufferedFile::read(void* out, qint64 count)
{
    if (spent() || failed_)
        return 0;
    if (limited_)
        count = std::min(count, end_ - at_);
    auto* to = static_cast<char*>(out);
    qint64 got = 0;
    while (got < count && !failed_) {
        if (at_ >= bufferAt_ && at_ < bufferAt_ + buffered_) {
            const qint64 n = std::min(count - got, bufferAt_ + buffered_ - at_);
            std::memcpy(to + got, buffer_.data() + (at_ - bufferAt_), size_t(n));
            got += n;
            at_ += n;
        } else if (count - got >= kBufferBytes) {
            // A long read goes past the buffer, as stdio's does.
            const qint64 n = fetch(at_, to + got, count - got);
            got += n;
            at_ += n;
            break;
        } else {
            const qint64 jump = std::min(kBufferBytes, (count - got + kJumpBytes - 1) / kJumpBytes * kJumpBytes);
            const qint64 wanted = at_ == bufferAt_ + buffered_ ? kBufferBytes : jump;
            bufferAt_ = at_;
            buffered_ = fetch(at_, buffer_.data(), wanted);
            if (buffered_ <= 0)
                break;
        }
    }
    bytesLeft_ -= got;
    --callsLeft_;
    return got;
}

qint64 BufferedFile::seek(qint64 offset, int whence)
{
    const qint64 from = whence == SEEK_SET ? base_ : whence == SEEK_END ? end_ : at_;
    // A header's size may be any 64-bit number: compared before it is added.
    const bool outside = offset < 0 ? offset < base_ - from : offset > std::numeric_limits<qint64>::max() - from;
    if (outside || spent() || --callsLeft_ < 0)
        return -1;
    at_ = from + offset;
    return position();
}

qint64 BufferedFile::readAt(qint64 offset, char* out, qint64 count)
{
    return seek(offset, SEEK_SET) == offset ? read(out, count) : 0;
}

} // namespace sonavi::audio
