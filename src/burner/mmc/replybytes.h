#pragma once
// Reading a drive's reply: only the bytes the drive actually sent count, everything past them reads as 0,
// so no length field in a reply can lead a decoder outside its buffer.

#include <QtGlobal>
#include <algorithm>
#include <span>

namespace discwright {

class ReplyBytes {
public:
    ReplyBytes(std::span<const quint8> buffer, quint32 transferred)
        : data_(buffer.data())
        , size_(std::min<quint64>(buffer.size(), transferred))
    {
    }
    quint32 size() const { return quint32(size_); }
    quint8 operator[](qint64 i) const { return i >= 0 && quint64(i) < size_ ? data_[i] : 0; }
    quint16 be16(qint64 i) const { return quint16((*this)[i] << 8 | (*this)[i + 1]); }
    quint32 be32(qint64 i) const { return quint32(be16(i)) << 16 | be16(i + 2); }
    bool bit(qint64 i, int bitNumber) const { return ((*this)[i] >> bitNumber) & 1; }

private:
    const quint8* data_;
    quint64 size_;
};

} // namespace discwright
