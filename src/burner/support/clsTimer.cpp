/*
 * Runs a QTimer whose period starts afresh on enabling or on an interval change while enabled.
 */
#include "support/clsTimer.h"

namespace discwright {

clsTimer::clsTimer(QObject* parent) : QObject(parent)
{
    connect(&timer_, &QTimer::timeout, this, [this] {
        // A handler that runs a nested event loop can let another timeout in here; the flag keeps
        // TimerEvent from nesting.
        if (busy_)
            return;
        busy_ = true;
        TimerEvent();
        busy_ = false;
    });
}

void clsTimer::TimerEvent()
{
    emit Timer();
}

void clsTimer::start()
{
    timer_.stop();
    timer_.start(interval_);
}

void clsTimer::setEnabled(bool value)
{
    if (value == enabled_)
        return;
    enabled_ = value;
    if (value)
        start();
    else
        timer_.stop();
}

void clsTimer::setInterval(qint32 ms)
{
    interval_ = ms;
    if (enabled_)
        start();
}

} // namespace discwright
