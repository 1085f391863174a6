/*
 * Serves TagLib's reads from a few kept blocks of the file. readBlock first charges the budget
 * through spend, then takes short reads from block() and long ones straight from readFile.
 * readFile turns a position in the shortened file into a place in the real one, and readAt does
 * the system reads. Once exhausted_ is set it stays set: reads give nothing and seeks no longer
 * move the position.
 */
#include "platform/tags/blockstream.h"

#include "core/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavi::platform::tags {

BlockReadStream::BlockReadStream(const QByteArray& name)
    : name_(name)
{
    fd_ = core::openRegularFile(name_.constData());
    struct stat info {};
    // If the file does not open or fstat fails, length_ stays 0 and there is nothing to read.
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0)
        length_ = static_cast<long>(info.st_size);
    // A file of 1 MiB gets 8192 + 1048576 / 64 = 24576 calls and 4 MiB + 4 * 1 MiB = 8 MiB of
    // bytes.
    callsLeft_ = callsFor(length_);
    bytesLeft_ = bytesFor(length_);
}

void BlockReadStream::leaveOut(long from, long to)
{
    // A second call or a range outside the file changes nothing.
    if (gapSize_ > 0 || from < 0 || to <= from || to > length_)
        return;
    gapAt_ = from;
    gapSize_ = to - from;
    length_ -= gapSize_;
    // A kept block may hold bytes of the part left out.
    blocks_.clear();
    // The smaller value counts, so what was spent before is not given back.
    callsLeft_ = std::min(callsLeft_, callsFor(length_));
    bytesLeft_ = std::min(bytesLeft_, bytesFor(length_));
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
        const ssize_t n = core::readStorage(fd, to + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        // The end of the file gives a short count, not an error.
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

long BlockReadStream::readFile(long offset, char* to, long size) const
{
    long done = 0;
    // Without a gap gapAt_ is 0, so this part is skipped and the read below goes to the plain
    // offset.
    if (offset < gapAt_) {
        const long before = std::min(size, gapAt_ - offset);
        done = readAt(fd_, offset, to, before);
        // A short or refused read ends here; going on would put bytes from behind the gap in the
        // wrong place.
        if (done < before)
            return done;
    }
    // With [40, 70) left out, 20 bytes at 30 are 10 from 30 and 10 from 30 + 10 + 30 = 70.
    const long after = readAt(fd_, offset + done + gapSize_, to + done, size - done);
    return after < 0 ? -1 : done + after;
}

// The pointer holds only until the next call, which may erase or move blocks. The index must lie
// below length_, as readBlock sees to.
const BlockReadStream::Block* BlockReadStream::block(long index)
{
    for (const Block& b : blocks_) {
        if (b.index == index)
            return &b;
    }
    const long offset = index * BlockSize;
    TagLib::ByteVector data(static_cast<unsigned int>(std::min(BlockSize, length_ - offset)), '\0');
    const long got = readFile(offset, data.data(), static_cast<long>(data.size()));
    exhausted_ = exhausted_ || got < 0;
    data.resize(static_cast<unsigned int>(std::max(got, 0L)));
    // The block loaded first goes first; a hit does not make a block younger.
    if (blocks_.size() >= KeptBlocks)
        blocks_.erase(blocks_.begin());
    blocks_.push_back({index, std::move(data)});
    return &blocks_.back();
}

bool BlockReadStream::spend(unsigned long bytes)
{
    if (!exhausted_ && callsLeft_ > 0 && bytes <= bytesLeft_) {
        --callsLeft_;
        bytesLeft_ -= bytes;
        return true;
    }
    exhausted_ = true;
    return false;
}

TagLib::ByteVector BlockReadStream::readBlock(unsigned long length)
{
    if (!isOpen() || exhausted_)
        return {};
    // At or past the end nothing is wanted, but the call is still counted.
    const long wanted = position_ >= length_ ? 0
                        : static_cast<long>(std::min<unsigned long>(length, static_cast<unsigned long>(length_ - position_)));
    if (!spend(static_cast<unsigned long>(wanted)) || wanted == 0)
        return {};
    TagLib::ByteVector out;
    if (wanted > BlockSize) {
        // A long read (a tag with pictures) goes past the blocks in one call.
        out.resize(static_cast<unsigned int>(wanted));
        const long got = readFile(position_, out.data(), wanted);
        exhausted_ = exhausted_ || got < 0;
        out.resize(static_cast<unsigned int>(std::max(got, 0L)));
    } else {
        const long end = position_ + wanted;
        // With position 16000 and 1000 bytes wanted, 384 come from block 0 and 616 from block 1.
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
    // Moves by what was really read, so a short read leaves the position behind its last byte.
    position_ += static_cast<long>(out.size());
    return out;
}

void BlockReadStream::seek(long offset, Position p)
{
    // A seek costs one call and no bytes.
    if (!isOpen() || !spend(0))
        return;
    // The end is that of the file without the part left out. A position past it is kept, and
    // readBlock gives nothing there.
    const long base = p == Beginning ? 0 : p == Current ? position_ : length_;
    if (base + offset >= 0)
        position_ = base + offset;
}

} // namespace sonavi::platform::tags
