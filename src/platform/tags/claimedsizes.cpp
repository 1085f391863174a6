#include "platform/tags/claimedsizes.h"

#include <taglib/tbytevector.h>
#include <taglib/tiostream.h>
#include <utility>
#include <vector>

namespace sonavi::platform::tags {

namespace {

// Whether the objects of an ASF header lie within it, and the header within the file, with the two objects
// TagLib can't do without among them. TagLib reads each object by the size it claims, up to the file's
// length, and refuses the file only after the last: here only their 24-byte heads are read.
bool asfHeaderWalk(TagLib::IOStream& stream)
{
    static const TagLib::ByteVector fileProperties("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
    static const TagLib::ByteVector streamProperties("\x91\x07\xDC\xB7\xB7\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65", 16);
    constexpr quint64 headSize = 24; // GUID and 64-bit size
    stream.seek(0);
    const TagLib::ByteVector header = stream.readBlock(30);
    if (header.size() < 30)
        return false;
    const auto headerEnd = quint64(header.toLongLong(16, false));
    if (headerEnd > quint64(stream.length()))
        return false;
    // TagLib takes the count as a signed number: a negative one reads no object.
    const qint32 count = qint32(header.toUInt(24, false));
    bool haveFile = false;
    bool haveStream = false;
    quint64 at = 30;
    for (qint32 i = 0; i < count; ++i) {
        if (at + headSize > headerEnd)
            return false;
        stream.seek(long(at));
        const TagLib::ByteVector head = stream.readBlock(headSize);
        if (head.size() < headSize)
            return false;
        const auto size = quint64(head.toLongLong(16, false));
        if (size < headSize || size > headerEnd - at)
            return false;
        haveFile = haveFile || head.startsWith(fileProperties);
        haveStream = haveStream || head.startsWith(streamProperties);
        at += size;
    }
    return haveFile && haveStream;
}

// TagLib walks the fields of a Vorbis comment with a 32-bit position: a length that carries it past 4 GiB
// takes it back to fields it has read, a picture among them, as often as the count says.
bool xiphFieldsHold(const TagLib::ByteVector& comment)
{
    constexpr qint64 wraps = qint64(1) << 32;
    const qint64 size = comment.size();
    qint64 pos = 4 + qint64(comment.toUInt(0, false));
    const qint64 count = pos + 4 <= size ? comment.toUInt(static_cast<unsigned int>(pos), false) : 0;
    pos += 4;
    if (pos >= wraps)
        return false;
    // As TagLib reads them: it stops at the first field that ends past the comment.
    // Each field moves it on by four bytes at least: the walk ends within the comment's size.
    for (qint64 i = 0; i < count && pos <= size; ++i) {
        pos += 4 + qint64(pos + 4 <= size ? comment.toUInt(static_cast<unsigned int>(pos), false) : 0);
        if (pos >= wraps)
            return false;
    }
    return true;
}

bool flacWalk(TagLib::IOStream& stream, qint64 marker)
{
    const qint64 length = stream.length();
    qint64 at = marker + 4;
    qint64 total = 0;
    for (int blocks = 0; blocks < kMaxFlacBlocks; ++blocks) {
        stream.seek(long(at));
        const TagLib::ByteVector head = stream.readBlock(4);
        if (head.size() < 4)
            return false;
        const qint64 size = head.toUInt(1, 3, true);
        total += size;
        at += 4 + size;
        // TagLib wants the audio behind the last block.
        if (total > kMaxFlacMetadata || at >= length)
            return false;
        if ((uchar(head[0]) & 0x7F) == 4 && !xiphFieldsHold(stream.readBlock(static_cast<unsigned long>(size))))
            return false;
        if (uchar(head[0]) & 0x80)
            return true;
    }
    return false;
}

// The APE footer at `at`, when there is one: its tag within the limit, and TagLib's walk of its items
// ending, with few text values.
bool apeItemsWalk(TagLib::IOStream& stream, qint64 at)
{
    if (at < 0)
        return true;
    stream.seek(long(at));
    const TagLib::ByteVector footer = stream.readBlock(32);
    if (!footer.startsWith("APETAGEX") || footer.size() < 32)
        return true;
    // The size counts the items and the footer; TagLib reads nothing by a size it can't use.
    const qint64 size = footer.toUInt(12, false);
    const quint32 count = footer.toUInt(16, false);
    if (size <= 32 || size > stream.length())
        return true;
    if (size > kMaxApeTag || at + 32 - size < 0)
        return false;
    stream.seek(long(at + 32 - size));
    const TagLib::ByteVector items = stream.readBlock(static_cast<unsigned long>(size - 32));
    const qint64 end = items.size();
    if (end < size - 32)
        return false;
    int texts = 0;
    qint64 pos = 0;
    // As TagLib reads them: an item is its value's length, flags, a key ending in a zero byte and the value.
    for (quint32 i = 0; i < count && pos + 11 <= end; ++i) {
        const int keyEnd = items.find('\0', static_cast<unsigned int>(pos + 8));
        if (keyEnd < 0)
            return true;
        // TagLib's position is 32-bit: past 4 GiB it comes back to items it has read. A value past the end
        // ends its walk.
        const qint64 value = qint64(keyEnd) + 1;
        const qint64 next = value + items.toUInt(static_cast<unsigned int>(pos), false);
        if (next >= (qint64(1) << 32))
            return false;
        if (((items.toUInt(static_cast<unsigned int>(pos + 4), false) >> 1) & 3) == 0) {
            for (qint64 b = value; b < qMin(next, end); ++b)
                texts += items[static_cast<unsigned int>(b)] == '\0';
            if (++texts > kMaxApeTextValues)
                return false;
        }
        pos = next;
    }
    return true;
}

// TagLib looks for the footer at the end, or before an ID3v1 tag: both places are walked.
bool apeWalk(TagLib::IOStream& stream)
{
    const qint64 length = stream.length();
    return apeItemsWalk(stream, length - 32) && apeItemsWalk(stream, length - 128 - 32);
}

// TagLib reads the pages from the first one on as one stream, and the comment packet (the second) before it
// looks at the first.
bool oggWalk(TagLib::IOStream& stream)
{
    const qint64 length = stream.length();
    qint64 at = 0;
    int packet = 0;
    qint64 comment = 0;
    // Where the comment packet's bytes lie: one run a page.
    std::vector<std::pair<qint64, qint64>> runs;
    const auto commentHolds = [&stream, &runs] {
        TagLib::ByteVector bytes;
        for (const auto& [from, size] : runs) {
            stream.seek(long(from));
            bytes.append(stream.readBlock(static_cast<unsigned long>(size)));
        }
        return !bytes.startsWith("\x03vorbis") || xiphFieldsHold(bytes.mid(7));
    };
    for (int pages = 0; pages < kMaxOggHeaderPages && at < length; ++pages) {
        stream.seek(long(at));
        const TagLib::ByteVector head = stream.readBlock(27);
        if (head.size() < 27 || !head.startsWith("OggS"))
            return false;
        const auto segments = static_cast<unsigned long>(uchar(head[26]));
        const TagLib::ByteVector lacing = stream.readBlock(segments);
        if (lacing.size() < segments)
            return false;
        if (pages == 0 && stream.readBlock(7) != TagLib::ByteVector("\x01vorbis", 7))
            return false;
        const qint64 bodyAt = at + 27 + qint64(segments);
        qint64 body = 0;
        for (const char l : lacing) {
            const auto value = uchar(l);
            if (packet == 1) {
                if (runs.empty() || runs.back().first + runs.back().second != bodyAt + body)
                    runs.emplace_back(bodyAt + body, 0);
                runs.back().second += value;
                if ((comment += value) > kMaxOggCommentPacket)
                    return false;
            }
            body += value;
            if (value < 255 && ++packet == 2)
                return commentHolds();
        }
        at += 27 + qint64(segments) + body;
    }
    return false;
}

bool fromStart(TagLib::IOStream& stream, bool held)
{
    stream.seek(0);
    return held;
}

} // namespace

bool asfHeaderHolds(TagLib::IOStream& stream) { return fromStart(stream, asfHeaderWalk(stream)); }
bool flacBlocksHold(TagLib::IOStream& stream, qint64 marker) { return fromStart(stream, flacWalk(stream, marker)); }
bool apeTagHolds(TagLib::IOStream& stream) { return fromStart(stream, apeWalk(stream)); }
bool oggVorbisHeadersHold(TagLib::IOStream& stream) { return fromStart(stream, oggWalk(stream)); }

} // namespace sonavi::platform::tags
