// The scheduled title's stream opens its file beside the window: the window goes on while the file is
// slow to open, a file that never opens cannot be played at the deadline, and a free drops a start still
// on its way.
#include "automation/terminplaystream.h"
#include "platform/audio/audio.h"
#include "support/audio_fixtures.h"
#include "support/events_until.h"
#include "support/stalled_open.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace sonavi::test {
namespace {

class ScheduledStream : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(audio::InitOffline(0)); }
    void TearDown() override
    {
        while (audio::Free()) {
        }
    }
};

TEST_F(ScheduledStream, ATitleSlowToOpenPlaysOnceItAnswers)
{
    StalledOpen slow(audio::kOpenDeadline);
    const std::unique_ptr<TerminPlayStream> stream = makeAudioTerminPlayStream(slow.open(), slow.deadline());
    std::optional<bool> played;
    stream->start(QStringLiteral("/termin.mp3"), [&played](bool p) { played = p; });
    EXPECT_FALSE(played) << "nothing waits for the file";
    QObject window;
    QTimer::singleShot(300, &window, [&slow] { slow.release(); }); // only the event loop lets it answer
    ASSERT_TRUE(processEventsUntil([&played] { return played.has_value(); }));
    EXPECT_TRUE(*played);
    EXPECT_TRUE(stream->playing());
}

TEST_F(ScheduledStream, AnOpenThatNeverAnswersCannotBePlayedAndAFreeDropsAStart)
{
    StalledOpen stalled(std::chrono::milliseconds(100));
    const std::unique_ptr<TerminPlayStream> stream = makeAudioTerminPlayStream(stalled.open(), stalled.deadline());
    std::optional<bool> played;
    stream->start(QStringLiteral("/steht.mp3"), [&played](bool p) { played = p; });
    ASSERT_TRUE(processEventsUntil([&played] { return played.has_value(); }));
    EXPECT_FALSE(*played);

    int answers = 0;
    stream->start(QStringLiteral("/weg.mp3"), [&answers](bool) { ++answers; });
    stream->free();
    stalled.release();
    EXPECT_TRUE(stalled.waitUntilFreed(2));
    processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(stream->playing());
}

} // namespace
} // namespace sonavi::test
