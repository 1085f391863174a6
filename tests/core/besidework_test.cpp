// The waits for a worker that a window starts give way to the program's end, however deep they stand.
#include "core/besidework.h"
#include "support/events_until.h"

#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace sonavi::test {
namespace {

// Work that stands still until the test lets it go, as a look at a share whose server is gone.
struct StillWork {
    std::mutex mutex;
    std::condition_variable changed;
    bool letGo = false;
    int waiting = 0;
    void stand()
    {
        std::unique_lock lock(mutex);
        ++waiting;
        changed.notify_all();
        changed.wait(lock, [this] { return letGo; });
        --waiting;
    }
    bool waits(int count)
    {
        std::lock_guard lock(mutex);
        return waiting == count;
    }
    void release()
    {
        std::lock_guard lock(mutex);
        letGo = true;
        changed.notify_all();
    }
};

// A wait beside the window, a wait within it that gives way, and a wait beside within that: the end ends all three
// while their work still stands, the innermost first, and the window's thread is back below them.
TEST(WaitsBeside, TheEndEndsEveryWaitWhileItsWorkStandsStill)
{
    const auto work = std::make_shared<StillWork>();
    QStringList returned;
    bool workStood = false;
    QTimer::singleShot(0, [&] {
        const bool outer = waitBeside([work] { work->stand(); });
        returned << QStringLiteral("outer %1").arg(outer);
        workStood = work->waits(2);
    });
    QTimer middleStarts;
    QObject::connect(&middleStarts, &QTimer::timeout, [&] {
        if (!work->waits(1))
            return;
        middleStarts.stop();
        QEventLoop middle;
        const WaitGivingWayToTheEnd givesWay(middle);
        QTimer::singleShot(0, [&] {
            const bool inner = waitBeside([work] { work->stand(); });
            returned << QStringLiteral("inner %1").arg(inner);
        });
        QTimer endComes;
        QObject::connect(&endComes, &QTimer::timeout, [&] {
            if (work->waits(2) && QThread::currentThread()->loopLevel() == 3) {
                endComes.stop();
                endWaitsBeside();
            }
        });
        endComes.start(1);
        middle.exec();
        returned << QStringLiteral("middle");
    });
    middleStarts.start(1);
    EXPECT_TRUE(processEventsUntil([&] { return returned.size() == 3; }));
    EXPECT_EQ(returned, QStringList({"inner 0", "middle", "outer 0"}));
    EXPECT_TRUE(workStood) << "the waits ended with their work";
    work->release();
    EXPECT_TRUE(processEventsUntil([] { return besideWorkersRunning() == 0; }));
}

} // namespace
} // namespace sonavi::test
