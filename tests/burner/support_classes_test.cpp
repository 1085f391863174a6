// The timer, the event watcher and the fault names of the library's support classes.
#include "support/clsMixer.h"
#include "support/clsTimer.h"
#include "support/scSubclasser.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

namespace discwright {
namespace {

// An object has at most one watcher. SubclassMe gives 1 for a new watch, -1 if this or another
// watcher has the object already, and 0 if it can't be watched. IsWindowSubclassed tells the
// caller's own watch (1) from that of another watcher (2).
TEST(SupportClasses, WatchingAnObjectOnceAndTakingEventsOver)
{
    QObject window;
    scSubclasser a, b;
    EXPECT_EQ(a.SubclassMe(&window), 1);
    EXPECT_EQ(a.SubclassMe(&window), -1);
    EXPECT_EQ(b.SubclassMe(&window), -1);
    EXPECT_EQ(a.IsWindowSubclassed(&window), 1);
    EXPECT_EQ(b.IsWindowSubclassed(&window), 2);
    EXPECT_EQ(a.IsWindowSubclassed(nullptr), -1);
    QThread other;
    QObject elsewhere;
    // The thread needn't run. Belonging to another thread is enough, since Qt lets an event filter
    // work only within one thread.
    elsewhere.moveToThread(&other);
    EXPECT_EQ(a.IsWindowSubclassed(&elsewhere), -1);
    EXPECT_EQ(a.SubclassMe(&elsewhere), 0);

    int seen = 0;
    QObject::connect(&a, &scSubclasser::ProcessMessage, [&](QObject*, QEvent* e, bool* overridden) {
        if (e->type() == QEvent::User) {
            ++seen;
            *overridden = true;
        }
    });
    // sendEvent delivers at once and doesn't take ownership, so the count can be checked right
    // away and the same event sent twice.
    QEvent user(QEvent::User);
    QCoreApplication::sendEvent(&window, &user);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(a.UnSubclassMe(&window, false), 1);
    EXPECT_EQ(a.IsWindowSubclassed(&window), 0);
    QCoreApplication::sendEvent(&window, &user);
    EXPECT_EQ(seen, 1);
}

TEST(SupportClasses, TimerStartsOnceAndKeepsRunningOnANewInterval)
{
    clsTimer timer;
    timer.setInterval(1000);
    timer.setEnabled(true);
    const int first = timer.timerId();
    EXPECT_GT(first, 0);
    timer.setEnabled(true);
    // Enabling a running timer must not restart it, which would push back the next tick. A new
    // interval may change the id, so below only its being positive is checked.
    EXPECT_EQ(timer.timerId(), first);
    timer.setInterval(2000);
    EXPECT_GT(timer.timerId(), 0);
    int ticks = 0;
    QObject::connect(&timer, &clsTimer::Timer, [&] { ++ticks; });
    // The tick is triggered directly, as no event loop runs here to deliver one.
    timer.TimerEvent();
    EXPECT_EQ(ticks, 1);
    timer.setEnabled(false);
    EXPECT_EQ(timer.timerId(), -1);
}

TEST(SupportClasses, FaultNames)
{
    EXPECT_EQ(ExceptionName(0xC0000005), "Access Violation");
    EXPECT_EQ(ExceptionName(0xC000013A), "Control-C Exit");
    // Unknown codes are padded to eight hexadecimal digits.
    EXPECT_EQ(ExceptionName(0x1234), "Unknown (&H00001234)");
    EXPECT_EQ(ExceptionName(0xDEADBEEF), "Unknown (&HDEADBEEF)");
}

TEST(SupportClasses, MixerPercentsAndRefusedValues)
{
    EXPECT_EQ(clsMixer::percentOf(32768, 0, 65535), 50);
    // An empty range gives 0 and avoids a division by zero.
    EXPECT_EQ(clsMixer::percentOf(5, 0, 0), 0);
    // Percentages count from the lower end, which may be negative: -30 is 30 of the 60 steps above
    // -60.
    EXPECT_EQ(clsMixer::percentOf(-30, -60, 0), 50);
    EXPECT_EQ(clsMixer::rawOf(50, 0, 65535), 32768); // 32767.5 rounds to even
    EXPECT_EQ(clsMixer::rawOf(100, -60, 0), 0);
    clsMixer mixer; // with or without a sound card: no fault, and out-of-range writes change nothing
    const qint32 before = mixer.Value();
    mixer.setValue(101);
    mixer.setValue(-1);
    EXPECT_EQ(mixer.Value(), before);
    if (!mixer.Success()) {
        EXPECT_EQ(mixer.Value(), 0);
        EXPECT_EQ(mixer.ChannelName(), "");
    }
    EXPECT_FALSE(mixer.Choose(0x7777, clsMixer::kVolume));
}

} // namespace
} // namespace discwright

#include "support/cInit.h"

namespace discwright {
namespace {

TEST(SupportClasses, FaultTrapDecisions)
{
    cInit outside(QStringLiteral("/usr/bin/sonavi"));
    EXPECT_FALSE(outside.devEnvironment());
    cInit::Fault fault {0xC0000005, 0, 1, 0x1000};
    QString name;
    EXPECT_EQ(outside.GPFExceptionFilter(fault, &name), 0); // no callback: continue the search
    EXPECT_EQ(name, "GPF::Write Access Violation");
    // Without a callback in slot 2 the request has no effect, so it is repeated after the
    // callbacks are set.
    outside.askProtection(2);
    EXPECT_FALSE(outside.filterInstalled());
    int calls = 0;
    outside.setCallback(1, [](quint32, quint32, quint32, quint64) { return 0; });
    outside.setCallback(2, [&](quint32, quint32, quint32, quint64) { ++calls; return -1; });
    outside.askProtection(2);
    EXPECT_TRUE(outside.filterInstalled());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(outside.GPFExceptionFilter(fault), -1);
    // The sixth fault is decided without asking the callback, hence calls stays at 5. The fault
    // handled before a callback was set didn't count towards the five.
    EXPECT_EQ(outside.GPFExceptionFilter(fault), 1); // five in a row: the process ends
    EXPECT_EQ(calls, 5);
    // Taking away the callback in use also removes the filter, which would have nothing left to
    // call.
    outside.setCallback(2, nullptr);
    EXPECT_FALSE(outside.filterInstalled());
}

} // namespace
} // namespace discwright
