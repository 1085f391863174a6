#pragma once
// How long the window's thread stood still: a timer pings its event loop every millisecond, and the longest
// gap between two pings is the longest block of the thread while the watch runs.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>

namespace sonavi::bench {

class WindowPing {
public:
    WindowPing()
    {
        timer_.setInterval(1);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { ping(); });
    }

    // Runs the event loop until done() holds or limit has passed; false at the limit. The longest gap counts
    // from this call on.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
    {
        longestMs_ = 0;
        clock_.start();
        timer_.start();
        const QDeadlineTimer end(limit);
        bool reached = true;
        while (!done()) {
            if (end.hasExpired()) {
                reached = false;
                break;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        ping(); // a block just before the end counts too
        timer_.stop();
        return reached;
    }

    // The longest gap of the last run, in milliseconds.
    double longestMs() const { return longestMs_; }

private:
    void ping()
    {
        longestMs_ = std::max(longestMs_, clock_.nsecsElapsed() / 1e6);
        clock_.restart();
    }

    QTimer timer_;
    QElapsedTimer clock_;
    double longestMs_ = 0;
};

} // namespace sonavi::bench
