#pragma once
// A read-only file stream for TagLib that reads the file in large blocks and keeps the last few in
// memory. TagLib's own file stream asks the system for every seek, length and small read; reading the
// tags of a short file costs dozens of calls there and one read here (a long one: a read at each end).
//
// A reader reads a file on a budget tied to its size: so many bytes handed out and so many reads and seeks.
// A crafted file that makes TagLib read it over and over, or walk it in steps of a few bytes, uses the budget
// up; from then on every read gives nothing, and the file counts as unreadable. A stretch TagLib would walk
// though no real file holds one (the zeros behind a preallocated file's sound) is left out before TagLib
// reads, and the budget is then that of the file without it.

#include <QByteArray>
#include <taglib/tiostream.h>
#include <vector>

namespace sonavi::platform::tags {

// Reads up to size bytes at offset of the open file fd into to, through interruptions; the count read, -1 when
// the system refused a read (a failing disk, a share that went away): that is no end of the file.
long readAt(int fd, long offset, char* to, long size);

class BlockReadStream : public TagLib::IOStream {
public:
    // Small enough that the ends of a long file cost little more than the few bytes TagLib reads there,
    // large enough that the tags of a short file come in one read.
    static constexpr long BlockSize = 16 * 1024;
    static constexpr size_t KeptBlocks = 16;
    // A real file's tags are read in a few dozen calls, and a search through the file costs two calls a
    // kilobyte; TagLib reads a file at most a few times over.
    static constexpr long BaseCalls = 8192;
    static constexpr long BytesPerCall = 64;
    static constexpr long TimesOver = 4;
    static constexpr long BaseBytes = 4 << 20;

    // name as the file system spells it (QFile::encodeName); only a regular file opens.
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
    // The length when the file was opened, without the part left out.
    long length() override { return length_; }
    // Whether the reads and seeks used the budget up, or a read was refused: TagLib's view is not the file.
    bool exhausted() const { return exhausted_; }
    // From now on the bytes [from, to) of the file are left out: those behind them follow at `from`. The shorter
    // file is read on its own budget, where that is less than what is left. Once only.
    void leaveOut(long from, long to);

private:
    struct Block {
        long index;
        TagLib::ByteVector data; // shorter than BlockSize at the end of the file
    };
    static long callsFor(long length) { return BaseCalls + length / BytesPerCall; }
    static unsigned long bytesFor(long length)
    {
        return static_cast<unsigned long>(BaseBytes) + static_cast<unsigned long>(length) * TimesOver;
    }
    // readAt with the part left out; -1 when a read was refused.
    long readFile(long offset, char* to, long size) const;
    const Block* block(long index);
    // Counts a call and the bytes it hands out; false once the budget is used up.
    bool spend(unsigned long bytes);

    QByteArray name_;
    int fd_ = -1;
    long length_ = 0;
    long position_ = 0;
    long gapAt_ = 0;
    long gapSize_ = 0;
    std::vector<Block> blocks_; // the oldest first
    long callsLeft_ = 0;
    unsigned long bytesLeft_ = 0;
    bool exhausted_ = false;
};

} // namespace sonavi::platform::tags
