// The open of a user's sound file on a worker: a caller that may wait waits at most a deadline; a window
// gets the answer queued and never waits. A library that does not answer costs the worker, never the
// caller, and neither the worker's late answer nor the program's end trips over the other.
#include "audio_test_support.h"
#include "platform/audio/decoder.h"
#include "platform/audio/opendeadline.h"
#include "support/events_until.h"
#include "support/stalled_open.h"

#include <QObject>
#include <QTimer>
#include <cstdlib>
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
        EXPECT_EQ(stalled.opens(), 1);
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
            alarm(2); // an end that waited for the worker (which gives up after 3 s) dies of this signal
            // The stand-in is let go once the end has begun: the worker answers while static objects go,
            // and frees its decoder itself.
            static struct LateRelease {
                StalledOpen* open = nullptr;
                ~LateRelease() { open->release(); }
            } late;
            late.open = new StalledOpen(std::chrono::milliseconds(20));
            const bool refused =
                openDecoderInTime(QStringLiteral("/nonexistent.wav"), late.open->open(), late.open->deadline())
                == nullptr;
            std::exit(refused && late.open->opens() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace sonavi::test
