#pragma once
// The frame headers of an MPEG audio stream read and changed as bytes: what TagLib does not give
// (emphasis, private and padding bits, the frame count without a Xing header, the encoder's mark) and the
// three header flags a user may set, with the frames' checksums kept right.

#include <QByteArray>
#include <QString>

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
};

// The header of the four bytes at p; valid is false for anything that is no frame header.
MpegHeader parseMpegHeader(const char* p);
// Whether b is a frame of the stream whose frame a is (one version, layer and rate).
bool sameStream(const MpegHeader& a, const MpegHeader& b);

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
