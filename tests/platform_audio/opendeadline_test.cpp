// The open of a user's sound file on a worker with a deadline: a library that does not answer costs the
// worker, never the caller, and neither the worker's late answer nor the program's end trips over the other.
#include "audio_test_support.h"
#include "platform/audio/opendeadline.h"
#include "support/stalled_open.h"

#include <cstdlib>
#include <unistd.h>

namespace sonavi::test {
namespace {

using namespace sonavi::audio;

TEST_F(AudioTest, AnOpenThatDoesNotAnswerIsRefusedByEveryWayIntoTheEngine)
{
    const QString path = make("tone", sine(0.2, 440));
    ASSERT_TRUE(InitBeside(2, 44100, true));
    {
        StalledOpen stalled;
        EXPECT_EQ(StreamCreateFile(false, path, 0, 0, 0), 0u) << "a deck's stream";
        EXPECT_EQ(StreamCreateFile(false, path, 0, 0, kStreamDecode), 0u) << "a decode stream";
        EXPECT_EQ(StreamCreateFileOn(2, path, 0), 0u) << "the headphones' stream";
        EXPECT_EQ(openDecoderInTime(path), nullptr);
        EXPECT_EQ(stalled.opens(), 4);

        // The workers left behind answer late: each frees the decoder it opened, which nobody took.
        stalled.release();
        EXPECT_TRUE(stalled.waitUntilFreed(4));
    }
    const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
    EXPECT_NE(h, 0u) << "the real open is back and answers in time";
    StreamFree(h);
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
            const bool refused = openDecoderInTime(QStringLiteral("/nonexistent.wav")) == nullptr;
            std::exit(refused && late.open->opens() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace sonavi::test
