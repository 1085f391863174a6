// File streams: lengths, positions and seeks in bytes of 16-bit PCM, decode-only reading, handles.
#include "audio_test_support.h"

#include <cmath>

namespace sonavi::test {
namespace {

using namespace sonavi::audio;

// Generated signals are written to files, opened through the handle API, and checked for length,
// position and samples against the source or a straight decode. Sizes and positions count bytes of
// 16-bit PCM, so a stereo frame is 4 bytes and a mono frame 2, whatever the file itself stores.
// Streams opened with kStreamDecode are pulled with ChannelGetData, while the others are started
// with StreamPlay and pulled with render. Later tests cover what is refused: dead handles,
// unreadable files, rates out of range, and calls made once the engine has been freed.
TEST_F(AudioTest, WavLengthsAndSamplesMatchWhatWasWritten)
{
    struct Case {
        const char* kind;
        int rate;
        int channels;
    };
    for (const Case c : {Case{"wav", 44100, 2}, Case{"wav", 8000, 1}, Case{"wav8", 22050, 2},
                         Case{"wav8", 11025, 1}}) {
        SCOPED_TRACE(QString("%1 %2 Hz %3 ch").arg(c.kind).arg(c.rate).arg(c.channels).toStdString());
        const Pcm pcm = wobble(0.5, c.rate, c.channels);
        const QString path = make(QString("w%1_%2_%3").arg(c.kind).arg(c.rate).arg(c.channels), pcm, c.kind);
        const Handle h = StreamCreateFile(false, path, 0, 0, 0);
        ASSERT_NE(h, 0u);
        EXPECT_EQ(StreamGetLength(h), pcm.bytes()); // 16-bit bytes even for an 8-bit file
        ChannelInfo info;
        ASSERT_TRUE(ChannelGetInfo(h, info));
        EXPECT_EQ(info.freq, c.rate);
        EXPECT_EQ(info.chans, c.channels);
        EXPECT_EQ(info.flags, QString(c.kind) == "wav8" ? kSample8Bits : 0u); // samples arrive as 16 bits
        EXPECT_FLOAT_EQ(ChannelBytes2Seconds(h, quint64(pcm.bytes())), float(double(pcm.frames()) / c.rate));

        const std::vector<qint16> decoded = decodeAll(path);
        ASSERT_EQ(decoded.size(), pcm.samples.size());
        if (QString(c.kind) == "wav") {
            EXPECT_EQ(decoded, pcm.samples);
        } else { // 8-bit keeps the upper byte
            // Only the upper bytes are compared, since the file never held the lower ones: 0x12F0
            // and 0x1200 both shift to 0x12. A mismatch stops at the first differing sample and
            // prints its index.
            for (std::size_t i = 0; i < decoded.size(); ++i)
                ASSERT_EQ(decoded[i] >> 8, pcm.samples[i] >> 8) << i;
        }
    }
}

TEST_F(AudioTest, CompressedLengthsMatchTheDecodedPcm)
{
    const Pcm pcm = wobble(2.0);
    for (const char* kind : {"mp3", "ogg"}) {
        SCOPED_TRACE(kind);
        const QString path = make(QString("len_%1").arg(kind), pcm, kind);
        const Handle h = StreamCreateFile(false, path, 0, 0, 0);
        ASSERT_NE(h, 0u);
        const std::vector<qint16> decoded = decodeAll(path);
        // The decoded vector holds one value per channel and 2 bytes per value, so the reported
        // length must be exact even where the codec changed the frame count.
        EXPECT_EQ(StreamGetLength(h), qint64(decoded.size()) * 2);
        // Both encoders keep the length of the source, give or take one MP3 frame.
        EXPECT_NEAR(double(decoded.size()), double(pcm.samples.size()), 1152.0 * 2);
    }
}

// The decoded samples after a seek equal those of a straight decode from the start, for each
// format; a dozen seeks because a broken decoder misses only some of them.
TEST_F(AudioTest, SeeksAreSampleAccurateInEveryFormat)
{
    const Pcm pcm = wobble(3.0);
    for (const char* kind : {"wav", "mp3", "ogg"}) {
        SCOPED_TRACE(kind);
        const QString path = make(QString("seek_%1").arg(kind), pcm, kind);
        const std::vector<qint16> straight = decodeAll(path);
        ASSERT_GT(straight.size(), 100000u);
        const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
        ASSERT_NE(h, 0u);
        const qint64 frames = qint64(straight.size()) / 2;
        for (int i = 0; i < 24; ++i) {
            // 7919 leaves 23 when divided by 24, so the factor runs 0, 23, 22 and so on down to 1:
            // each 24th of the file is visited once, with one long jump forward and then steps
            // backwards. The i * 13 shifts the targets off an even grid, and the 2000 frames held
            // back leave room for the read after the last target.
            const qint64 frame = (frames - 2000) * ((i * 7919) % 24) / 24 + i * 13;
            const quint64 bytes = quint64(frame) * 4;
            ASSERT_TRUE(ChannelSetPosition(h, bytes));
            EXPECT_EQ(ChannelGetPosition(h), qint64(bytes));
            // 2000 values are 1000 stereo frames or 4000 bytes, which is how far the position has
            // to move after the read.
            std::vector<qint16> got(2000);
            ASSERT_EQ(ChannelGetData(h, got.data(), 4000), 4000);
            EXPECT_EQ(ChannelGetPosition(h), qint64(bytes) + 4000);
            const std::vector<qint16> want(straight.begin() + frame * 2, straight.begin() + frame * 2 + 2000);
            ASSERT_EQ(got, want) << "seek to frame " << frame;
        }
        // A playing stream lands on the same samples.
        const Handle play = StreamCreateFile(false, path, 0, 0, 0);
        // More than 100000 values means over 50000 frames, so a third of the way in there are
        // still well over the 3000 frames rendered below.
        const qint64 frame = frames / 3 + 17;
        // The seek comes before the start, so the position check after StreamPlay also shows that
        // starting with false keeps the place instead of rewinding.
        ASSERT_TRUE(ChannelSetPosition(play, quint64(frame) * 4));
        ASSERT_TRUE(StreamPlay(play, false, 0));
        EXPECT_EQ(ChannelGetPosition(play), frame * 4);
        const std::vector<float> out = render(play, 3000);
        // Exact float comparison is sound here: dividing a 16-bit value by 32768, a power of two,
        // loses nothing, so a single wrong sample shows.
        for (int i = 0; i < 6000; ++i)
            ASSERT_EQ(out[std::size_t(i)], straight[std::size_t(frame * 2 + i)] / 32768.0f) << i;
        EXPECT_EQ(ChannelGetPosition(play), (frame + 3000) * 4);
    }
}

TEST_F(AudioTest, PositionsRoundDownToWholeFramesAndStopAtTheLength)
{
    const Pcm pcm = wobble(1.0, 44100, 2);
    const QString path = make("pos", pcm);
    const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
    // 4003 lies inside the frame that starts at byte 4000, so the last 3 bytes are dropped.
    EXPECT_TRUE(ChannelSetPosition(h, 4003));
    EXPECT_EQ(ChannelGetPosition(h), 4000);
    // The length itself is a valid target, and it leaves the stream at its end: a read there
    // answers -1, not 0.
    EXPECT_TRUE(ChannelSetPosition(h, quint64(pcm.bytes())));
    EXPECT_EQ(ChannelIsActive(h), kActiveStopped);
    EXPECT_EQ(ChannelGetData(h, std::vector<qint16>(100).data(), 200), -1);
    // One frame past the end is refused, and the refused seek must leave the position where it
    // was.
    EXPECT_FALSE(ChannelSetPosition(h, quint64(pcm.bytes()) + 4));
    EXPECT_EQ(ChannelGetPosition(h), pcm.bytes());
    // Seeking back is enough to make an ended decode stream active again; no start call is needed.
    EXPECT_TRUE(ChannelSetPosition(h, 0));
    EXPECT_EQ(ChannelIsActive(h), kActivePlaying);
}

TEST_F(AudioTest, SecondsAndBytesConvertAtTheStreamsOwnFormat)
{
    const QString mono = make("mono22", wobble(0.2, 22050, 1));
    const QString stereo = make("stereo44", wobble(0.2, 44100, 2));
    const Handle m = StreamCreateFile(false, mono, 0, 0, 0);
    const Handle s = StreamCreateFile(false, stereo, 0, 0, 0);
    EXPECT_EQ(ChannelSeconds2Bytes(m, 90.0f), 90 * 22050 * 2);
    EXPECT_EQ(ChannelSeconds2Bytes(s, 90.0f), 90 * 44100 * 4);
    // 0.7f is slightly below 0.7, so the product falls just short of 30870 and cutting it off
    // would give frame 30869.
    EXPECT_EQ(ChannelSeconds2Bytes(s, 0.7f), 30870 * 4); // to the nearest frame
    EXPECT_FLOAT_EQ(ChannelBytes2Seconds(m, 44100), 1.0f);
    EXPECT_FLOAT_EQ(ChannelBytes2Seconds(s, 44100 * 4 * 3), 3.0f);
    // The playing rate does not change what a byte means.
    ASSERT_TRUE(ChannelSetAttributes(s, 88200, -1, -101));
    EXPECT_FLOAT_EQ(ChannelBytes2Seconds(s, 44100 * 4), 1.0f);
    EXPECT_EQ(ChannelSeconds2Bytes(s, -1.0f), -1);
    // Seconds whose byte count does not fit 64 bits are refused.
    EXPECT_EQ(ChannelSeconds2Bytes(s, 1e20f), -1);
    EXPECT_EQ(ChannelSeconds2Bytes(s, 3e38f), -1);
    // About 1.76e14 bytes: far beyond 32 bits but well inside 64, so large values that fit are
    // still converted.
    EXPECT_EQ(ChannelSeconds2Bytes(s, 1e9f), qint64(1e9) * 44100 * 4);
}

TEST_F(AudioTest, CallsOnZeroOrFreedHandlesFailQuietly)
{
    const QString path = make("free", sine(0.2, 440));
    const Handle first = StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_NE(first, 0u);
    // The effect gets a handle of its own, used below to show that it dies with the stream.
    const Handle fx = ChannelSetFX(first, kFxParamEq);
    ASSERT_NE(fx, 0u);
    ASSERT_TRUE(StreamPlay(first, false, 0));
    ASSERT_TRUE(StreamFree(first));

    std::vector<float> spectrum(256);
    ParamEqParameters eq;
    int freq = 0;
    ChannelInfo info;
    // The freed handle was playing and carried an effect when it went, and it must answer just as
    // handle 0 does.
    for (const Handle h : {Handle(0), first}) {
        SCOPED_TRACE(h);
        EXPECT_FALSE(StreamFree(h));
        EXPECT_FALSE(StreamPlay(h, false, kLoop));
        EXPECT_EQ(StreamGetLength(h), -1);
        EXPECT_FALSE(ChannelPause(h));
        EXPECT_FALSE(ChannelResume(h));
        EXPECT_FALSE(ChannelStop(h));
        EXPECT_EQ(ChannelIsActive(h), kActiveStopped);
        EXPECT_EQ(ChannelGetPosition(h), -1);
        EXPECT_FALSE(ChannelSetPosition(h, 0));
        EXPECT_LT(ChannelBytes2Seconds(h, 100), 0.0f);
        EXPECT_EQ(ChannelSeconds2Bytes(h, 1.0f), -1);
        EXPECT_FALSE(ChannelSetAttributes(h, 0, 100, 0));
        EXPECT_FALSE(ChannelGetAttributes(h, &freq, nullptr, nullptr));
        EXPECT_FALSE(ChannelGetInfo(h, info));
        EXPECT_EQ(ChannelGetData(h, spectrum.data(), kDataFft512), -1);
        EXPECT_EQ(ChannelGetLevel(h), -1);
        EXPECT_EQ(ChannelSetFX(h, kFxReverb), 0u);
        EXPECT_EQ(ChannelSetSync(h, kSyncEnd, 0, [](Handle, Handle, quint32, void*) {}, nullptr), 0u);
        EXPECT_EQ(RenderChannel(h, spectrum.data(), 10), -1);
    }
    EXPECT_FALSE(FXSetParameters(fx, eq)); // the effect went with its stream
    EXPECT_FALSE(FXGetParameters(fx, eq));

    // Neither old number may come back at once, or a caller still holding one would reach the new
    // stream.
    const Handle second = StreamCreateFile(false, path, 0, 0, 0);
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_NE(second, fx);
}

TEST_F(AudioTest, FilesThatCannotBeOpenedGiveNoStream)
{
    QFile junk(dir_.filePath("junk.mp3"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Bytes of 'x' (0x78) contain no 0xFF, so no MP3 frame sync can be found despite the file's
    // name.
    junk.write(QByteArray(5000, 'x'));
    junk.close();
    EXPECT_EQ(StreamCreateFile(false, junk.fileName(), 0, 0, 0), 0u);
    EXPECT_EQ(StreamCreateFile(false, dir_.filePath("missing.wav"), 0, 0, 0), 0u);
    EXPECT_EQ(StreamCreateFile(false, "", 0, 0, 0), 0u);
}

TEST_F(AudioTest, RatesOutsideOneThousandTo384000HertzAreRefused)
{
    struct Case {
        int rate;
        bool opens;
    };
    // Both limits are tried with their nearest neighbour outside, so an off-by-one in either
    // comparison fails.
    for (const Case c : {Case{999, false}, Case{1000, true}, Case{384000, true}, Case{384001, false},
                         Case{8000000, false}, Case{100000000, false}}) {
        SCOPED_TRACE(c.rate);
        Pcm pcm = wobble(0.01);
        // Only the stated rate changes; the samples stay the same short signal, so even the 100
        // MHz file stays small.
        pcm.rate = c.rate;
        const QString path = make(QString("rate%1").arg(c.rate), pcm);
        const Handle h = StreamCreateFile(false, path, 0, 0, 0);
        EXPECT_EQ(h != 0, c.opens);
        if (h)
            StreamFree(h);
    }
}

TEST_F(AudioTest, DecodeStreamsAreReadNotPlayed)
{
    const Pcm pcm = wobble(0.3);
    const QString path = make("dec", pcm);
    const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
    ChannelInfo info;
    ASSERT_TRUE(ChannelGetInfo(h, info));
    EXPECT_EQ(info.flags, kStreamDecode);
    EXPECT_FALSE(StreamPlay(h, false, 0));
    // A decode stream counts as playing from the moment it is opened until its data runs out,
    // although StreamPlay refuses it.
    EXPECT_EQ(ChannelIsActive(h), kActivePlaying);
    int freq = 0;
    ASSERT_TRUE(ChannelGetAttributes(h, &freq, nullptr, nullptr));
    EXPECT_EQ(freq, 44100);
    std::vector<qint16> block(20000 / 2);
    qint64 total = 0;
    // The read that takes the last bytes must itself end the activity. If the state changed only
    // on the next call, that call would return nothing and fail the check on n.
    while (ChannelIsActive(h) == kActivePlaying) {
        const qint32 n = ChannelGetData(h, block.data(), 20000);
        ASSERT_GT(n, 0);
        total += n;
        EXPECT_EQ(ChannelGetPosition(h), total);
    }
    EXPECT_EQ(total, pcm.bytes());
}

TEST_F(AudioTest, StreamsNeedAnInitialisedDevice)
{
    // The file is written first, so the 0 from StreamCreateFile comes from the freed engine and
    // not from a missing file.
    const QString path = make("nodev", sine(0.1, 440));
    ASSERT_TRUE(Free());
    EXPECT_FALSE(Free());
    EXPECT_EQ(StreamCreateFile(false, path, 0, 0, 0), 0u);
    EXPECT_FALSE(SetVolume(50));
    EXPECT_FALSE(Stop());
    EngineInfo info;
    EXPECT_FALSE(GetInfo(info));
}

} // namespace
} // namespace sonavi::test
