#pragma once
// The pictures beside the items of the main window's menu bar and its two popup menus. The window hands
// over the items themselves, so a hidden or moved item never gets another item's picture.

#include <QPixmap>

class QAction;

namespace sonavi {

// Menu picture imgMenue(index) of the main window (13 x 13 pixels, drawn by the program); index -1 is the
// clock of scheduled play. Null for an index without picture.
QPixmap menuPicture(int index);

// item shows menu picture index beside its caption; an item that is not there (nullptr) is skipped.
void setMenuPicture(QAction* item, int index);

} // namespace sonavi
