/*
 * Decodes MPEG audio frame headers and, on top of that, steps through streams, finds where the
 * sound ends, checks the frame count a header states and sets header flags. parseMpegHeader is the
 * base of it all. Since four bytes of junk can look like a header, a search for sound accepts a
 * place when three matching headers follow one another at the distances they state. The functions
 * that work on a file fetch bytes through a read callback, which may give fewer than asked for
 * near the end.
 */
#include "platform/tags/mpegstream.h"

#include "platform/tags/lyrics3tag.h"

#include <QtEndian>

namespace sonavi::platform::tags {

namespace {

// The index must lie between 1 and 14 and the layer between 1 and 3, which parseMpegHeader ensures
// before calling.
int bitrateOf(int version, int layer, int index)
{
    static const int table[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG 1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // MPEG 1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // MPEG 1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // MPEG 2 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // MPEG 2 layers II, III
    };
    const int row = version == 3 ? layer - 1 : (layer == 1 ? 3 : 4);
    return table[row][index];
}

// Offset of the Xing or Info header in a layer III frame.
int xingOffset(const MpegHeader& h) { return 4 + mpegSideInfoSize(h) + (h.protectedByCrc ? 2 : 0); }

// Whether the frame holds a Xing, Info or VBRI header, which takes the place of sound.
bool holdsVbrHeader(const char* frame, qsizetype inFrame, const MpegHeader& h)
{
    if (h.layer != 3)
        return false;
    const QByteArray bytes = QByteArray::fromRawData(frame, inFrame);
    // Past the end of the bytes, mid gives an empty array, so a short frame simply doesn't match.
    // The VBRI mark stands at byte 36 whatever the size of the side information.
    const QByteArray mark = bytes.mid(xingOffset(h), 4);
    return mark == "Xing" || mark == "Info" || bytes.mid(36, 4) == "VBRI";
}

// Offset of the encoder's tag behind the Xing or Info header, or -1.
qsizetype encoderTagOffset(const char* frame, qsizetype inFrame, const MpegHeader& h)
{
    // In MPEG 1 stereo without a CRC the mark is at 4 + 32 = 36. With all four optional fields
    // present, the encoder's tag follows at 36 + 8 + 112 = 156.
    const qsizetype x = xingOffset(h);
    if (h.layer != 3 || x + 8 > inFrame)
        return -1;
    const QByteArray mark(frame + x, 4);
    if (mark != "Xing" && mark != "Info")
        return -1;
    const quint32 flags = qFromBigEndian<quint32>(frame + x + 4);
    const qsizetype pos = x + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    // The nine bytes of the encoder's name must lie within the frame, as readMpegStreamFacts reads
    // them without a further check.
    return pos + 9 <= inFrame ? pos : -1;
}

// LAME keeps a CRC-16 (the reflected 0xA001 form) of its Info frame up to the checksum itself, header
// bytes included.
quint16 infoTagCrc(const char* frame, qsizetype length)
{
    // Starts from zero and takes the low bit first, unlike mpegFrameCrc, so the two can't stand in
    // for each other.
    quint16 crc = 0;
    for (qsizetype i = 0; i < length; ++i) {
        crc ^= quint8(frame[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

// Offset of the Info tag checksum in the first frame, or -1 when the frame has none.
qsizetype infoTagCrcOffset(const char* frame, qsizetype inFrame, const MpegHeader& h)
{
    const qsizetype tag = encoderTagOffset(frame, inFrame, h);
    // The checksum is the last two of the tag's 36 bytes. Tags of other encoders are left out.
    if (tag < 0 || tag + 36 > inFrame || QByteArray(frame + tag, 4) != "LAME")
        return -1;
    return tag + 34;
}

} // namespace

// Bit rate and channel mode are not compared, since they may change between the frames of one
// stream. Just b is tested for validity; a must be a valid header already.
bool sameStream(const MpegHeader& a, const MpegHeader& b)
{
    return b.valid && a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// Holds for layer III. Channel mode 3 is mono, and version 3 stands for MPEG 1.
int mpegSideInfoSize(const MpegHeader& h)
{
    const bool mono = h.channelMode == 3;
    return h.version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
}

// Reads four bytes without a bounds check, so the caller must have them. Test valid before using
// the other fields: a rejected header may have its version filled in already.
MpegHeader parseMpegHeader(const char* p)
{
    MpegHeader h;
    const auto b1 = quint8(p[1]), b2 = quint8(p[2]), b3 = quint8(p[3]);
    if (quint8(p[0]) != 0xFF || (b1 & 0xE0) != 0xE0)
        return h;
    h.version = (b1 >> 3) & 3;
    const int layerBits = (b1 >> 1) & 3;
    const int bitrateIndex = b2 >> 4;
    const int rateIndex = (b2 >> 2) & 3;
    // Reserved values must go before the tables are used, as rate index 3 or bit rate index 15
    // would read past them. Bit rate index 0 names no rate, so no frame length could be worked
    // out.
    if (h.version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return h;
    // The layer bits count backwards: 3 is layer I, 1 is layer III.
    h.layer = 4 - layerBits;
    h.protectedByCrc = (b1 & 1) == 0;
    h.bitrate = bitrateOf(h.version, h.layer, bitrateIndex);
    static const int rates[3] = {44100, 48000, 32000};
    // MPEG 2 halves the MPEG 1 rate and 2.5 quarters it: 44100 becomes 22050 or 11025.
    h.sampleRate = rates[rateIndex] / (h.version == 3 ? 1 : h.version == 2 ? 2 : 4);
    h.padding = (b2 >> 1) & 1;
    h.privateBit = b2 & 1;
    h.channelMode = b3 >> 6;
    h.copyrighted = (b3 >> 3) & 1;
    h.original = (b3 >> 2) & 1;
    h.emphasis = b3 & 3;
    if (h.layer == 1)
        h.frameLength = (12 * h.bitrate * 1000 / h.sampleRate + int(h.padding)) * 4;
    else if (h.layer == 3 && h.version != 3)
        h.frameLength = 72 * h.bitrate * 1000 / h.sampleRate + int(h.padding);
    else
        h.frameLength = 144 * h.bitrate * 1000 / h.sampleRate + int(h.padding);
    h.samples = h.layer == 1 ? 384 : h.layer == 3 && h.version != 3 ? 576 : 1152;
    // A valid frame is longer than its header, so loops that step by frameLength do move forward.
    h.valid = h.frameLength > 4;
    return h;
}

qsizetype chainedMpegFrames(const char* data, qsizetype size, qsizetype within, const MpegHeader* of)
{
    // Returns the earliest start below within from which three headers of one stream follow each
    // other. Bytes up to size may be read to confirm it, and a given "of" limits the search to its
    // stream.
    for (qsizetype start = 0; start < within && start + 4 <= size; ++start) {
        const MpegHeader first = parseMpegHeader(data + start);
        if (!first.valid || (of && !sameStream(*of, first)))
            continue;
        qsizetype at = start + first.frameLength;
        int chained = 1;
        // Of the third frame just the header has to be there; its body may run past the data. A
        // stretch of one or two frames at the end is not accepted as a chain.
        for (; chained < 3 && at + 4 <= size; ++chained) {
            const MpegHeader next = parseMpegHeader(data + at);
            if (!sameStream(first, next))
                break;
            at += next.frameLength;
        }
        if (chained == 3)
            return start;
    }
    return -1;
}

MpegWalk walkMpegFrames(const MpegRead& read, qint64 first, qint64 end, qint64 bound)
{
    MpegWalk walk;
    QByteArray block;
    qint64 blockAt = 0;
    // The bytes [at, at + size) of the file, read in blocks; nullptr past its end.
    const auto bytesAt = [&](qint64 at, qint64 size) -> const char* {
        // Steps of a few hundred bytes are served from one block. A pointer from here holds until
        // the next call, which may replace the block, so each one is used up before another is
        // asked for.
        if (at < blockAt || at + size > blockAt + block.size()) {
            block = read(at, qMax<qint64>(size, kMpegSyncWithin));
            blockAt = at;
        }
        return at + size <= blockAt + block.size() ? block.constData() + (at - blockAt) : nullptr;
    };
    const char* head = first >= 0 ? bytesAt(first, 4) : nullptr;
    MpegHeader stream = head ? parseMpegHeader(head) : MpegHeader{};
    if (!stream.valid)
        return walk;
    int firstBitrate = 0;
    qint64 pos = first;
    for (;;) {
        // Leaving on the bound doesn't set whole, which tells the caller that the stream may go
        // on.
        if (bound >= 0 && pos - first >= bound)
            break;
        const char* at = pos + 4 <= end ? bytesAt(pos, 4) : nullptr;
        const MpegHeader h = at ? parseMpegHeader(at) : MpegHeader{};
        // A last frame that runs past end is not taken, so it adds neither to the count nor to the
        // bytes.
        bool take = h.valid && pos + h.frameLength <= end && sameStream(stream, h);
        if (!take && h.valid && pos + h.frameLength <= end) {
            // A file of another sample rate, version or layer joined on: its frames follow one another from here.
            const qint64 size = qMin<qint64>(kThreeMpegFrames, end - pos);
            // With a window of 1 the chain has to begin at this very frame, not somewhere behind
            // it.
            const char* here = bytesAt(pos, size);
            take = here && chainedMpegFrames(here, size, 1, &h) == 0;
        }
        if (take) {
            stream = h;
            // Just the first frame is looked at for a Xing, Info or VBRI header. All later ones
            // count as sound.
            const char* frame = pos == first ? bytesAt(pos, h.frameLength) : nullptr;
            const bool sound = !frame || !holdsVbrHeader(frame, h.frameLength, h);
            if (sound) {
                // A firstBitrate of 0 means that no sounding frame has been seen, so a header
                // frame of another bit rate doesn't make the stream variable.
                walk.variableBitrate = walk.variableBitrate || (firstBitrate != 0 && h.bitrate != firstBitrate);
                firstBitrate = firstBitrate ? firstBitrate : h.bitrate;
                ++walk.frames;
                // Added up frame by frame, because a joined-on part may have another sample rate.
                // A frame of 1152 samples at 44100 Hz adds about 0.026 seconds.
                walk.seconds += double(h.samples) / h.sampleRate;
            }
            pos += h.frameLength;
            continue;
        }
        // A file joined on may bring its own ID3v2 tag, which a player passes over whatever it holds.
        const char* tag = pos + 10 <= end ? bytesAt(pos, 10) : nullptr;
        if (const qint64 tagBytes = tag ? id3v2TagBytes(tag, 10) : -1; tagBytes > 0 && pos + tagBytes < end) {
            pos += tagBytes;
            continue;
        }
        const qint64 from = pos + 1;
        // The extra three frames let a chain that starts at the last allowed byte still be
        // confirmed.
        const qint64 size = qMin<qint64>(kMpegSyncWithin + kThreeMpegFrames, end - from);
        const char* ahead = size >= 4 ? bytesAt(from, size) : nullptr;
        const qsizetype next = ahead ? chainedMpegFrames(ahead, size, kMpegSyncWithin) : -1;
        // With no further frames in reach the walk has ended by itself, and pos stays behind the
        // last frame or tag passed.
        if (next < 0) {
            walk.whole = true;
            break;
        }
        pos = from + next;
    }
    // Includes tags and junk passed over between frames, so it is a distance in the file and not
    // the sum of the frame lengths.
    walk.bytes = pos - first;
    return walk;
}

// Tests whether frames lie where a constant bit rate puts them. first_, least_ and most_ outlast
// the call, so pieces from several places in a file, each with its own offset, are measured
// against one grid.
bool MpegGrid::holds(const char* data, qsizetype size, qint64 offset)
{
    const qsizetype start = chainedMpegFrames(data, size, size, &first_);
    if (start < 0)
        return false;
    const int perKbit = first_.layer == 1 ? 48 : first_.layer == 3 && first_.version != 3 ? 72 : 144;
    // Positions are multiplied by the sample rate to stay in whole numbers, since the exact frame
    // length is mostly a fraction. At 128 kbit/s and 44100 Hz a frame is 18432000 units, about
    // 417.96 bytes.
    const qint64 frame = qint64(perKbit) * first_.bitrate * 1000; // bytes times the sample rate, padding aside
    const qint64 slot = (first_.layer == 1 ? 4 : 1) * qint64(first_.sampleRate);
    for (qsizetype at = start; at + 4 <= size;) {
        const MpegHeader h = parseMpegHeader(data + at);
        if (!h.valid) // the end of the sound, unless frames follow: a tag or junk between them, or a file joined on
            return chainedMpegFrames(data + at, size - at, size - at) < 0;
        if (!sameStream(first_, h) || h.bitrate != first_.bitrate || h.channelMode != first_.channelMode)
            return false;
        const qint64 place = (offset + at) * first_.sampleRate;
        // The signed distance to the nearest grid line. In that example, frames at bytes 0, 417
        // and 835 give 0, -42300 and -40500, a spread below the slot of 44100. A third frame at
        // 834 would give -84600 and fail.
        const qint64 off = place - (place + frame / 2) / frame * frame;
        least_ = qMin(least_, off);
        most_ = qMax(most_, off);
        if (most_ - least_ >= slot)
            return false;
        at += h.frameLength;
    }
    return true;
}

quint16 mpegFrameCrc(const char* frame, int sideInfoSize)
{
    // Covers the last two header bytes and the side information, high bit first. Bytes 4 and 5 are
    // left out because the checksum itself is stored there. The frame must hold 6 + sideInfoSize
    // bytes.
    quint16 crc = 0xFFFF;
    const auto feed = [&crc](quint8 byte) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool top = ((crc >> 15) & 1) != ((byte >> bit) & 1);
            crc = quint16(crc << 1);
            if (top)
                crc ^= 0x8005;
        }
    };
    feed(quint8(frame[2]));
    feed(quint8(frame[3]));
    for (int i = 0; i < sideInfoSize; ++i)
        feed(quint8(frame[6 + i]));
    return crc;
}

MpegStatedFrames statedMpegFrames(const char* frame, qsizetype size)
{
    const MpegHeader h = size >= 4 ? parseMpegHeader(frame) : MpegHeader{};
    if (!h.valid || h.layer != 3)
        return {};
    // Kept within the frame, so that a mark in the bytes behind it isn't taken for its header.
    const qsizetype inFrame = qMin<qsizetype>(h.frameLength, size);
    const QByteArray bytes = QByteArray::fromRawData(frame, inFrame);
    const int x = xingOffset(h);
    const QByteArray mark = bytes.mid(x, 4);
    if (mark == "Xing" || mark == "Info") {
        // A number that is not flagged, or whose bytes are cut off, comes back as 0 and counts as
        // not stated.
        const quint32 flags = x + 8 <= inFrame ? qFromBigEndian<quint32>(frame + x + 4) : 0;
        const bool counted = (flags & 1) && x + 12 <= inFrame;
        // The byte count moves up when there is no frame count: it is at x + 12 with both flags
        // and at x + 8 with flag 2 alone.
        const qsizetype bytesAt = x + 8 + ((flags & 1) ? 4 : 0);
        const bool sized = (flags & 2) && bytesAt + 4 <= inFrame;
        return {counted ? qint64(qFromBigEndian<quint32>(frame + x + 8)) : 0,
                sized ? qint64(qFromBigEndian<quint32>(frame + bytesAt)) : 0, false};
    }
    // VBRI has no flags: the byte count is at 10 and the frame count at 14 behind the mark, so 18
    // bytes must be there.
    if (bytes.mid(36, 4) == "VBRI" && 36 + 18 <= inFrame)
        return {qFromBigEndian<quint32>(frame + 36 + 14), qFromBigEndian<quint32>(frame + 36 + 10), true};
    return {};
}

qint64 id3v2TagBytes(const char* head, qsizetype size)
{
    if (size < 10 || QByteArray::fromRawData(head, 3) != "ID3" || quint8(head[3]) == 0xFF || quint8(head[4]) == 0xFF
        || ((quint8(head[6]) | quint8(head[7]) | quint8(head[8]) | quint8(head[9])) & 0x80))
        return -1;
    // Each byte carries seven bits, and the test above made sure the top ones are clear. 00 00 02
    // 01 means 2 * 128 + 1 = 257, which with the 10-byte header makes 267. Flag 0x10 announces a
    // footer of 10 more.
    const qint64 body = qint64(head[6]) << 21 | qint64(head[7]) << 14 | qint64(head[8]) << 7 | qint64(head[9]);
    return (quint8(head[5]) & 0x10 ? 20 : 10) + body;
}

namespace {

// Whether a chain of frames starts within kMpegSyncWithin bytes from `at`, as a player finds it, and before `end`;
// ID3v2 tags there are passed over.
bool framesBehind(const MpegRead& read, qint64 at, qint64 end)
{
    for (int tags = 0; tags < 16 && at + 10 <= end; ++tags) {
        const QByteArray head = read(at, 10);
        const qint64 tag = id3v2TagBytes(head.constData(), head.size());
        if (tag < 0)
            break;
        at += tag;
    }
    // A tag that reaches beyond end makes this negative, and the answer is then no.
    const qint64 size = qMin<qint64>(kMpegSyncWithin + kThreeMpegFrames, end - at);
    if (size < 4)
        return false;
    const QByteArray bytes = read(at, size);
    return chainedMpegFrames(bytes.constData(), bytes.size(), kMpegSyncWithin) >= 0;
}

} // namespace

bool statedMpegFramesHold(const MpegRead& read, const MpegStatedFrames& stated, qint64 first, qint64 soundEnd,
                          qint64 hidden)
{
    const QByteArray head = read(first, 4);
    const MpegHeader h = head.size() == 4 ? parseMpegHeader(head.constData()) : MpegHeader{};
    if (stated.frames <= 0 || !h.valid)
        return false;
    // Without a stated byte count, the length of the first frame serves as the average.
    const qint64 bytes = stated.bytes > 0 ? stated.bytes : stated.frames * h.frameLength;
    // No frame is longer than a third of three: a crafted header's average one is.
    const qint64 few = 4 * qBound<qint64>(h.frameLength, bytes / stated.frames, kThreeMpegFrames / 3);
    // Counted from the first frame: a file that ends more than a few frames before the stated end was cut short, also
    // where a front tag's size would explain the end. Behind the end, the rest of the stream's last frame holds no
    // chain.
    const qint64 end = first + bytes;
    // Two things must be true: the stated end lies at most a few frames past the end of the sound,
    // and no further frames start behind it, as they would after a joined-on file. hidden shortens
    // the stretch searched for such frames and has no part in the first test.
    return end <= soundEnd + few && !framesBehind(read, end, soundEnd - hidden);
}

bool statedCountReached(qint64 statedFrames, qint64 countedFrames)
{
    // A stated 1000 accepts 998 to 1002. A count of zero states nothing and is not reached.
    return statedFrames > 0 && qAbs(countedFrames - statedFrames) <= 2;
}

bool statedMpegFramesReached(const MpegRead& read, const MpegStatedFrames& stated, qint64 first, qint64 soundEnd,
                             qint64 bound)
{
    if (stated.frames <= 0)
        return false;
    qint64 frames = 0;
    qint64 walked = 0; // bytes walked or looked through, against the bound
    // What remains of the bound for the next walk; -1 passes on that there is none.
    const auto left = [&] { return bound < 0 ? qint64(-1) : bound - walked; };
    for (qint64 at = first; at >= 0;) {
        const MpegWalk walk = walkMpegFrames(read, at, soundEnd, left());
        frames += walk.frames;
        walked += walk.bytes;
        // Gives up when the walk was stopped by the bound, found no frame at its start, or has
        // already counted more than the stated number allows.
        if (!walk.whole || walk.bytes <= 0 || frames > stated.frames + 2)
            return false;
        // Behind a stretch too long to pass over, the next chain of frames, wherever it stands.
        qint64 next = -1;
        // Goes on in steps of kMpegSyncWithin, while each read takes in three frames more, so a
        // chain that begins just before a step's end is not lost.
        for (qint64 from = at + walk.bytes; next < 0 && from + 4 <= soundEnd; from += kMpegSyncWithin) {
            if (bound >= 0 && walked >= bound)
                return false;
            const QByteArray bytes = read(from, qMin<qint64>(kMpegSyncWithin + kThreeMpegFrames, soundEnd - from));
            const qsizetype found = chainedMpegFrames(bytes.constData(), bytes.size(), kMpegSyncWithin);
            next = found >= 0 ? from + found : -1;
            // Bytes looked through cost as much reading as bytes walked, so they count against the
            // bound too.
            walked += kMpegSyncWithin;
        }
        // Stays -1 when no chain was found, which ends the outer loop.
        at = next;
    }
    return statedCountReached(stated.frames, frames);
}

qint64 mpegSoundEnd(const MpegRead& read, qint64 size)
{
    qint64 end = size;
    // The tags stand in any order, ID3v1 only at the very end; more of them than this are no real file's.
    bool found = true;
    // Takes one tag off the end per round, so they may be stacked in different orders. It stops
    // when none is recognised or when a tag's size doesn't fit the file.
    for (int tags = 0; found && end > 0 && tags < 16; ++tags) {
        const QByteArray tail = read(qMax<qint64>(0, end - 128), qMin<qint64>(end, 128));
        const qsizetype at = tail.size(); // tail ends at end
        found = true;
        if (end == size && at == 128 && tail.startsWith("TAG")) {
            end -= 128;
        } else if (at >= 32 && tail.mid(at - 32, 8) == "APETAGEX") {
            // An APE size counts the items and the footer but not the header, which the top flag
            // bit announces. A size of 232 with that bit set takes off 264 bytes.
            const char* footer = tail.constData() + at - 32;
            const qint64 tag = qint64(qFromLittleEndian<quint32>(footer + 12))
                               + ((qFromLittleEndian<quint32>(footer + 20) & 0x80000000u) ? 32 : 0);
            found = tag >= 32 && tag <= end;
            end -= found ? tag : 0;
        } else if (const qint64 lyrics = lyrics3TagStart(read, end); lyrics >= 0) {
            end = lyrics;
        } else if (at >= 10 && tail.mid(at - 10, 3) == "3DI") {
            // The footer is laid out like the header but for its mark, so with the mark replaced
            // id3v2TagBytes can read it. The tag is taken off if "ID3" really stands at the start
            // that this gives.
            QByteArray header = tail.right(10);
            header.replace(0, 3, "ID3");
            const qint64 tag = id3v2TagBytes(header.constData(), header.size());
            found = tag > 0 && tag <= end && read(end - tag, 3) == "ID3";
            end -= found ? tag : 0;
        } else {
            found = false;
        }
    }
    return end;
}

MpegStreamFacts readMpegStreamFacts(const QByteArray& data, qsizetype first)
{
    MpegStreamFacts facts;
    if (first < 0 || first + 4 > data.size())
        return facts;
    const MpegHeader h = parseMpegHeader(data.constData() + first);
    if (!h.valid)
        return facts;

    const char* frame = data.constData() + first;
    const qsizetype inFrame = qMin<qsizetype>(h.frameLength, data.size() - first);
    if (h.layer == 3) {
        const int x = xingOffset(h);
        const QByteArray mark = QByteArray(frame, inFrame).mid(x, 4);
        const MpegStatedFrames stated = statedMpegFrames(frame, inFrame);
        const MpegRead read = [&data](qint64 offset, qint64 size) { return data.mid(offset, size); };
        const qint64 soundEnd = mpegSoundEnd(read, data.size());
        // The cheaper check by byte position comes first; the walk through the frames runs if that
        // one fails. Here it has no bound, as the data is in memory already.
        if (statedMpegFramesHold(read, stated, first, soundEnd)
            || statedMpegFramesReached(read, stated, first, soundEnd, -1))
            facts.frames = qint32(qMin<qint64>(stated.frames, 0x7FFFFFFF));
        if ((mark == "Xing" || mark == "Info") && x + 8 <= inFrame) {
            facts.variableBitrate = mark == "Xing";
            // The name ends at the first byte that is not printable ASCII, after nine characters
            // at the latest.
            if (const qsizetype pos = encoderTagOffset(frame, inFrame, h); pos >= 0)
                for (int i = 0; i < 9 && frame[pos + i] >= 0x20 && frame[pos + i] < 0x7F; ++i)
                    facts.encoder += QLatin1Char(frame[pos + i]);
            facts.encoder = facts.encoder.trimmed();
            if (facts.encoder.isEmpty())
                facts.encoder = QString::fromLatin1(mark);
        } else if (stated.vbri) {
            facts.variableBitrate = true;
            facts.encoder = QStringLiteral("FhG");
        }
        // A stated count that neither check confirmed is dropped, and the frames are counted below
        // instead.
        if (facts.frames > 0)
            return facts;
    }

    const MpegWalk walk = walkMpegFrames([&data](qint64 offset, qint64 size) { return data.mid(offset, size); },
                                         first, data.size(), -1);
    facts.frames = qint32(qMin<qint64>(walk.frames, 0x7FFFFFFF));
    // Once a header has named the encoder, its word on the bit rate stands; otherwise the walk
    // decides.
    if (facts.encoder.isEmpty())
        facts.variableBitrate = walk.variableBitrate;
    return facts;
}

bool setMpegFlag(QByteArray& data, qsizetype first, MpegFlag flag, bool on)
{
    if (first < 0 || first + 4 > data.size())
        return false;
    const MpegHeader h = parseMpegHeader(data.constData() + first);
    // The checksum written below covers layer III side information, so protected frames of other
    // layers are refused.
    if (!h.valid || (h.protectedByCrc && h.layer != 3))
        return false;
    int byte = 3;
    quint8 mask = 0x08;
    switch (flag) {
    case MpegFlag::Copyrighted: break;
    case MpegFlag::Original: mask = 0x04; break;
    case MpegFlag::Private: byte = 2; mask = 0x01; break;
    }
    const qsizetype inFirst = qMin<qsizetype>(h.frameLength, data.size() - first);
    const qsizetype infoCrc = infoTagCrcOffset(data.constData() + first, inFirst, h);
    // Must be found out before the loop changes the bytes it covers. A checksum that didn't match
    // beforehand is left as it is.
    const bool infoCrcHeld = infoCrc >= 0
                             && qFromBigEndian<quint16>(data.constData() + first + infoCrc)
                                    == infoTagCrc(data.constData() + first, infoCrc);
    for (qsizetype pos = first; pos + 4 <= data.size();) {
        const MpegHeader next = parseMpegHeader(data.constData() + pos);
        // Stops at the first frame that is cut off or of another stream; whatever follows keeps
        // its flags.
        if (!sameStream(h, next) || pos + next.frameLength > data.size())
            break;
        char* frame = data.data() + pos;
        frame[byte] = char(on ? quint8(frame[byte]) | mask : quint8(frame[byte]) & ~mask);
        // The flag bits lie in the two header bytes that the frame checksum covers, so it has to
        // be worked out again.
        if (next.protectedByCrc) {
            const int side = mpegSideInfoSize(next);
            if (6 + side > next.frameLength)
                return false;
            qToBigEndian<quint16>(mpegFrameCrc(frame, side), frame + 4);
        }
        pos += next.frameLength;
    }
    // Comes after the loop because this checksum covers the first frame's header, with the changed
    // flag, and any frame checksum.
    if (infoCrcHeld)
        qToBigEndian<quint16>(infoTagCrc(data.constData() + first, infoCrc), data.data() + first + infoCrc);
    return true;
}

bool mpegInfoTagCrcHolds(const QByteArray& data, qsizetype first)
{
    if (first < 0 || first + 4 > data.size())
        return false;
    const MpegHeader h = parseMpegHeader(data.constData() + first);
    const qsizetype inFirst = qMin<qsizetype>(h.frameLength, data.size() - first);
    const qsizetype at = h.valid ? infoTagCrcOffset(data.constData() + first, inFirst, h) : -1;
    // False both when the first frame has no such checksum and when the stored one differs from
    // the bytes.
    return at >= 0 && qFromBigEndian<quint16>(data.constData() + first + at) == infoTagCrc(data.constData() + first, at);
}

} // namespace sonavi::platform::tags
