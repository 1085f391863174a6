#pragma once
// Placing top-level windows by their frame, the title bar included.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace sonavi {

// Where a window's frame goes back to: where it was when it lies whole on the screens' available areas, else
// moved onto the area it overlaps most (the first when it overlaps none), as far as needed to lie inside it, its
// top left corner first when it is larger.
QRect placeWindowFrame(const QRect& frame, const QList<QRect>& screens);
// The same for a window whose frame is to stand with its top left corner at topLeft: its inside and the window
// manager's decoration around it make the frame.
QRect placeWindowFrame(const QPoint& topLeft, const QSize& inside, const QMargins& decoration,
                       const QList<QRect>& screens);

// The available areas of all screens (without panels and docks).
QList<QRect> availableScreenAreas();

// Puts the window's frame with its top left corner at the point, pulled onto the screens as placeWindowFrame
// says. A window placed before it exists, or through its handle, is placed by its frame; moving its inside there
// would put the title bar above the point. The decoration of a window not yet framed is taken from the window it
// is placed from, and the frame is checked again once the window manager has framed the shown window.
void moveFrame(QWidget& window, const QPoint& topLeft);
// For a window that something else places (a dialog that the toolkit centres over its owner): once the window
// manager has framed it, its frame is pulled onto the screens as placeWindowFrame says.
void keepFrameOnScreen(QWidget& window);
// The same into the top right corner of the primary screen's available area.
void moveFrameTopRight(QWidget& window);

} // namespace sonavi
