// The open of a user's sound file on a worker: a caller that may wait waits at most a deadline; a window
// gets the answer queued and never waits. A library that does not answer costs the worker, never the
// caller, and neither the worker's late answer nor the program's end trips over the other.
#include "audio_test_support.h"
#include "core/regularfile.h"
#include "platform/audio/decoder.h"
#include "platform/audio/opendeadline.h"
#include "platform/tags/mpegstream.h"
#include "support/events_until.h"
#include "support/stalled_open.h"

#include <QFileInfo>
#include <QObject>
#include <QTimer>
#include <QtEndian>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace sonavi::test {
namespace {

using namespace sonavi::audio;

TEST_F(AudioTest, AnOpenThatDoesNotAnswerInTimeIsRefusedToAWaitingCaller)
{
    const QString path = make("tone", sine(0.2, 440));
    {
        StalledOpen stalled;
        EXPECT_EQ(openDecoderInTime(path, stalled.open(), stalled.deadline()), nullptr);
        EXPECT_TRUE(stalled.waitUntilOpened(1));
        // The worker left behind answers late: it frees the decoder it opened, which nobody took.
        stalled.release();
        EXPECT_TRUE(stalled.waitUntilFreed(1));
    }
    EXPECT_NE(openDecoderInTime(path), nullptr) << "the real open answers in time";
}

// What a receiver beside the window got, and how often.
struct Received {
    int calls = 0;
    std::unique_ptr<Decoder> decoder;
    std::function<void(std::unique_ptr<Decoder>)> take()
    {
        return [this](std::unique_ptr<Decoder> d) {
            ++calls;
            decoder = std::move(d);
        };
    }
};

TEST_F(AudioTest, ASlowOpenBesideTheWindowPlaysOnceItAnswers)
{
    StalledOpen slow(kOpenDeadline);
    QObject window;
    Received got;
    openDecoderBeside(window, QStringLiteral("/langsam.mp3"), got.take(), slow.open(), slow.deadline());
    // The answer comes from the window's own event loop: a window that waited would never give it.
    QTimer::singleShot(300, &window, [&slow] { slow.release(); });
    ASSERT_TRUE(processEventsUntil([&] { return got.calls > 0; }));
    ASSERT_NE(got.decoder, nullptr);
    const Handle stream = StreamCreateDecoder(std::move(got.decoder), 0);
    EXPECT_NE(stream, 0u);
    EXPECT_TRUE(StreamPlay(stream, false, 0));
    EXPECT_EQ(StreamCreateDecoder(nullptr, 0), 0u) << "no decoder, no stream";
    processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(got.calls, 1);
}

TEST_F(AudioTest, AnOpenBesideTheWindowThatDoesNotAnswerFailsAtTheDeadline)
{
    StalledOpen stalled(std::chrono::milliseconds(100));
    QObject window;
    Received got;
    openDecoderBeside(window, QStringLiteral("/steht.ogg"), got.take(), stalled.open(), stalled.deadline());
    ASSERT_TRUE(processEventsUntil([&] { return got.calls > 0; }));
    EXPECT_EQ(got.decoder, nullptr);
    // The late answer is freed by its worker and never reaches the receiver.
    stalled.release();
    EXPECT_TRUE(stalled.waitUntilFreed(1));
    processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(got.calls, 1);
}

TEST_F(AudioTest, AReceiverThatWentGetsNothing)
{
    StalledOpen stalled(kOpenDeadline);
    Received got;
    {
        QObject window;
        openDecoderBeside(window, QStringLiteral("/weg.wav"), got.take(), stalled.open(), stalled.deadline());
        ASSERT_TRUE(processEventsUntil([&] { return stalled.opens() == 1; }));
    }
    stalled.release();
    EXPECT_TRUE(stalled.waitUntilFreed(1));
    processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(got.calls, 0);
}

TEST_F(AudioTest, TheRealOpenBesideTheWindowOpensAFileAndRefusesText)
{
    const QString tone = make("tone", sine(0.2, 440));
    const QString text = dir_.filePath("notiz.wav");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Einkaufsliste: Milch, Brot\n");
    file.close();
    QObject window;
    Received good;
    Received bad;
    openDecoderBeside(window, tone, good.take());
    openDecoderBeside(window, text, bad.take());
    ASSERT_TRUE(processEventsUntil([&] { return good.calls > 0 && bad.calls > 0; }));
    ASSERT_NE(good.decoder, nullptr);
    EXPECT_EQ(good.decoder->rate(), 44100);
    EXPECT_EQ(bad.decoder, nullptr);
}

// The program ends while a worker still stands in the library: the end neither waits for it nor
// crashes, also when the worker answers while the program's static objects are being destroyed.
TEST(OpenDeadlineExit, TheProgramEndsWhileAnOpenStillHangs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The stand-in is let go once the end has begun: the worker answers while static objects go,
            // and frees its decoder itself.
            static std::atomic<bool> ending {false};
            static struct LateRelease {
                StalledOpen* open = nullptr;
                ~LateRelease()
                {
                    ending = true;
                    open->release();
                }
            } late;
            late.open = new StalledOpen(std::chrono::milliseconds(20));
            // An open that answers before the end began was not let go but gave up: the caller or the end
            // waited for it.
            const DecoderOpen open = [stalled = late.open->open()](const QString& path) {
                std::unique_ptr<Decoder> decoder = stalled(path);
                if (!ending)
                    std::_Exit(3);
                return decoder;
            };
            const bool refused =
                openDecoderInTime(QStringLiteral("/nonexistent.wav"), open, late.open->deadline()) == nullptr;
            // The end begins once the worker stands in the library, however late it got there.
            std::exit(refused && late.open->waitUntilOpened(1) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Storage that delivers 2.5 MB/s, as a share over a slow wireless network does.
ssize_t slowStorageRead(int fd, void* out, size_t count, off_t offset)
{
    const ssize_t got = ::pread(fd, out, count, offset);
    if (got > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(got * 2 / 5));
    return got;
}

// The sound files opened meanwhile lie on slow storage.
struct SlowStorage {
    SlowStorage() { core::setStorageRead(&slowStorageRead); }
    ~SlowStorage() { core::setStorageRead(nullptr); }
};

// A short MP3's frames over and over, to at least `bytes`; a first frame with a Xing header stays in front
// and states the frames and bytes of the whole. 0 copies when the short file is no MP3.
int repeatMp3(const QString& shortPath, const QString& longPath, qint64 bytes)
{
    QFile in(shortPath);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    QByteArray head = in.readAll();
    const platform::tags::MpegHeader first = platform::tags::parseMpegHeader(head.constData());
    const qsizetype xing = first.valid ? head.left(first.frameLength).indexOf("Xing") : -1;
    const QByteArray frames = xing < 0 ? head : head.mid(first.frameLength);
    head = xing < 0 ? QByteArray() : head.left(first.frameLength);
    const int copies = int((bytes - head.size()) / frames.size() + 1);
    if (xing >= 0) {
        char* count = head.data() + xing + 8;
        qToBigEndian(qFromBigEndian<quint32>(count) * quint32(copies), count);
        qToBigEndian(quint32(head.size() + frames.size() * copies), count + 4);
    }
    QFile out(longPath);
    if (!first.valid || !out.open(QIODevice::WriteOnly) || out.write(head) != head.size())
        return 0;
    for (int i = 0; i < copies; ++i)
        if (out.write(frames) != frames.size())
            return 0;
    return copies;
}

// The two kinds of MP3 a long one is made of: one that says nothing of its length, and one whose first
// frame states it.
const std::pair<const char*, QStringList> kMp3Kinds[] = {{"cbr_without_xing", {"-b", "128", "-t"}},
                                                         {"vbr_with_xing", {"-V", "2"}}};

// A 24 MB MP3 on storage that delivers 2.5 MB/s opens for a deck within the deadline: its open reads the
// start, not the whole file. Its length is the Xing header's, or one estimated from the first frames.
TEST_F(AudioTest, ALongMp3OnSlowStorageOpensWithinTheDeadline)
{
    constexpr double kSeconds = 10.0;
    const QString wav = make("kurz", wobble(kSeconds));
    for (const auto& [name, lame] : kMp3Kinds) {
        SCOPED_TRACE(name);
        const QString shortMp3 = dir_.filePath(QString(name) + "_kurz.mp3");
        const QString longMp3 = dir_.filePath(QString(name) + ".mp3");
        ASSERT_TRUE(runTool("lame", QStringList{"--quiet"} + lame + QStringList{wav, shortMp3}));
        const int copies = repeatMp3(shortMp3, longMp3, 24'000'000);
        ASSERT_GT(copies, 0);
        std::unique_ptr<Decoder> decoder;
        {
            SlowStorage slow;
            decoder = openDecoderInTime(longMp3, openDecoderToPlay);
        }
        ASSERT_NE(decoder, nullptr) << "refused at the deadline";
        EXPECT_NEAR(double(decoder->frames()) / decoder->rate(), copies * kSeconds, copies * kSeconds / 100);
    }
}

// Until the count beside it has gone through such a file, a seek lands where the bitrate or the Xing header
// puts it; from then on every seek lands on the frame asked for.
TEST_F(AudioTest, ALongMp3SeeksExactlyOnceItsFramesAreCountedAside)
{
    const QString wav = make("kurz", wobble(10.0));
    for (const auto& [name, lame] : kMp3Kinds) {
        SCOPED_TRACE(name);
        const QString shortMp3 = dir_.filePath(QString(name) + "_kurz.mp3");
        const QString longMp3 = dir_.filePath(QString(name) + ".mp3");
        ASSERT_TRUE(runTool("lame", QStringList{"--quiet"} + lame + QStringList{wav, shortMp3}));
        ASSERT_GT(repeatMp3(shortMp3, longMp3, 2'000'000), 0);
        const std::vector<qint16> whole = decodeAll(longMp3);
        const auto decoder = openDecoderToPlay(longMp3);
        ASSERT_NE(decoder, nullptr);
        const Decoder::Counter count = decoder->counter();
        ASSERT_TRUE(count);
        const std::atomic<bool> stop{false};
        EXPECT_EQ(count(stop) * decoder->channels(), qint64(whole.size()));
        EXPECT_TRUE(seeksLandExactly(*decoder, whole, 50));
    }
}

// Storage that stops a count once it reads past a point of the file, and counts the bytes read.
std::atomic<bool> countStopped{false};
std::atomic<qint64> stopFrom{0};
std::atomic<qint64> bytesRead{0};
ssize_t stoppingStorageRead(int fd, void* out, size_t count, off_t offset)
{
    if (offset >= stopFrom.load())
        countStopped.store(true);
    const ssize_t got = ::pread(fd, out, count, offset);
    bytesRead += std::max<ssize_t>(got, 0);
    return got;
}

// The count of a long MP3 without a frame count (which the end of the program stops) ends at its next read
// once it is stopped, and sets no length.
TEST_F(AudioTest, AStoppedCountEndsAtItsNextRead)
{
    const QString wav = make("kurz", wobble(10.0));
    const QString shortMp3 = dir_.filePath("kurz.mp3");
    const QString longMp3 = dir_.filePath("lang.mp3");
    ASSERT_TRUE(runTool("lame", QStringList{"--quiet", "-b", "128", "-t", wav, shortMp3}));
    ASSERT_GT(repeatMp3(shortMp3, longMp3, 8'000'000), 0);
    const auto decoder = openDecoderToPlay(longMp3);
    ASSERT_NE(decoder, nullptr);
    const Decoder::Counter count = decoder->counter();
    ASSERT_TRUE(count);
    const qint64 size = QFileInfo(longMp3).size();
    stopFrom.store(size / 4);
    core::setStorageRead(&stoppingStorageRead);
    const qint64 counted = count(countStopped);
    core::setStorageRead(nullptr);
    EXPECT_EQ(counted, -1);
    EXPECT_LT(bytesRead.load(), size / 2) << "the count read on after it was stopped";
}

// Storage on which every read past the first megabyte waits, as on a share whose server pauses: one still waiting
// after 20 s ends the process with status 3, so that an end that waits for it fails.
std::atomic<int> waitingReads{0};
ssize_t pausedStorageRead(int fd, void* out, size_t count, off_t offset)
{
    if (offset + off_t(count) > (1 << 20)) {
        ++waitingReads;
        std::this_thread::sleep_for(std::chrono::seconds(20));
        std::_Exit(3);
    }
    return ::pread(fd, out, count, offset);
}

// The program ends (its static objects go, the engine among them) while the count of a long MP3 without a frame
// count waits for a read: the end lets the count go, with status 0 and nothing left to report.
TEST_F(AudioTest, TheProgramEndsWhileALengthCountWaitsForARead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString wav = make("kurz", wobble(10.0));
    const QString shortMp3 = dir_.filePath("kurz.mp3");
    const QString longMp3 = dir_.filePath("lang.mp3");
    ASSERT_TRUE(runTool("lame", QStringList{"--quiet", "-b", "128", "-t", wav, shortMp3}));
    ASSERT_GT(repeatMp3(shortMp3, longMp3, 4'000'000), 0);
    EXPECT_EXIT(
        {
            std::unique_ptr<Decoder> decoder = openDecoderToPlay(longMp3);
            core::setStorageRead(&pausedStorageRead);
            const bool counting = decoder && decoder->counter() && StreamCreateDecoder(std::move(decoder), 0) != 0;
            while (counting && waitingReads.load() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::exit(counting ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The same while a playing stream's read-ahead waits for a read behind a seek.
TEST_F(AudioTest, TheProgramEndsWhileAReadAheadWaitsForARead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString wav = make("lang", wobble(30.0));
    EXPECT_EXIT(
        {
            std::unique_ptr<Decoder> decoder = openDecoderToPlay(wav);
            core::setStorageRead(&pausedStorageRead);
            const Handle stream = StreamCreateDecoder(std::move(decoder), 0);
            const bool reading = stream && ChannelSetPosition(stream, quint64(ChannelSeconds2Bytes(stream, 20.0f)))
                                 && StreamPlay(stream, false, 0);
            while (reading && waitingReads.load() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::exit(reading ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace sonavi::test
