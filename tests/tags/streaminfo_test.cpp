// Stream information: MPEG frame headers and the three flags that can be set in a file, AAC, Monkey's
// Audio and Musepack headers made byte by byte.
#include "platform/tags/mpegstream.h"
#include "tag_files.h"
#include "tags/clsAudioGenie.h"
#include "support/file_bytes.h"

#include <QtEndian>

namespace sonavi {
namespace {

using test::readAll;

// Offsets of the frames of an MPEG stream starting at first.
QList<qsizetype> frameOffsets(const QByteArray& data, qsizetype first)
{
    QList<qsizetype> offsets;
    // A header takes four bytes, so fewer at the end can't start a frame. The walk goes from frame
    // to frame by length and relies on a valid header giving a length above zero, or it would
    // stand still.
    for (qsizetype pos = first; pos + 4 <= data.size();) {
        const platform::tags::MpegHeader h = platform::tags::parseMpegHeader(data.constData() + pos);
        // Anything that isn't a header, such as a tag behind the audio, ends the list, and so does
        // a frame cut off by the end of the data.
        if (!h.valid || pos + h.frameLength > data.size())
            break;
        offsets << pos;
        pos += h.frameLength;
    }
    return offsets;
}

// A stream of MPEG 1 layer III frames at 44.1 kHz, stereo, one frame per bit-rate index, no Xing header.
QByteArray rawFrames(const QList<int>& bitrateIndexes, quint8 byte1 = 0xFB)
{
    QByteArray data;
    for (int index : bitrateIndexes) {
        QByteArray frame(4, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(byte1);
        // The upper four bits hold the bit-rate index, the lower ones 44.1 kHz and no padding.
        // Index 9 gives 0x90, which is 128 kbit/s in layer III and a frame of 417 bytes: 4 of
        // header and 413 of filler. Indexes must lie from 1 to 14, as 0 and 15 give no length to
        // fill.
        frame[2] = char(index << 4);
        frame[3] = char(0x04); // original
        const int length = platform::tags::parseMpegHeader(frame.constData()).frameLength;
        frame.append(QByteArray(length - 4, '\x11'));
        data += frame;
    }
    return data;
}

TEST(StreamInfo, MpegHeaderFactsOfALameFile)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.MPEGGetVersion(), QString("MPEG 1"));
    EXPECT_EQ(tags.MPEGGetLayer(), QString("Layer III"));
    EXPECT_EQ(tags.MPEGGetEmphasis(), QString("None"));
    EXPECT_TRUE(tags.MPEGGetEncoder().startsWith("LAME")) << tags.MPEGGetEncoder().toStdString();
    EXPECT_EQ(tags.MPEGIsVBR(), 0) << "lame -b 128 marks its stream with an Info header";
    EXPECT_EQ(tags.MPEGIsProtected(), 0);
    EXPECT_EQ(tags.MPEGGetFramePosition(), 0);
    // 144 × 128000 / 44100 is 417.96, cut to 417.
    EXPECT_EQ(tags.MPEGGetFrameSize(), 417) << "128 kbit/s at 44.1 kHz without padding";
    const qint32 frames = tags.MPEGGetFrames();
    // A second of 44100 samples in frames of 1152 makes 38.3, so at least 39 frames are needed.
    EXPECT_GT(frames, 38);
    EXPECT_EQ(frames + 1, frameOffsets(readAll(path), 0).size()) << "the Info frame holds no audio";
    EXPECT_EQ(tags.AACGetProfile(), QString()) << "no format check crosses, but an MP3 is no AAC";
    EXPECT_EQ(tags.MONKEYGetFrames(), 0);
}

TEST(StreamInfo, FramesWithoutXingAreCountedAndMixedBitratesAreVariable)
{
    struct Case {
        QList<int> bitrates;
        int vbr;
    };
    // Indexes 9, 11, 5 and 14 stand for 128, 192, 64 and 320 kbit/s. The second stream is 3129
    // bytes long, and dividing that by its first frame of 417 would give about 7.5 frames instead
    // of 6. Only a walk through the frames gets the count right.
    for (const Case& c : {Case{{9, 9, 9, 9, 9}, 0}, Case{{9, 11, 5, 9, 14, 9}, 1}}) {
        const QString path = test::writeFile("raw.mp3", rawFrames(c.bitrates));
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        EXPECT_EQ(tags.MPEGGetFrames(), c.bitrates.size());
        EXPECT_EQ(tags.MPEGIsVBR(), c.vbr);
        EXPECT_EQ(tags.MPEGGetEncoder(), QString());
        EXPECT_EQ(tags.MPEGIsOriginal(), 1);
    }
}

TEST(StreamInfo, FlagSettersChangeEveryFrameAndReadBack)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray before = readAll(path);
    // The checksum has to hold beforehand, or the same check after the changes would prove
    // nothing.
    ASSERT_TRUE(platform::tags::mpegInfoTagCrcHolds(before, 0));
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    ASSERT_EQ(tags.MPEGIsCopyrighted(), 0);
    // The encoder decides this flag, so its value is kept and put back at the end.
    const qint16 original = tags.MPEGIsOriginal();
    // The setters write into the file at once, without a separate save. LAME's checksum covers the
    // header of the first frame, so changing a flag there also requires a new checksum.
    ASSERT_EQ(tags.MPEGSetCopyrighted(path, 1), 1);
    ASSERT_EQ(tags.MPEGSetPrivate(path, 1), 1);
    ASSERT_EQ(tags.MPEGSetOriginal(path, 0), 1);
    EXPECT_EQ(tags.MPEGIsCopyrighted(), 1) << "the current file is read anew";
    EXPECT_TRUE(platform::tags::mpegInfoTagCrcHolds(readAll(path), 0)) << "LAME's own checksum follows";

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.MPEGIsCopyrighted(), 1);
    EXPECT_EQ(fresh.MPEGIsPrivate(), 1);
    EXPECT_EQ(fresh.MPEGIsOriginal(), 0);
    const QByteArray after = readAll(path);
    ASSERT_EQ(after.size(), before.size());
    const QList<qsizetype> offsets = frameOffsets(after, 0);
    // The flags are single bits inside the headers: neither the file's size nor the place of a
    // frame may change. The loop below then checks each frame, the Info frame included.
    ASSERT_EQ(offsets, frameOffsets(before, 0));
    for (qsizetype at : offsets) {
        const auto h = platform::tags::parseMpegHeader(after.constData() + at);
        EXPECT_TRUE(h.copyrighted && h.privateBit && !h.original) << "frame at " << at;
    }
    ASSERT_EQ(fresh.MPEGSetCopyrighted(path, 0), 1);
    ASSERT_EQ(fresh.MPEGSetPrivate(path, 0), 1);
    ASSERT_EQ(fresh.MPEGSetOriginal(path, original), 1);
    EXPECT_EQ(readAll(path), before) << "clearing again gives the file back byte for byte";
}

TEST(StreamInfo, FlagSettersKeepTheChecksumsOfAProtectedStream)
{
    // The option "-p" makes lame add a checksum to each frame.
    const QString path = test::freshCopy({false, 44100, 2, {"-b", "128", "-p"}}, "crc.mp3");
    ASSERT_FALSE(path.isEmpty());
    // Gives the number of frames, or -1 at the first one without a checksum or with a wrong one. A
    // result above 0 thus means that there are frames and that each checksum is right; data
    // without a frame gives 0.
    const auto checksumsHold = [](const QByteArray& data) {
        int frames = 0;
        for (qsizetype at : frameOffsets(data, 0)) {
            const auto h = platform::tags::parseMpegHeader(data.constData() + at);
            if (!h.protectedByCrc)
                return -1;
            const quint16 stored = qFromBigEndian<quint16>(data.constData() + at + 4);
            if (stored != platform::tags::mpegFrameCrc(data.constData() + at, platform::tags::mpegSideInfoSize(h)))
                return -1;
            ++frames;
        }
        return frames;
    };
    ASSERT_GT(checksumsHold(readAll(path)), 0) << "our checksum agrees with lame's";
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.MPEGIsProtected(), 1);
    ASSERT_EQ(tags.MPEGSetPrivate(path, 1), 1);
    ASSERT_EQ(tags.MPEGSetCopyrighted(path, 1), 1);
    EXPECT_GT(checksumsHold(readAll(path)), 0);
    EXPECT_EQ(tags.MPEGIsPrivate(), 1);
}

TEST(StreamInfo, ProtectedLayerTwoAndNonMpegFilesAreRefusedUnchanged)
{
    // MPEG 1 layer II with the protection bit: the checksum covers bit allocations we don't parse.
    const QByteArray layer2 = rawFrames({8, 8, 8}, 0xFC);
    // In the second header byte 0xFC stands for MPEG 1, layer II, with a checksum. The stream can
    // be analysed, but a changed flag would need a new checksum, so the setter has to refuse
    // before it writes anything.
    const QString path = test::writeFile("layer2.mp2", layer2);
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.MPEGGetLayer(), QString("Layer II"));
    EXPECT_EQ(tags.MPEGSetCopyrighted(path, 1), 0);
    EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
    EXPECT_EQ(readAll(path), layer2);

    const QString text = test::writeFile("note.txt", "kein Ton");
    EXPECT_EQ(tags.MPEGSetPrivate(text, 1), 0);
    EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
    EXPECT_EQ(readAll(text), QByteArray("kein Ton"));
}

QByteArray le16(int v) { QByteArray b(2, '\0'); qToLittleEndian<quint16>(quint16(v), b.data()); return b; }
using test::le32;

TEST(StreamInfo, AacHeaders)
{
    struct Case {
        QByteArray bytes;
        const char *header, *profile, *rate;
    };
    // ADTS: LC profile, fullness 0x7FF (variable) and 0x100 (constant); ADIF: variable bit stream, profile LC.
    const QByteArray adtsVbr = QByteArray::fromHex("fff15080 2ffffc") + QByteArray(100, '\0');
    // The top two bits of the third byte give the profile: 0x50 has 01 for LC, 0x00 has 00 for
    // Main. The space in the text is passed over by fromHex.
    const QByteArray adtsCbr = QByteArray::fromHex("fff10080 2e0000") + QByteArray(100, '\0');
    QByteArray adif = "ADIF";
    // no copyright id, not original, not home, variable, bit rate, 0 elements, tag 0, profile 1 (LC)
    adif += QByteArray::fromHex("10000000") + QByteArray::fromHex("08") + QByteArray(20, '\0');
    // In a variable ADIF stream 31 bits come before the element's tag. Its four bits start in the
    // last bit of the fourth byte, so the profile straddles the middle of 0x08 and reads 01.
    for (const Case& c : {Case{adtsVbr, "ADTS", "LC", "VBR"}, Case{adtsCbr, "ADTS", "Main", "CBR"},
                          Case{adif, "ADIF", "LC", "VBR"}}) {
        const QString path = test::writeFile("a.aac", c.bytes);
        clsAudioGenie tags;
        // The result is left open, as these bytes are hardly more than a header; only what the
        // getters read from it counts.
        tags.AUDIOAnalyzeFile(path);
        EXPECT_EQ(tags.AACGetHeaderType(), QString(c.header));
        EXPECT_EQ(tags.AACGetProfile(), QString(c.profile)) << c.header;
        EXPECT_EQ(tags.AACGetBitRateType(), QString(c.rate)) << c.header;
    }
}

TEST(StreamInfo, MonkeysAudioHeadersOldAndNew)
{
    // Version 3.99: descriptor of 52 bytes, then the header.
    QByteArray modern = "MAC " + le16(3990) + le16(0) + le32(52) + le32(24) + QByteArray(36, '\0');
    // The descriptor's fields and zeros add up to the 52 bytes it states, so the header starts
    // exactly here.
    modern += le16(3000) + le16(0) + le32(73728 * 4) + le32(1000) + le32(3) + le16(16) + le16(2) + le32(44100);
    modern += QByteArray(200, '\0');
    // Version 3.80, extra high, with a peak level of half scale.
    QByteArray old = "MAC " + le16(3800) + le16(4000) + le16(4) + le16(1) + le32(22050) + le32(0) + le32(0)
                     + le32(2) + le32(500) + le32(16384);
    // The last frame is shorter than the others: three frames make 2 × 294912 + 1000 = 590824
    // samples, two make 73728 + 500 = 74228. The old header doesn't store the samples per frame,
    // so they have to follow from version and compression level. Its peak of 16384 out of 32768
    // gives 0.5.
    for (const auto& [bytes, level, perFrame, samples, peak] :
         {std::tuple{modern, "High", 73728 * 4, 2 * 73728 * 4 + 1000, 0.0f}, std::tuple{old, "Extra High", 73728, 73728 + 500, 0.5f}}) {
        const QString path = test::writeFile("a.ape", bytes);
        clsAudioGenie tags;
        tags.AUDIOAnalyzeFile(path);
        EXPECT_EQ(tags.MONKEYGetCompression(), QString(level));
        EXPECT_EQ(tags.MONKEYGetBits(), 16);
        EXPECT_EQ(tags.MONKEYGetSamplesPerFrame(), perFrame);
        EXPECT_EQ(tags.MONKEYGetSamples(), samples);
        EXPECT_FLOAT_EQ(tags.MONKEYGetPeak(), peak);
        EXPECT_GT(tags.MONKEYGetCompressionRatio(), 0.0f);
    }
    EXPECT_EQ(clsAudioGenie().MONKEYGetFrames(), 0) << "no current file";

    // A descriptor that points its header past the end of the file.
    const QString lying = test::writeFile("lying.ape", "MAC " + le16(3990) + le16(0) + le32(0x7FFFFFF0) + QByteArray(8, '\0'));
    clsAudioGenie tags;
    // The stated length is close to the largest signed 32-bit number: adding the 24 bytes of a
    // header would overflow it. The bounds check has to cope with that, and the getters then
    // answer as they do for no file.
    tags.AUDIOAnalyzeFile(lying);
    EXPECT_EQ(tags.MONKEYGetFrames(), 0);
    EXPECT_EQ(tags.MONKEYGetCompression(), QString());
}

TEST(StreamInfo, MusepackStreamVersionsSevenAndEight)
{
    const QByteArray sv7 = "MP+" + QByteArray(1, '\x17') + le32(1234) + QByteArray(40, '\0');
    // SV8: stream header packet "SH", size 12: CRC, version 8, 2304 samples (two 7-bit groups), silence 0.
    const QByteArray sv8 = "MPCK" + QByteArray("SH") + QByteArray(1, '\x0c') + QByteArray(4, '\0') + QByteArray(1, '\x08')
                           + QByteArray::fromHex("9200") + QByteArray(1, '\0') + QByteArray(20, '\0');
    // A packet whose size runs past the end.
    const QByteArray broken = "MPCK" + QByteArray("SH") + QByteArray::fromHex("ffffff7f");
    // In SV7 the low half of 0x17 is the version and the next number the frame count. In SV8 the
    // bytes 0x92 and 0x00 give 18 × 128 + 0 = 2304 samples, two frames of 1152. The broken packet
    // claims 268435455 bytes, so nothing may be taken from it and both values stay 0.
    for (const auto& [bytes, version, frames] :
         {std::tuple{sv7, 7, 1234}, std::tuple{sv8, 8, 2}, std::tuple{broken, 0, 0}}) {
        const QString path = test::writeFile("a.mpc", bytes);
        clsAudioGenie tags;
        tags.AUDIOAnalyzeFile(path);
        EXPECT_EQ(tags.MPPGetStreamVersion(), version);
        EXPECT_EQ(tags.MPPGetFrames(), frames);
    }
}

} // namespace
} // namespace sonavi
