#pragma once

// A file as a decoding library sees it, from `base` on. libsndfile and libmpg123 read a stream they do not
// recognise a byte at a time while they look for a frame, and libmpg123's count reads a few bytes of every
// frame; through the file's buffer that is a copy, not a system call, also after a seek within the buffer.
//
// Only a regular file opens: a named pipe would block the open, a device never ends. And a library reads it
// on an allowance tied to its size, so that one that loops on a malformed file gives up: past the
// allowance every read finds the end and every seek fails.
//
// A read that storage refuses (EIO: a failing disk, a share that went away), or that finds the end before the size
// the file had at its open (a file cut while it is read, a share that answers short), is no end: failed() tells it,
// and from then on every read finds nothing, so that a library stops where it is and its caller reports the
// failure.

#include <QtGlobal>
#include <cstdio>
#include <sys/types.h>
#include <vector>

class QByteArray;

namespace sonavi::audio {

class BufferedFile {
public:
    BufferedFile() = default;
    ~BufferedFile();
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    // False for anything but a regular file, which is told without waiting for a writer or a device.
    bool open(const QByteArray& path, qint64 base);
    qint64 size() const { return end_ - base_; } // from base to the end
    // From now on the file seems to end `size` bytes after base (at most its real end).
    void limit(qint64 size);
    qint64 position() const;
    qint64 read(void* out, qint64 count);
    // whence: SEEK_SET (from base), SEEK_CUR or SEEK_END; the new position, -1 before base or on failure.
    qint64 seek(qint64 offset, int whence);
    // Up to `count` bytes at `offset` from base; the number read.
    qint64 readAt(qint64 offset, char* out, qint64 count);

    // A fresh allowance for one piece of work: an open, or a seek and the decoding after it. It lets the
    // file be read through a few times over and be read in calls of a byte or two.
    void renewAllowance();
    // The allowance ran out: the library that reads kept going where a well-formed file lets it end.
    bool spent() const { return bytesLeft_ < 0 || callsLeft_ < 0; }
    // Storage refused a read, or ended it early: what was read is all there is, and it is not the file's end.
    bool failed() const { return failed_; }

private:
    // Up to count bytes at the file's offset `at` from storage, through interruptions; the number read. A
    // refusal, or an end before end_, sets failed_.
    qint64 fetch(qint64 at, char* out, qint64 count);

    int fd_ = -1;
    qint64 at_ = 0; // the file's offset of the next byte read
    std::vector<char> buffer_;
    qint64 bufferAt_ = 0; // the file's offset of buffer_[0]
    qint64 buffered_ = 0; // bytes of buffer_ that hold the file's
    qint64 base_ = 0;
    qint64 end_ = 0;
    bool limited_ = false; // end_ is before the file's real end
    bool failed_ = false;
    qint64 bytesLeft_ = 0;
    qint64 callsLeft_ = 0;
};

} // namespace sonavi::audio
