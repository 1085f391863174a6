#pragma once
// The frame headers of an MPEG audio stream read and changed as bytes: what TagLib does not give
// (emphasis, private and padding bits, the frame count without a Xing header, the encoder's mark) and the
// three header flags a user may set, with the frames' checksums kept right.

#include <QByteArray>
#include <QString>
#include <functional>

namespace sonavi::platform::tags {

struct MpegHeader {
    bool valid = false;
    int version = 0;    // 3 = MPEG 1, 2 = MPEG 2, 0 = MPEG 2.5 (the header's two bits)
    int layer = 0;      // 1, 2 or 3
    bool protectedByCrc = false;
    int bitrate = 0;    // kbit/s
    int sampleRate = 0; // Hz
    bool padding = false;
    bool privateBit = false;
    int channelMode = 0; // 3 = mono
    bool copyrighted = false;
    bool original = false;
    int emphasis = 0;
    int frameLength = 0; // bytes, header included
    int samples = 0;     // per channel
};

// The header of the four bytes at p; valid is false for anything that is no frame header.
MpegHeader parseMpegHeader(const char* p);
// Whether b is a frame of the stream whose frame a is (one version, layer and rate).
bool sameStream(const MpegHeader& a, const MpegHeader& b);

// A player looks this far for the next frames of a stream: a stretch of bad bytes mid-stream of up to
// kMpegSyncWithin bytes is passed over, a longer one ends the stream (but see statedMpegFramesReached). Three frames
// take at most kThreeMpegFrames bytes (layer II, 160 kbit/s, 8 kHz, padded).
constexpr qsizetype kMpegSyncWithin = 64 * 1024;
constexpr qsizetype kThreeMpegFrames = 3 * 2881;

// Where three frames of one stream (of the stream of `of`, where given) start one behind the other in
// data[0, size), the first before `within`; -1 where none does.
qsizetype chainedMpegFrames(const char* data, qsizetype size, qsizetype within, const MpegHeader* of = nullptr);

// Up to `size` bytes of a file at `offset`; fewer at its end.
using MpegRead = std::function<QByteArray(qint64 offset, qint64 size)>;

// The bytes of the ID3v2 tag whose header is at head (header and footer included); -1 where head holds none.
qint64 id3v2TagBytes(const char* head, qsizetype size);

struct MpegWalk {
    qint64 frames = 0;  // frames of sound: not the one of a Xing, Info or VBRI header
    double seconds = 0; // of those frames, each at its own sample rate
    qint64 bytes = 0;   // walked from the first frame on
    bool whole = false; // the walk reached the stream's end, not its bound
    bool variableBitrate = false;
};

// Walks the frame headers (no decode) of the stream whose first frame starts at `first`, reading the file
// through read(offset, size), up to `end` or until `bound` bytes are walked (no bound when negative). Files
// joined one behind the other play as one: the walk goes on where frames of another sample rate, version or
// layer follow one another. Bytes that break the stream are passed over where frames go on within
// kMpegSyncWithin bytes, as a player does; the stream ends where they don't.
MpegWalk walkMpegFrames(const MpegRead& read, qint64 first, qint64 end, qint64 bound);

// The frames of a constant-bitrate stream stand on the grid its first frame sets: each keeps that frame's header
// (bit rate, sample rate, layer, version, channel mode) and starts where the frames before it end, their padding
// spread as encoders spread it to keep the rate: less than a slot (a byte, four in layer I) from the place that
// the exact frame size gives. Bytes or frames of another rate between them shift the frames behind off that grid.
class MpegGrid {
public:
    explicit MpegGrid(const MpegHeader& first) : first_(first) {}
    // Takes the frames that follow one another in data[0, size) from the first three chained there on, data
    // starting `offset` bytes behind the first frame; false where one is off the grid of the frames taken so far,
    // where data holds none, or where frames follow bytes that are no frame (a tag, junk, a file joined on).
    bool holds(const char* data, qsizetype size, qint64 offset);

private:
    MpegHeader first_;
    // The least and the most that the frames taken stand off their exact places, in bytes times the sample rate.
    qint64 least_ = 0;
    qint64 most_ = 0;
};

// The frames a stream's first frame states in a Xing or Info header (with its frame count) or a VBRI header;
// 0 where it states none. frame: the frame's bytes from its sync on, `size` of them at hand.
struct MpegStatedFrames {
    qint64 frames = 0;
    qint64 bytes = 0;  // of the stream, where the header states them
    bool vbri = false; // a VBRI header, which decoders take for a frame of sound
};
MpegStatedFrames statedMpegFrames(const char* frame, qsizetype size);

// Whether the frames that the first frame at `first` states are all the sound the file holds, so that their count
// gives its length: counted from the first frame, they end where they say, give or take a few frames, before soundEnd
// (an end a front tag's size early is a file cut short), and no chain of frames stands in the bytes behind them there
// (an ID3v2 tag passed over), where a file joined on would go on. Only the bytes behind their end are read, not the
// frames. read may show the file without a stretch of `hidden` bytes that holds no frames, between the frames and the
// tags at the end.
bool statedMpegFramesHold(const MpegRead& read, const MpegStatedFrames& stated, qint64 first, qint64 soundEnd,
                          qint64 hidden = 0);

// Frames that a count found behind stretches of bad bytes too long to pass over prove the stated count where they
// number it, give or take the frame a stretch cuts.
bool statedCountReached(qint64 statedFrames, qint64 countedFrames);

// Whether the frames that the first frame at `first` states are all there although bad bytes stand between them,
// longer stretches than a player passes over: the frames walked from the first on, and on behind each such stretch up
// to soundEnd, number what it states. Walks no further than `bound` bytes (no bound when negative).
bool statedMpegFramesReached(const MpegRead& read, const MpegStatedFrames& stated, qint64 first, qint64 soundEnd,
                             qint64 bound);

// Where the sound of an MPEG file of `size` bytes ends: before the tags at its end, which are no sound (ID3v1, APE,
// Lyrics3 in either version, an ID3v2 tag with its footer). Reads their marks only.
qint64 mpegSoundEnd(const MpegRead& read, qint64 size);

struct MpegStreamFacts {
    qint32 frames = 0;
    bool variableBitrate = false;
    QString encoder;
};

// Facts of the stream whose first frame starts at first in data (the file's bytes). The frame count and
// the bit-rate test come from a Xing or VBRI header where one is present, else from walking the frames.
MpegStreamFacts readMpegStreamFacts(const QByteArray& data, qsizetype first);

enum class MpegFlag { Copyrighted, Original, Private };

// Sets (on) or clears flag in every frame from first on. Frames with a checksum get it computed anew, and
// so does a LAME Info tag's own checksum; a protected layer I or II stream, whose checksum covers more
// than the header, is refused (false).
bool setMpegFlag(QByteArray& data, qsizetype first, MpegFlag flag, bool on);

// CRC-16 of a protected layer III frame as its header stores it after the four header bytes.
quint16 mpegFrameCrc(const char* frame, int sideInfoSize);
int mpegSideInfoSize(const MpegHeader& h);
// Whether the first frame holds a LAME Info tag whose own checksum is right.
bool mpegInfoTagCrcHolds(const QByteArray& data, qsizetype first);

} // namespace sonavi::platform::tags
