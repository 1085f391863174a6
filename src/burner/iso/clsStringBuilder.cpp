/*
 * Keeps a text in a buffer whose size is the capacity, with length_ marking where the content
 * ends. The calls that add text go through ensureCapacity before they copy, and ToString cuts the
 * content out of the buffer.
 */
#include "clsStringBuilder.h"

#include <cstring>

namespace discwright {

void clsStringBuilder::ensureCapacity(qsizetype needed)
{
    if (needed <= buffer_.size())
        return;
    // Rounds up to whole chunks: from an empty buffer with 8192-byte chunks, 8193 bytes need (8193
    // + 8191) / 8192 = 2.
    const qsizetype chunks = (needed - buffer_.size() + chunk_ - 1) / chunk_;
    buffer_.append(chunks * chunk_, ' ');
}

void clsStringBuilder::setTheString(const QByteArray& sThis)
{
    if (sThis.isEmpty()) {
        buffer_.clear();
        length_ = 0;
        return;
    }
    ensureCapacity(sThis.size());
    std::memcpy(buffer_.data(), sThis.constData(), sThis.size());
    length_ = sThis.size();
}

void clsStringBuilder::Append(const QByteArray& sThis)
{
    ensureCapacity(length_ + sThis.size());
    std::memcpy(buffer_.data() + length_, sThis.constData(), sThis.size());
    length_ += sThis.size();
}

bool clsStringBuilder::Insert(qsizetype iIndex, const QByteArray& sThis)
{
    if (iIndex < 0 || iIndex > length_)
        return false;
    ensureCapacity(length_ + sThis.size());
    char* data = buffer_.data();
    // Source and target can overlap, hence memmove; the tail must move before the new bytes
    // overwrite it.
    std::memmove(data + iIndex + sThis.size(), data + iIndex, length_ - iIndex);
    std::memcpy(data + iIndex, sThis.constData(), sThis.size());
    length_ += sThis.size();
    return true;
}

bool clsStringBuilder::Remove(qsizetype iIndex, qsizetype lLen)
{
    if (iIndex < 0 || lLen < 0 || iIndex + lLen > length_)
        return false;
    char* data = buffer_.data();
    std::memmove(data + iIndex, data + iIndex + lLen, length_ - iIndex - lLen);
    length_ -= lLen;
    return true;
}

qsizetype clsStringBuilder::Find(const QByteArray& sToFind, qsizetype lStartIndex, Qt::CaseSensitivity compare) const
{
    if (sToFind.isEmpty())
        return 0;
    const qsizetype from = lStartIndex <= 0 ? 0 : lStartIndex - 1;
    // Wraps the content without copying and ends at length_, so the filler behind it cannot match.
    const QByteArray content = QByteArray::fromRawData(buffer_.constData(), length_);
    const qsizetype at = compare == Qt::CaseSensitive ? content.indexOf(sToFind, from)
                                                      : content.toLower().indexOf(sToFind.toLower(), from);
    return at < 0 ? 0 : at + 1;
}

void clsStringBuilder::HeapMinimize()
{
    qsizetype capacity = buffer_.size();
    // With 100 bytes held, 24576 of capacity and 8192-byte chunks, this stops at 8192, as the 8092
    // spare bytes are less than a chunk.
    while (capacity - length_ > chunk_)
        capacity -= chunk_;
    buffer_.truncate(capacity);
}

} // namespace discwright
