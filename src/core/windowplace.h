#pragma once
// Placing top-level windows by their frame, the title bar included.

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

namespace sonavi {

// Where a window's frame goes back to: where it was when it lies whole on the screens' available areas, else
// moved onto the area it overlaps most (the first when it overlaps none), as far as needed to lie inside it, its
// top left corner first when it is larger.
QRect placeWindowFrame(const QRect& frame, const QList<QRect>& screens);

// Puts the window's frame with its top left corner at the point. A window placed before it exists, or through
// its handle, is placed by its frame; moving its inside there would put the title bar above the point.
void moveFrame(QWidget& window, const QPoint& topLeft);

} // namespace sonavi
