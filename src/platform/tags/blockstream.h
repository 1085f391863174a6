#pragma once
// A read-only file stream for TagLib that reads the file in large blocks and keeps the last few in
// memory. TagLib's own file stream asks the system for every seek, length and small read; reading the
// tags of a short file costs dozens of calls there and one read here (a long one: a read at each end).

#include <QByteArray>
#include <taglib/tiostream.h>
#include <vector>

namespace sonavi::platform::tags {

// Reads up to size bytes at offset of the open file fd into to, through interruptions; the count read.
long readAt(int fd, long offset, char* to, long size);

class BlockReadStream : public TagLib::IOStream {
public:
    // Small enough that the ends of a long file cost little more than the few bytes TagLib reads there,
    // large enough that the tags of a short file come in one read.
    static constexpr long BlockSize = 16 * 1024;
    static constexpr size_t KeptBlocks = 16;

    // name as the file system spells it (QFile::encodeName).
    explicit BlockReadStream(const QByteArray& name);
    ~BlockReadStream() override;
    BlockReadStream(const BlockReadStream&) = delete;
    BlockReadStream& operator=(const BlockReadStream&) = delete;

    TagLib::FileName name() const override { return name_.constData(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    // Read-only: writes are refused silently, as TagLib's file stream does for a file opened read-only.
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long = 0, unsigned long = 0) override {}
    void removeBlock(unsigned long = 0, unsigned long = 0) override {}
    void truncate(long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return fd_ >= 0; }
    // A position before the start is refused and the old one kept, as fseek does.
    void seek(long offset, Position p = Beginning) override;
    long tell() const override { return position_; }
    // The length when the file was opened.
    long length() override { return length_; }

private:
    struct Block {
        long index;
        TagLib::ByteVector data; // shorter than BlockSize at the end of the file
    };
    const Block* block(long index);

    QByteArray name_;
    int fd_ = -1;
    long length_ = 0;
    long position_ = 0;
    std::vector<Block> blocks_; // the oldest first
};

} // namespace sonavi::platform::tags
