#pragma once
// Lets the window's events run until a condition holds: for results that come back queued from a worker.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

namespace sonavi::test {

// True once done() holds; false when bound milliseconds passed first.
inline bool processEventsUntil(const std::function<bool()>& done, int bound = 120000)
{
    const QDeadlineTimer deadline(bound);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return true;
}

} // namespace sonavi::test
