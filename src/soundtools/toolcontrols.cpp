/*
 * Builds buttons and timers that belong to the given parent and are deleted with it; the object
 * name lets findChild() find them, and connecting signals or starting a timer is left to the
 * caller.
 */
#include "soundtools/toolcontrols.h"

#include <QPushButton>
#include <QTimer>

namespace sonavi {

QPushButton* toolButton(QWidget* parent, const char* name, const QString& caption, const QString& toolTip,
                        const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(toolTip);
    button->setGeometry(geometry);
    return button;
}

QTimer* toolTimer(QObject* parent, const char* name, int interval)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    return timer;
}

} // namespace sonavi
