/*
 * Picks the stream facts of AAC, Monkey's Audio and Musepack files out of a block of bytes already
 * in memory; nothing here opens a file. Each reader steps over a leading ID3v2 tag, looks for its
 * format's mark there, checks that the fields it wants lie within the bytes, and sets valid last.
 * An early return therefore hands back valid = false, though fields read before it may be filled.
 * The helpers' reads check no bounds themselves, so the length tests must stay ahead of them.
 */
#include "platform/tags/streamformats.h"

#include <QtEndian>

namespace sonavi::platform::tags {

namespace {

// The caller makes sure that at + 4 (at + 2 for le16) lies within d; the offset needs no
// alignment.
quint32 le32(const QByteArray& d, qsizetype at) { return qFromLittleEndian<quint32>(d.constData() + at); }
quint16 le16(const QByteArray& d, qsizetype at) { return qFromLittleEndian<quint16>(d.constData() + at); }

// Bits read from the front, for ADIF.
class BitReader {
public:
    // d is held by reference and must outlive the reader; start counts bytes, the position kept
    // counts bits.
    BitReader(const QByteArray& d, qsizetype start) : d_(d), bit_(start * 8) {}
    bool has(int n) const { return bit_ + n <= d_.size() * 8; }
    // Takes the highest bit of a byte first. Beyond 32 bits the early ones are shifted out, so
    // read(72) serves only to step over a field.
    quint32 read(int n)
    {
        quint32 v = 0;
        for (int i = 0; i < n; ++i, ++bit_)
            v = (v << 1) | ((quint8(d_[bit_ / 8]) >> (7 - bit_ % 8)) & 1);
        return v;
    }

private:
    const QByteArray& d_;
    qsizetype bit_;
};

// Indexed by two-bit fields, so the four entries cover every value without a range check.
const char* const aacProfiles[4] = {"Main", "LC", "SSR", "LTP"};

} // namespace

qsizetype skipLeadingId3v2(const QByteArray& data)
{
    if (data.size() < 10 || !data.startsWith("ID3"))
        return 0;
    qsizetype size = 0;
    // Seven bits count in each size byte: 00 00 02 01 gives 2 * 128 + 1 = 257. The 10-byte header
    // is not in that size, nor the footer that flag 0x10 announces, so the tag ends at 267, or 277
    // with a footer.
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (quint8(data[i]) & 0x7F);
    size += 10 + ((quint8(data[5]) & 0x10) ? 10 : 0);
    // A tag running past the bytes at hand gives their end, where the readers find no mark.
    return qMin(size, data.size());
}

AacFacts readAacFacts(const QByteArray& data)
{
    AacFacts facts;
    const qsizetype at = skipLeadingId3v2(data);
    if (data.mid(at, 4) == "ADIF") {
        BitReader bits(data, at + 4);
        // One check for all the reads below, made for the longest layout: 129 bits, so 17 bytes
        // must follow the mark even where the optional fields are absent.
        if (!bits.has(1 + 72 + 1 + 1 + 1 + 23 + 4 + 20 + 4 + 2))
            return facts;
        if (bits.read(1)) // copyright id present
            bits.read(72);
        bits.read(2);                           // original, home
        const bool variable = bits.read(1) != 0; // bitstream type
        bits.read(23);                          // bit rate
        bits.read(4);                           // program config elements - 1
        // Only a constant rate header has this field; reading it for a variable one would take the
        // profile from the wrong bits.
        if (!variable)
            bits.read(20); // buffer fullness
        bits.read(4);      // element instance tag
        facts.profile = QString::fromLatin1(aacProfiles[bits.read(2)]);
        facts.headerType = QStringLiteral("ADIF");
        facts.bitrateType = variable ? QStringLiteral("VBR") : QStringLiteral("CBR");
        facts.valid = true;
        return facts;
    }
    // The mask leaves out the MPEG version bit (0x08) and the CRC bit (0x01), so F0, F1, F8 and F9
    // pass. The layer bits must be 0, which turns away MP3 frames: FB & F6 is F2.
    if (at + 7 > data.size() || quint8(data[at]) != 0xFF || (quint8(data[at + 1]) & 0xF6) != 0xF0)
        return facts;
    facts.profile = QString::fromLatin1(aacProfiles[quint8(data[at + 2]) >> 6]);
    facts.headerType = QStringLiteral("ADTS");
    // A buffer fullness of 0x7FF marks a variable bit rate.
    const int fullness = ((quint8(data[at + 5]) & 0x1F) << 6) | (quint8(data[at + 6]) >> 2);
    facts.bitrateType = fullness == 0x7FF ? QStringLiteral("VBR") : QStringLiteral("CBR");
    facts.valid = true;
    return facts;
}

MonkeyFacts readMonkeyFacts(const QByteArray& data)
{
    MonkeyFacts facts;
    const qsizetype at = skipLeadingId3v2(data);
    if (data.mid(at, 4) != "MAC " || at + 6 > data.size())
        return facts;
    facts.version = le16(data, at + 4);
    quint32 totalFrames = 0, finalBlocks = 0;
    if (facts.version >= 3980) {
        // Descriptor, then the header it gives the offset of.
        if (at + 12 > data.size())
            return facts;
        // The offset comes from the file: it must point behind the 12 bytes read so far, and the
        // header's 24 bytes must be there.
        const qsizetype header = at + le32(data, at + 8);
        if (header < at + 12 || header + 24 > data.size())
            return facts;
        facts.compressionLevel = le16(data, header);
        // Capped so that a large unsigned value doesn't turn negative in the signed field.
        facts.samplesPerFrame = qint32(qMin<quint32>(le32(data, header + 4), 0x7FFFFFFF));
        finalBlocks = le32(data, header + 8);
        totalFrames = le32(data, header + 12);
        facts.bits = le16(data, header + 16);
        facts.channels = le16(data, header + 18);
        facts.sampleRate = qint32(qMin<quint32>(le32(data, header + 20), 0x7FFFFFFF));
    } else {
        if (at + 32 > data.size())
            return facts;
        facts.compressionLevel = le16(data, at + 6);
        const quint16 flags = le16(data, at + 8);
        facts.channels = le16(data, at + 10);
        facts.sampleRate = qint32(qMin<quint32>(le32(data, at + 12), 0x7FFFFFFF));
        totalFrames = le32(data, at + 24);
        finalBlocks = le32(data, at + 28);
        // The old header states no sample size, only a flag for 8 and one for 24 bits; with
        // neither it is 16.
        facts.bits = (flags & 1) ? 8 : (flags & 8) ? 24 : 16;
        // Nor does it state the frame length, which follows from the version, and from 3800 up to
        // 3900 from the compression level too.
        facts.samplesPerFrame = facts.version >= 3950                                                ? 73728 * 4
                                : facts.version >= 3900 || (facts.version >= 3800 && facts.compressionLevel == 4000) ? 73728
                                                                                                      : 9216;
        // Older files may keep the peak level after the fixed header.
        if ((flags & 4) && at + 36 <= data.size() && facts.bits > 0)
            facts.peak = float(double(le32(data, at + 32)) / double(1u << (facts.bits - 1)));
    }
    facts.frames = qint32(qMin<quint32>(totalFrames, 0x7FFFFFFF));
    // All frames but the last are full: 10 frames of 73728 with 1000 in the last make 9 * 73728 +
    // 1000 = 664552 samples. No frames, or a last frame longer than a full one, leaves samples at
    // 0.
    if (totalFrames > 0 && finalBlocks <= quint32(facts.samplesPerFrame)) {
        const qint64 samples = qint64(totalFrames - 1) * facts.samplesPerFrame + finalBlocks;
        facts.samples = qint32(qMin<qint64>(samples, 0x7FFFFFFF));
    }
    facts.valid = facts.channels > 0 && facts.bits > 0 && facts.sampleRate > 0;
    return facts;
}

QString monkeyCompressionName(int level)
{
    switch (level) {
    case 1000: return QStringLiteral("Fast");
    case 2000: return QStringLiteral("Normal");
    case 3000: return QStringLiteral("High");
    case 4000: return QStringLiteral("Extra High");
    case 5000: return QStringLiteral("Insane");
    }
    // A level without a name is shown as its number, 0 as an empty string.
    return level > 0 ? QString::number(level) : QString();
}

MusepackFacts readMusepackFacts(const QByteArray& data)
{
    MusepackFacts facts;
    const qsizetype at = skipLeadingId3v2(data);
    if (data.mid(at, 4) == "MPCK") {
        // Packets: two key letters, a size in 7-bit groups (the key and size bytes included), the body.
        for (qsizetype pos = at + 4; pos + 3 <= data.size();) {
            const QByteArray key = data.mid(pos, 2);
            qsizetype p = pos + 2;
            quint64 size = 0;
            int groups = 0;
            // Eight groups are at most 56 bits, so size can't overflow. 81 00 gives 1 * 128 + 0 =
            // 128.
            for (; p < data.size() && groups < 8; ++groups) {
                const auto b = quint8(data[p++]);
                size = (size << 7) | (b & 0x7F);
                if (!(b & 0x80))
                    break;
            }
            // A size smaller than its own key and size bytes could leave pos where it is and the
            // loop without end; a larger one than the rest would lead past the data.
            if (size < quint64(p - pos) || size > quint64(data.size() - pos))
                return facts;
            if (key == "SH") {
                // CRC (4 bytes), stream version, then the sample count in the same 7-bit groups.
                qsizetype q = p + 4;
                if (q >= pos + qsizetype(size))
                    return facts;
                facts.streamVersion = quint8(data[q++]);
                // The count is rounded up to whole frames below: 1152 samples make 1 frame, 1153
                // make 2.
                quint64 samples = 0;
                for (int g = 0; q < pos + qsizetype(size) && g < 8; ++g) {
                    const auto b = quint8(data[q++]);
                    samples = (samples << 7) | (b & 0x7F);
                    if (!(b & 0x80))
                        break;
                }
                // Frames of 1152 samples.
                facts.frames = qint32(qMin<quint64>((samples + 1151) / 1152, 0x7FFFFFFF));
                facts.valid = true;
                return facts;
            }
            pos += qsizetype(size);
        }
        return facts;
    }
    // The version is the low half of the byte, so 0x17 counts as 7, the only one accepted behind
    // this mark.
    if (data.mid(at, 3) == "MP+" && at + 8 <= data.size()) {
        facts.streamVersion = quint8(data[at + 3]) & 0x0F;
        facts.frames = qint32(qMin<quint32>(le32(data, at + 4), 0x7FFFFFFF));
        facts.valid = facts.streamVersion == 7;
        return facts;
    }
    // Stream versions 4 to 6 begin with the version in bits 11 to 20 of the first word.
    if (at + 8 <= data.size()) {
        // No mark tells these streams, so this test comes after the two that have one. A first
        // word of 0x3000 gives 0x3000 >> 11 = 6.
        const int version = int((le32(data, at) >> 11) & 0x3FF);
        if (version >= 4 && version <= 6) {
            facts.streamVersion = version;
            facts.frames = qint32(qMin<quint32>(le32(data, at + 4), 0x7FFFFFFF));
            facts.valid = true;
        }
    }
    return facts;
}

} // namespace sonavi::platform::tags
