#pragma once
// Runs the event loop until a condition holds: what a window does while work beside it answers queued.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <chrono>

namespace sonavi::test {

// How long a wait for work beside the window may take before a test gives up: what a machine under heavy load
// with the sanitizers needs, never the test's subject (a wait that succeeds returns as soon as it may).
inline constexpr std::chrono::milliseconds kGenerousWait = std::chrono::minutes(3);

// False when the condition still does not hold after limit.
template <class Condition>
bool processEventsUntil(Condition done, std::chrono::milliseconds limit = kGenerousWait)
{
    const QDeadlineTimer end(limit);
    while (!done()) {
        if (end.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// The window's thread answers: a timer started now fires (while the work a test holds beside it still waits).
inline bool aTimerFires()
{
    QTimer timer;
    timer.setSingleShot(true);
    bool fired = false;
    QObject::connect(&timer, &QTimer::timeout, [&fired] { fired = true; });
    timer.start(10);
    return processEventsUntil([&fired] { return fired; });
}

// The same delivering only the queued calls (an answer from beside the window), not the timers: what the
// answer starts does not run on meanwhile.
template <class Condition>
bool deliverQueuedCallsUntil(Condition done, std::chrono::milliseconds limit = kGenerousWait)
{
    const QDeadlineTimer end(limit);
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (done())
            return true;
        if (end.hasExpired())
            return false;
        QThread::msleep(1);
    }
}

} // namespace sonavi::test
