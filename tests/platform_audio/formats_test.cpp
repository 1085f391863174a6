// Formats beyond plain WAV, MP3 and Ogg: tracker modules, FLAC written to a pipe, and files that only
// pretend to be sound.
#include "audio_test_support.h"
#include "support/file_bytes.h"

#include <QFile>
#include <algorithm>
#include <random>
#include <sndfile.h>

namespace sonavi::test {
namespace {

using namespace sonavi::audio;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Read calls this thread has made so far.
qint64 readCalls()
{
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("syscr:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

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

TEST_F(AudioTest, AFlacWithoutASampleCountHasTheLengthOfItsSound)
{
    const Pcm pcm = wobble(1.0);
    for (const bool counted : {true, false}) {
        SCOPED_TRACE(counted ? "with its sample count" : "as written to a pipe");
        const QString path = dir_.filePath(counted ? "counted.flac" : "piped.flac");
        SF_INFO format{};
        format.samplerate = pcm.rate;
        format.channels = pcm.channels;
        format.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        SNDFILE* out = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &format);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(sf_writef_short(out, pcm.samples.data(), pcm.frames()), pcm.frames());
        sf_close(out);
        if (!counted) { // STREAMINFO's 36-bit sample count, at bytes 21 (low half) to 25, becomes 0
            QByteArray bytes = readAll(path);
            ASSERT_TRUE(bytes.startsWith("fLaC") && (bytes[4] & 0x7F) == 0);
            bytes[21] = char(bytes[21] & 0xF0);
            for (int i = 22; i <= 25; ++i)
                bytes[i] = 0;
            ASSERT_TRUE(writeFile(path, bytes));
        }
        const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
        ASSERT_NE(h, 0u);
        EXPECT_EQ(StreamGetLength(h), pcm.bytes());
        EXPECT_EQ(readWhileActive(h), pcm.bytes());
        const Handle deck = StreamCreateFile(false, path, 0, 0, 0);
        EXPECT_FLOAT_EQ(ChannelBytes2Seconds(deck, quint64(StreamGetLength(deck))), 1.0f);
        ASSERT_TRUE(ChannelSetPosition(deck, quint64(pcm.bytes() / 2)));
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
        const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
        EXPECT_LT(readCalls() - before, 100);
        EXPECT_EQ(h != 0, c.opens);
        if (h) {
            EXPECT_NEAR(ChannelBytes2Seconds(h, quint64(StreamGetLength(h))), 0.5, 0.1);
            StreamFree(h);
        }
    }
}

} // namespace
} // namespace sonavi::test
