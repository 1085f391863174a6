#include "platform/tags/blockstream.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavi::platform::tags {

BlockReadStream::BlockReadStream(const QByteArray& name)
    : name_(name)
{
    do {
        fd_ = ::open(name_.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode))
        length_ = static_cast<long>(info.st_size);
}

BlockReadStream::~BlockReadStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

long readAt(int fd, long offset, char* to, long size)
{
    long done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, to + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

const BlockReadStream::Block* BlockReadStream::block(long index)
{
    for (const Block& b : blocks_) {
        if (b.index == index)
            return &b;
    }
    const long offset = index * BlockSize;
    TagLib::ByteVector data(static_cast<unsigned int>(std::min(BlockSize, length_ - offset)), '\0');
    data.resize(static_cast<unsigned int>(readAt(fd_, offset, data.data(), static_cast<long>(data.size()))));
    if (blocks_.size() >= KeptBlocks)
        blocks_.erase(blocks_.begin());
    blocks_.push_back({index, std::move(data)});
    return &blocks_.back();
}

TagLib::ByteVector BlockReadStream::readBlock(unsigned long length)
{
    if (!isOpen() || length == 0 || position_ >= length_)
        return {};
    const long wanted = static_cast<long>(std::min<unsigned long>(length, static_cast<unsigned long>(length_ - position_)));
    TagLib::ByteVector out;
    if (wanted > BlockSize) {
        // A long read (a tag with pictures) goes past the blocks in one call.
        out.resize(static_cast<unsigned int>(wanted));
        out.resize(static_cast<unsigned int>(readAt(fd_, position_, out.data(), wanted)));
    } else {
        const long end = position_ + wanted;
        for (long at = position_; at < end;) {
            const Block* b = block(at / BlockSize);
            const long from = at - b->index * BlockSize;
            const long take = std::min(end - at, static_cast<long>(b->data.size()) - from);
            if (take <= 0)
                break; // the file has become shorter
            if (out.isEmpty() && take == wanted)
                out = b->data.mid(static_cast<unsigned int>(from), static_cast<unsigned int>(take));
            else
                out.append(b->data.mid(static_cast<unsigned int>(from), static_cast<unsigned int>(take)));
            at += take;
        }
    }
    position_ += static_cast<long>(out.size());
    return out;
}

void BlockReadStream::seek(long offset, Position p)
{
    if (!isOpen())
        return;
    const long base = p == Beginning ? 0 : p == Current ? position_ : length_;
    if (base + offset >= 0)
        position_ = base + offset;
}

} // namespace sonavi::platform::tags
