#include "platform/audio/bufferedfile.h"

#include <QByteArray>
#include <algorithm>

namespace sonavi::audio {

BufferedFile::~BufferedFile()
{
    if (file_)
        std::fclose(file_);
}

bool BufferedFile::open(const QByteArray& path, qint64 base)
{
    file_ = std::fopen(path.constData(), "rb");
    if (!file_ || std::setvbuf(file_, nullptr, _IOFBF, 1 << 16) != 0 || fseeko(file_, 0, SEEK_END) != 0)
        return false;
    end_ = ftello(file_);
    base_ = base;
    return end_ >= base && fseeko(file_, base, SEEK_SET) == 0;
}

qint64 BufferedFile::position() const { return ftello(file_) - base_; }

void BufferedFile::limit(qint64 size)
{
    const qint64 end = base_ + std::max<qint64>(0, size);
    limited_ = limited_ || end < end_;
    end_ = std::min(end_, end);
}

qint64 BufferedFile::read(void* out, qint64 count)
{
    if (limited_)
        count = std::min(count, end_ - ftello(file_));
    return count > 0 ? qint64(std::fread(out, 1, size_t(count), file_)) : 0;
}

qint64 BufferedFile::seek(qint64 offset, int whence)
{
    const qint64 from = whence == SEEK_SET ? base_ : whence == SEEK_END ? end_ : ftello(file_);
    if (from + offset < base_ || fseeko(file_, from + offset, SEEK_SET) != 0)
        return -1;
    return position();
}

} // namespace sonavi::audio
