/*
 * Collects facts from the bytes of one MPEG layer III frame, going from its header to the Xing or
 * Info header and on to the encoder's tag. Each stage needs the one before it, and the first that
 * is missing or cut off returns what was found so far, so fields left at their defaults mean
 * unknown.
 */
#include "platform/tags/mpegframe.h"

#include <QtEndian>

namespace sonavi::platform::tags {

FirstFrameFacts readFirstFrameFacts(const QByteArray& frame)
{
    FirstFrameFacts facts;
    if (frame.size() < 4 || quint8(frame[0]) != 0xFF || (quint8(frame[1]) & 0xE0) != 0xE0)
        return facts;
    const int version = (quint8(frame[1]) >> 3) & 3; // 3 = MPEG 1, 2 = MPEG 2, 0 = MPEG 2.5
    const int layer = (quint8(frame[1]) >> 1) & 3;   // 1 = layer III
    const int bitrateIndex = quint8(frame[2]) >> 4;
    const bool mono = (quint8(frame[3]) >> 6) == 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15)
        return facts;

    static const int mpeg1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int mpeg2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    // Index 9 means 128 kbit/s in MPEG 1 but 80 in MPEG 2 and 2.5.
    facts.frameBitrate = version == 3 ? mpeg1[bitrateIndex] : mpeg2[bitrateIndex];
    facts.frameLength = parseMpegHeader(frame.constData()).frameLength;
    facts.stated = statedMpegFrames(frame.constData(), frame.size());

    // The Xing header follows the side information.
    const int sideInfo = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    qsizetype pos = 4 + sideInfo;
    const QByteArray mark = frame.mid(pos, 4);
    if (mark != "Xing" && mark != "Info")
        return facts;
    facts.constantBitrate = mark == "Info";
    if (frame.size() < pos + 8)
        return facts;
    const quint32 flags = qFromBigEndian<quint32>(frame.constData() + pos + 4);
    // Each flag bit announces an optional field, and these push the encoder's tag back. With all
    // four set it starts 8 + 4 + 4 + 100 + 4 = 120 bytes behind the mark.
    pos += 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);

    // LAME tag (also written by libavformat): nine bytes of encoder name, then 12 bits of delay and
    // 12 bits of padding at offset 21.
    const QByteArray encoder = frame.mid(pos, 4);
    if ((encoder != "LAME" && encoder != "Lavf" && encoder != "Lavc") || frame.size() < pos + 24)
        return facts;
    // The two 12-bit numbers share the middle byte: 24 04 50 in hex gives a delay of 0x240 = 576
    // and a padding of 0x450 = 1104.
    const auto b0 = quint8(frame[pos + 21]);
    const auto b1 = quint8(frame[pos + 22]);
    const auto b2 = quint8(frame[pos + 23]);
    facts.encoderDelay = (b0 << 4) | (b1 >> 4);
    facts.encoderPadding = ((b1 & 0x0F) << 8) | b2;
    facts.hasGap = true;
    return facts;
}

} // namespace sonavi::platform::tags
