#include "platform/audio/sndfiledoor.h"

#include <QtEndian>
#include <cstring>

namespace sonavi::audio {

namespace {

constexpr quint32 id(const char (&text)[5])
{
    return quint32(uchar(text[0])) << 24 | quint32(uchar(text[1])) << 16 | quint32(uchar(text[2])) << 8
           | quint32(uchar(text[3]));
}

// Far more chunks than any real file holds: a file of nothing but empty chunks is not walked to its end.
constexpr int kMostChunks = 1 << 16;

// libsndfile skips a chunk by a jump of a signed 32-bit count.
constexpr quint32 kLongestJump = 0x7FFFFFFF;

class Walk {
public:
    Walk(const ReadAt& read, qint64 size) : read_(read), size_(size) {}

    qint64 size() const { return size_; }
    void setBigEndian(bool big) { bigEndian_ = big; }

    // The four bytes at `at` as an id (first byte highest); 0 past the end.
    quint32 idAt(qint64 at) const
    {
        uchar b[4];
        return bytes(at, b, 4) ? qFromBigEndian<quint32>(b) : 0;
    }
    bool u32(qint64 at, quint32* value) const
    {
        uchar b[4];
        if (!bytes(at, b, 4))
            return false;
        *value = bigEndian_ ? qFromBigEndian<quint32>(b) : qFromLittleEndian<quint32>(b);
        return true;
    }
    bool u64(qint64 at, quint64* value) const
    {
        uchar b[8];
        if (!bytes(at, b, 8))
            return false;
        *value = bigEndian_ ? qFromBigEndian<quint64>(b) : qFromLittleEndian<quint64>(b);
        return true;
    }
    // Counts a chunk; false once there were too many.
    bool another() { return ++chunks_ <= kMostChunks; }
    // The id and size of the chunk at `at`; false when there is none, a zero id (where libsndfile stops) or
    // one chunk too many.
    bool chunkAt(qint64 at, quint32* marker, quint32* size)
    {
        *marker = idAt(at);
        return another() && u32(at + 4, size) && *marker != 0;
    }

    // `count` bytes at `at`; false when the file holds fewer.
    bool bytes(qint64 at, uchar* out, qint64 count) const
    {
        return at >= 0 && at + count <= size_ && read_(at, reinterpret_cast<char*>(out), count) == count;
    }

private:
    const ReadAt& read_;
    const qint64 size_;
    bool bigEndian_ = false;
    int chunks_ = 0;
};

// The contents of a LIST (or a top-level INFO) chunk from `start` to `end`, as libsndfile reads them: the
// markers INFO and adtl stand alone, anything else has a size. libsndfile counts its way through in 32 bits
// and skips to the list's end when a sub-chunk would end past it; a sum that wraps takes it backwards.
bool listHoldsTogether(Walk& walk, qint64 start, qint64 end)
{
    if (end - start <= 8) // libsndfile reads one marker and skips the rest
        return true;
    for (qint64 at = start; at < end;) {
        if (!walk.another() || at + 4 > end)
            return false;
        const quint32 marker = walk.idAt(at);
        if (marker == id("INFO") || marker == id("adtl")) {
            at += 4;
            continue;
        }
        if (marker == 0) // libsndfile takes the rest for padding
            return true;
        // libsndfile leaves the list at a "data" marker, and reads an "exif" one by rules of its own.
        if (marker == id("data") || marker == id("exif") || at + 8 > end)
            return false;
        quint32 size = 0;
        if (!walk.u32(at + 4, &size))
            return false;
        const qint64 next = at + 8 + size + (size & 1);
        if (next - start > qint64(kLongestJump) || at + 8 + qint64(size) > walk.size())
            return false;
        if (next > end) // libsndfile goes on at the list's end
            return true;
        at = next;
    }
    return true;
}

// A RIFF, RIFX or RF64 file whose header starts at `start`. The sound chunk ("data") may run past the end.
qint64 walkRiff(Walk& walk, qint64 start, bool rf64)
{
    const qint64 size = walk.size();
    quint32 riffSize = 0;
    walk.u32(start + 4, &riffSize);
    quint64 riffSize64 = 0;
    quint64 dataSize64 = 0;
    bool ds64 = false;
    qint64 soundEnd = -1; // where the last sound chunk ended
    for (qint64 at = start + 12; at < size;) {
        quint32 marker = 0;
        quint32 size32 = 0;
        if (!walk.chunkAt(at, &marker, &size32))
            return soundEnd;
        const qint64 body = at + 8;
        // libsndfile's RF64 reader skips no pad byte after an odd chunk.
        const qint64 pad = rf64 ? 0 : size32 & 1;
        if (marker == id("data")) {
            quint64 length = size32;
            if (rf64)
                length = ds64 ? dataSize64 : size32 == 0xFFFFFFFF ? 0 : size32;
            const quint64 header = rf64 ? riffSize64 : riffSize;
            if ((length == 0 && header == 8 && size - start > 44) || length >= quint64(size - body))
                return size; // the sound runs to the end: the file was not closed, or was cut short
            soundEnd = body + qint64(length);
            at = soundEnd + pad;
            continue;
        }
        if (size32 > kLongestJump || body + qint64(size32) > size)
            return soundEnd;
        qint64 next = body + size32 + pad;
        if (marker == id("LIST") || marker == id("INFO")) {
            if (!listHoldsTogether(walk, body, body + size32))
                return soundEnd;
        } else if (rf64 && marker == id("ds64")) {
            // Three 64-bit sizes, a table's length and the table; libsndfile reads them whatever the chunk's
            // size says, and goes on after the table when a "fmt " chunk follows there.
            quint32 table = 0;
            if (ds64 || size32 < 28 || !walk.u64(body, &riffSize64) || !walk.u64(body + 8, &dataSize64)
                || !walk.u32(body + 24, &table) || table > size32 - 28 || dataSize64 > quint64(INT64_MAX))
                return soundEnd;
            ds64 = true;
            const qint64 afterTable = body + 28 + table;
            if (size32 < 28 + table + 4 || walk.idAt(afterTable) == id("fmt "))
                next = afterTable;
        }
        at = next;
    }
    return size;
}

// An AIFF or AIFC file whose header starts at `start`: big-endian sizes, odd chunks padded, the sound in "SSND"
// after an offset and a block size.
qint64 walkAiff(Walk& walk, qint64 start)
{
    const qint64 size = walk.size();
    qint64 soundEnd = -1;
    for (qint64 at = start + 12; at < size;) {
        quint32 marker = 0;
        quint32 size32 = 0;
        if (!walk.chunkAt(at, &marker, &size32) || size32 > kLongestJump)
            return soundEnd;
        const qint64 body = at + 8;
        if (marker == id("SSND")) {
            quint32 offset = 0;
            if (size32 < 8 || !walk.u32(body, &offset) || offset > size32 - 8)
                return soundEnd;
            if (body + qint64(size32) >= size)
                return size; // cut short
            soundEnd = body + size32;
            at = soundEnd + (size32 & 1);
            continue;
        }
        if (body + qint64(size32) > size)
            return soundEnd;
        at = body + size32 + (size32 & 1);
    }
    return size;
}

// Four characters libsndfile prints.
bool printable(quint32 marker)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const uchar c = uchar(marker >> shift);
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// An 8SVX or 16SV file: big-endian sizes and no pad bytes. libsndfile reads 20 bytes of a "VHDR" and 4 of
// a "CHAN" whatever their sizes say, goes on after the sound ("BODY"), steps over an unknown id that is not
// text to the next multiple of four, and stops in the last 4 bytes of the file.
qint64 walkSvx(Walk& walk, qint64 start)
{
    const qint64 size = walk.size();
    qint64 soundEnd = -1;
    bool channels = false;
    for (qint64 at = start + 12; at < size - 4;) {
        quint32 marker = 0;
        quint32 size32 = 0;
        if (!walk.chunkAt(at, &marker, &size32))
            return soundEnd;
        const qint64 body = at + 8;
        if (marker == id("BODY")) {
            if (body + qint64(size32) >= size)
                return size; // cut short
            at = soundEnd = body + size32;
            continue;
        }
        if (!printable(marker)) { // every id libsndfile knows is text
            // libsndfile ends its reading at a size that large, or at such an id on a multiple of four.
            if (size32 >= 0xFFFF0000 || (body - start) % 4 == 0)
                return soundEnd;
            at = body + 4 - (body - start) % 4;
            continue;
        }
        // A second "CHAN" counts the first one's bytes again.
        if ((marker == id("VHDR") && size32 != 20) || (marker == id("CHAN") && (channels || size32 < 4)))
            return soundEnd;
        channels = channels || marker == id("CHAN");
        if (size32 > kLongestJump || body + qint64(size32) > size)
            return soundEnd;
        at = body + size32;
    }
    return size;
}

// libsndfile's own test for an MPEG audio frame header.
bool mpegFrameHeader(quint32 h)
{
    return (h & 0xFFE00000) == 0xFFE00000 && (h & 0x00180000) != 0x00080000 && (h & 0x00060000) != 0
           && (h & 0x0000F000) != 0x0000F000 && (h & 0x00000C00) != 0x00000C00;
}

} // namespace

qint64 sndfileDoor(const ReadAt& read, qint64 size)
{
    Walk walk(read, size);
    // libsndfile skips ID3v2 tags in front of any file, as long as something follows them.
    qint64 start = 0;
    for (uchar header[10]; walk.idAt(start) >> 8 == (id("ID3 ") >> 8);) {
        const uchar version = uchar(walk.idAt(start));
        if (version < 2 || version > 4 || !walk.another() || !walk.bytes(start, header, 10))
            return -1;
        start += 10 + (qint64(header[6] & 0x7F) << 21 | qint64(header[7] & 0x7F) << 14
                       | qint64(header[8] & 0x7F) << 7 | qint64(header[9] & 0x7F));
        if (start >= size)
            return -1;
    }
    const quint32 form = walk.idAt(start);
    const quint32 type = walk.idAt(start + 8);
    if ((form == id("RIFF") || form == id("RIFX") || form == id("RF64")) && type == id("WAVE")) {
        walk.setBigEndian(form == id("RIFX"));
        return walkRiff(walk, start, form == id("RF64"));
    }
    if (form == id("FORM")) {
        walk.setBigEndian(true);
        if (type == id("AIFF") || type == id("AIFC"))
            return walkAiff(walk, start);
        if (type == id("8SVX") || type == id("16SV"))
            return walkSvx(walk, start);
        return -1;
    }
    // Streams whose own decoders walk them. libsndfile takes a start whose third word is 00020000h for
    // another format when the file's length fits it.
    if (start + 12 > size || type == 0x00020000)
        return -1;
    if (form == id("fLaC") || mpegFrameHeader(form))
        return size;
    // libsndfile's Vorbis reader keeps the header state of a stream it refuses; Vorbis is libvorbisfile's.
    if (form == id("OggS")) {
        uchar segments = 0;
        uchar packet[7];
        const bool vorbis = walk.bytes(start + 26, &segments, 1) && walk.bytes(start + 27 + segments, packet, 7)
                            && std::memcmp(packet, "\x01vorbis", 7) == 0;
        return vorbis ? -1 : size;
    }
    return -1;
}

} // namespace sonavi::audio
