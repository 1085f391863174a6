#include "core/windowplace.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace sonavi {

QRect placeWindowFrame(const QRect& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return frame;
    const auto surface = [](const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); };
    // Whole on the screens (also across two side by side, which do not overlap): it stays where it was.
    qint64 shown = 0;
    for (const QRect& area : screens)
        shown += surface(area.intersected(frame));
    if (!frame.isEmpty() && shown == surface(frame))
        return frame;
    const QRect* best = &screens.first();
    qint64 bestOverlap = 0;
    for (const QRect& area : screens) {
        const qint64 size = surface(area.intersected(frame));
        if (size > bestOverlap) {
            bestOverlap = size;
            best = &area;
        }
    }
    const int x = std::max(best->left(), std::min(frame.left(), best->right() + 1 - frame.width()));
    const int y = std::max(best->top(), std::min(frame.top(), best->bottom() + 1 - frame.height()));
    return QRect(QPoint(x, y), frame.size());
}

void moveFrame(QWidget& window, const QPoint& topLeft)
{
    if (QWindow* handle = window.windowHandle())
        handle->setFramePosition(topLeft);
    else
        window.move(topLeft);
}

} // namespace sonavi
