#include "shell/wheelhook.h"

#include <QPointer>
#include <QWidget>

namespace sonavi {

namespace {

// The handler sees the window's events first; what the wheel does over the archive is handled here as
// the keyboard and wheel control is built. Every event goes on to the window.
class WheelFilter final : public QObject {
public:
    using QObject::QObject;
};

QPointer<QWidget> hooked;
QPointer<WheelFilter> filter;

} // namespace

void WheelHook(QWidget* window)
{
    WheelUnhook();
    if (!window)
        return;
    hooked = window;
    filter = new WheelFilter(window);
    window->installEventFilter(filter);
}

void WheelUnhook()
{
    if (hooked && filter)
        hooked->removeEventFilter(filter);
    delete filter.data();
    hooked = nullptr;
}

QWidget* wheelHookedWindow() { return hooked.data(); }

} // namespace sonavi
