#pragma once

// A file as a decoding library sees it, from `base` on. libsndfile and libmpg123 read a stream they do not
// recognise a byte at a time while they look for a frame, and libmpg123's count reads a few bytes of every
// frame; through stdio's buffer that is a copy, not a system call.

#include <QtGlobal>
#include <cstdio>

class QByteArray;

namespace sonavi::audio {

class BufferedFile {
public:
    BufferedFile() = default;
    ~BufferedFile();
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    bool open(const QByteArray& path, qint64 base);
    qint64 size() const { return end_ - base_; } // from base to the end
    // From now on the file seems to end `size` bytes after base (at most its real end).
    void limit(qint64 size);
    qint64 position() const;
    qint64 read(void* out, qint64 count);
    // whence: SEEK_SET (from base), SEEK_CUR or SEEK_END; the new position, -1 before base or on failure.
    qint64 seek(qint64 offset, int whence);

private:
    FILE* file_ = nullptr;
    qint64 base_ = 0;
    qint64 end_ = 0;
    bool limited_ = false; // end_ is before the file's real end
};

} // namespace sonavi::audio
