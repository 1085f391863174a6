// Formats beyond plain WAV, MP3 and Ogg: tracker modules, FLAC written to a pipe, and files that only
// pretend to be sound.
#include "audio_test_support.h"
#include "platform/audio/decoder.h"
#include "support/events_until.h"
#include "support/file_bytes.h"
#include "support/proc_number.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <sndfile.h>

// The address sanitizer's count of the bytes allocated now; absent in a build without it.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace sonavi::test {
namespace {

using namespace sonavi::audio;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A count of this thread's reading so far: "syscr" read calls, "rchar" bytes.
qint64 threadReads(const QByteArray& field) { return procNumber(QStringLiteral("/proc/thread-self/io"), field); }

qint64 readCalls() { return threadReads("syscr"); }

// Reads a decode stream while it says it is active; the bytes read (-1 when it stalls before its end).
qint64 readWhileActive(Handle h)
{
    std::vector<char> block(20000);
    qint64 total = 0;
    while (ChannelIsActive(h) == kActivePlaying) {
        const qint32 n = ChannelGetData(h, block.data(), quint32(block.size()));
        if (n <= 0)
            return -1;
        total += n;
    }
    return total;
}

TEST_F(AudioTest, TrackerModulesPlayAndDecodeAsStereoAtTheModuleRate)
{
    const QString path = dir_.filePath("tune.mod");
    ASSERT_TRUE(writeModule(path, 4));
    const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
    ASSERT_NE(h, 0u);
    ChannelInfo info;
    ASSERT_TRUE(ChannelGetInfo(h, info));
    EXPECT_EQ(info.freq, kModuleRate);
    EXPECT_EQ(info.chans, 2);
    // Four rows of six ticks of 20 ms.
    const qint64 length = StreamGetLength(h);
    EXPECT_NEAR(ChannelBytes2Seconds(h, quint64(length)), 0.48, 0.01);
    EXPECT_EQ(readWhileActive(h), length);

    const std::vector<qint16> pcm = decodeAll(path);
    EXPECT_GT(*std::max_element(pcm.begin(), pcm.end()), 1000) << "the sample sounds";

    const Handle deck = StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_TRUE(StreamPlay(deck, false, 0));
    EXPECT_GT(rms(render(deck, 4410), 0), 0.01);
}

// A file that starts like a tracker module but is larger than any real one is padding or no module: it is
// refused without being taken into memory, whatever its name.
TEST_F(AudioTest, AModulePaddedPastTheLargestRealOneIsRefusedUnread)
{
    const QString path = dir_.filePath("padded.wav");
    ASSERT_TRUE(writeModule(path, 4));
    ASSERT_TRUE(QFile(path).resize((qint64(64) << 20) + 1)); // sparse: no disk needed
    const qint64 before = threadReads("rchar");
    EXPECT_EQ(openDecoder(path), nullptr);
    EXPECT_LT(threadReads("rchar") - before, qint64(1) << 20);
}

TEST_F(AudioTest, AFlacWithoutASampleCountHasTheLengthOfItsSound)
{
    const Pcm pcm = wobble(1.0);
    for (const bool counted : {true, false}) {
        SCOPED_TRACE(counted ? "with its sample count" : "as written to a pipe");
        const QString path = dir_.filePath(counted ? "counted.flac" : "piped.flac");
        ASSERT_TRUE(writeFlac(path, pcm, !counted));
        const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
        ASSERT_NE(h, 0u);
        EXPECT_EQ(StreamGetLength(h), pcm.bytes());
        EXPECT_EQ(readWhileActive(h), pcm.bytes());
        const Handle deck = StreamCreateFile(false, path, 0, 0, 0);
        EXPECT_FLOAT_EQ(ChannelBytes2Seconds(deck, quint64(StreamGetLength(deck))), 1.0f);
        ASSERT_TRUE(ChannelSetPosition(deck, quint64(pcm.bytes() / 2)));
    }
}

// A long FLAC written to a pipe is not counted while the window waits: its stream starts from an estimate
// and gets its length from a count on another thread, or from reading it to its end.
TEST_F(AudioTest, ALongFlacWithoutASampleCountIsCountedAsideWhileItLoads)
{
    const Pcm pcm = wobble(40.0);
    const QString path = dir_.filePath("long.flac");
    ASSERT_TRUE(writeFlac(path, pcm, true));
    const qint64 fileBytes = QFileInfo(path).size();
    // The open, on this thread rather than the engine's worker, so that its reading can be told.
    const qint64 before = threadReads("rchar");
    EXPECT_NE(openDecoder(path), nullptr);
    EXPECT_LT(threadReads("rchar") - before, fileBytes / 2) << "the open read the file through";
    const Handle deck = StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_NE(deck, 0u);
    EXPECT_NEAR(ChannelBytes2Seconds(deck, quint64(StreamGetLength(deck))), 40.0, 4.0) << "estimated at first";

    const Handle decode = StreamCreateFile(false, path, 0, 0, kStreamDecode);
    ASSERT_NE(decode, 0u);
    EXPECT_EQ(readWhileActive(decode), pcm.bytes());
    EXPECT_EQ(StreamGetLength(decode), pcm.bytes());

    // The count ends in its own time: wait for it rather than for a clock.
    const QDeadlineTimer end(kGenerousWait);
    while (StreamGetLength(deck) != pcm.bytes() && !end.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(StreamGetLength(deck), pcm.bytes());
    ASSERT_TRUE(ChannelSetPosition(deck, quint64(pcm.bytes() - 4 * 4410)));
    ASSERT_TRUE(StreamPlay(deck, false, 0));
    EXPECT_GT(rms(render(deck, 2205), 0), 0.05) << "the last tenth of a second sounds";
}

// An MP3 too large to count while it loads plays from an estimate: a seek near that end goes there at once,
// without reading the file through on the caller's thread (a deck's seek comes from the window's).
TEST_F(AudioTest, ASeekNearTheEstimatedEndOfALargeMp3ReadsLittle)
{
    // MPEG-1 layer III at 128 kbit/s and 44.1 kHz, stereo: frames of 417 bytes whose empty side information
    // decodes to silence, past the 32 MiB up to which a length is counted at once.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    const QByteArray block = frame.repeated(1000);
    const int blocks = int((qint64(33) << 20) / block.size()) + 1;
    const int frames = blocks * 1000;
    const QString path = dir_.filePath("lang.mp3");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < blocks; ++i)
            ASSERT_EQ(f.write(block), block.size());
    }
    const qint64 before = threadReads("rchar");
    EXPECT_NE(openDecoder(path), nullptr);
    EXPECT_LT(threadReads("rchar") - before, qint64(1) << 20) << "the open read the file through";
    const Handle deck = StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_NE(deck, 0u);
    const qint64 length = StreamGetLength(deck);
    EXPECT_NEAR(ChannelBytes2Seconds(deck, quint64(length)), frames * 1152.0 / 44100, 2.0);
    const qint64 target = length - ChannelSeconds2Bytes(deck, 5.0);
    const qint64 beforeSeek = threadReads("rchar");
    ASSERT_TRUE(ChannelSetPosition(deck, quint64(target)));
    EXPECT_LT(threadReads("rchar") - beforeSeek, qint64(1) << 20) << "the seek read the file through";
    EXPECT_EQ(ChannelGetPosition(deck), target);
    ASSERT_TRUE(StreamPlay(deck, false, 0));
    EXPECT_EQ(render(deck, 4410).size(), 2u * 4410) << "it plays on from there";
    StreamFree(deck);
}

// An MP3 a deck plays to its end: it measures `seconds` (give or take the encoder's delay and padding), decodes to
// its length (within `within` seconds), and its last half second sounds after a seek there.
class Mp3EndTest : public AudioTest {
protected:
    void expectPlaysToItsEnd(const QString& mp3, double seconds, double within)
    {
        const Handle decode = StreamCreateFile(false, mp3, 0, 0, kStreamDecode);
        ASSERT_NE(decode, 0u);
        const qint64 length = StreamGetLength(decode);
        EXPECT_NEAR(ChannelBytes2Seconds(decode, quint64(length)), seconds, 0.15);
        EXPECT_NEAR(double(readWhileActive(decode)), double(length), double(ChannelSeconds2Bytes(decode, within)));

        const Handle deck = StreamCreateFile(false, mp3, 0, 0, 0);
        ASSERT_NE(deck, 0u);
        EXPECT_EQ(StreamGetLength(deck), length);
        ASSERT_TRUE(ChannelSetPosition(deck, quint64(ChannelSeconds2Bytes(deck, float(seconds - 0.5)))));
        ASSERT_TRUE(StreamPlay(deck, false, 0));
        EXPECT_GT(rms(render(deck, 4410), 0), 0.05) << "the last half second sounds";
        StreamFree(deck);
    }
};

// A VBR MP3 without the Xing frame says nothing of its length in its first frames, and quiet first seconds
// make the length they suggest far too short: it decodes, plays and measures to its real end.
TEST_F(Mp3EndTest, AVbrMp3WithoutAFrameCountPlaysToItsEnd)
{
    Pcm pcm = sine(6.0, 440, 0.01);
    const Pcm loud = wobble(14.0);
    pcm.samples.insert(pcm.samples.end(), loud.samples.begin(), loud.samples.end());
    const QString wav = make("vbr", pcm);
    const QString mp3 = dir_.filePath("vbr.mp3");
    ASSERT_TRUE(encodeMp3VbrWithoutFrameCount(wav, mp3));
    // The encoder's delay and padding stay: without its own header the file cannot tell them.
    expectPlaysToItsEnd(mp3, 20.0, 0.0);
}

// MP3s of two sample rates joined as cat joins files play as one: the part of the other rate (at 22.05 kHz, MPEG 2
// with frames of half the samples; at 8 kHz, MPEG 2.5, whose encoder delay and padding take a quarter second) comes at
// the rate of the first, and the length, a seek near the end and the decoding all reach the end of the last part.
TEST_F(Mp3EndTest, AJoinOfTwoSampleRatesPlaysToItsEnd)
{
    for (const auto [secondRate, seconds] : {std::pair{48000, 10.0}, {22050, 10.0}, {8000, 10.25}}) {
        SCOPED_TRACE(secondRate);
        const QString mp3 = dir_.filePath(QStringLiteral("joined%1.mp3").arg(secondRate));
        ASSERT_TRUE(makeJoinedMp3(mp3, {{44100, 4.0}, {secondRate, 6.0}})) << "lame made no MP3 (its report is above)";
        expectPlaysToItsEnd(mp3, seconds, 0.05);

        // A seek on either side of the change lands where the decoding straight through has the frame, within a few
        // frames, also once the decoder has read to the end (a deck cued back after playing the title through): the
        // resampling that starts anew there may round a sample the other way.
        const std::vector<qint16> whole = decodeAll(mp3);
        const std::unique_ptr<Decoder> decoder = openDecoder(mp3);
        ASSERT_NE(decoder, nullptr);
        for (const bool played : {false, true}) {
            std::vector<qint16> block(20000);
            while (played && decoder->read(block.data(), 10000) > 0) {
            }
            for (const qint64 at : {qint64(50000), qint64(200000), qint64(400000)}) {
                ASSERT_TRUE(decoder->seek(at)) << "the seek to frame " << at << (played ? " after the end" : "");
                ASSERT_EQ(decoder->read(block.data(), 1000), 1000);
                const auto matches = [&](qint64 near) {
                    return near >= 0 && near + 1000 <= qint64(whole.size()) / 2
                           && std::equal(block.begin(), block.begin() + 2000, whole.begin() + near * 2,
                                         [](qint16 a, qint16 b) { return std::abs(a - b) <= 1; });
                };
                qint64 found = -1;
                for (qint64 near = at - 8; near <= at + 8 && found < 0; ++near)
                    found = matches(near) ? near : -1;
                EXPECT_NE(found, -1) << "the seek to frame " << at << (played ? " after the end" : "");
            }
        }
    }
}

// A deck opens an MP3 of more than a megabyte from its start: a join whose first part's Info frame states that
// part's frames only is counted beside the playing stream, and the deck then has the length of the whole.
TEST_F(Mp3EndTest, ALargeJoinIsCountedBesideTheDeck)
{
    for (const int secondRate : {44100, 48000}) {
        SCOPED_TRACE(secondRate);
        const QString mp3 = dir_.filePath(QStringLiteral("joined%1.mp3").arg(secondRate));
        ASSERT_TRUE(makeJoinedMp3(mp3, {{44100, 20.0}, {secondRate, 60.0}})) << "lame made no MP3 (its report is above)";
        ASSERT_GT(QFileInfo(mp3).size(), 1 << 20);
        const Handle deck = StreamCreateFile(false, mp3, 0, 0, 0);
        ASSERT_NE(deck, 0u);
        // The count ends in its own time: wait for it rather than for a clock.
        const QDeadlineTimer end(kGenerousWait);
        while (std::abs(ChannelBytes2Seconds(deck, quint64(StreamGetLength(deck))) - 80.0) > 0.1 && !end.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_NEAR(ChannelBytes2Seconds(deck, quint64(StreamGetLength(deck))), 80.0, 0.1);
        StreamFree(deck);
    }
}

// Whatever a file holds, finding out that it is no sound costs a few reads of its start, not a read
// call per byte.
TEST_F(AudioTest, FilesThatHoldNoSoundAreRefusedAfterAFewReads)
{
    std::mt19937 random(7);
    QByteArray noise(100 * 1024, '\0');
    for (char& c : noise)
        c = char(random());
    const QByteArray tone = readAll(make("tone", sine(0.5, 440), "mp3"));
    const struct {
        const char* name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"zeros.mp3", QByteArray(100 * 1024, '\0'), false},
        {"noise.mp3", noise, false},
        {"zeros.wav", QByteArray(100 * 1024, '\0'), false},
        {"noise.mod", noise, false},
        {"padded.mp3", QByteArray(10000, '\0') + tone, true}, // junk before the first frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_.filePath(c.name);
        ASSERT_TRUE(writeFile(path, c.bytes));
        const qint64 before = readCalls();
        ASSERT_GE(before, 0);
        EXPECT_EQ(openDecoder(path) != nullptr, c.opens);
        EXPECT_LT(readCalls() - before, 100);
        const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
        EXPECT_EQ(h != 0, c.opens);
        if (h) {
            EXPECT_NEAR(ChannelBytes2Seconds(h, quint64(StreamGetLength(h))), 0.5, 0.1);
            StreamFree(h);
        }
    }
}

// A refused Ogg file gives back all that trying it took, however often it is tried.
TEST_F(AudioTest, RefusedOggFilesLeaveNoMemoryBehind)
{
    if (!__sanitizer_get_current_allocated_bytes)
        GTEST_SKIP() << "the allocator's count comes from the address sanitizer";
    const QByteArray ogg = readAll(make("tone", sine(0.5, 440), "ogg"));
    for (const int cut : {58, 100, 1000, 3000}) { // inside the Vorbis headers
        SCOPED_TRACE(cut);
        const QString path = dir_.filePath("kaputt.ogg");
        ASSERT_TRUE(writeFile(path, ogg.left(cut)));
        const auto refused = [&path] { return StreamCreateFile(false, path, 0, 0, kStreamDecode) == 0; };
        ASSERT_TRUE(refused()); // what the libraries keep from a first use stays
        const qint64 before = qint64(__sanitizer_get_current_allocated_bytes());
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(refused());
        EXPECT_LT(qint64(__sanitizer_get_current_allocated_bytes()) - before, 2048);
    }
}

} // namespace
} // namespace sonavi::test
