#pragma once
// The pictures beside the items of the main window's menu bar and its two popup menus. Each item is found
// by its name, so a hidden or moved item never gets another item's picture.

#include <QPixmap>
#include <QString>

class QWidget;

namespace sonavi {

// Menu picture imgMenue(index) of the main window (13 x 13 pixels, drawn by the program); index -1 is the
// clock of scheduled play. Null for an index without picture.
QPixmap menuPicture(int index);

// Attaches the pictures to the items of form's menus: the program, archive, playlist, extras and help
// menus always, the player menu while popupMenuName is "", the archive popup while it is
// "xMenMusikarchiv", the playlist popup while it is "xMenWiedergabeliste".
void SetMenuBitmaps(QWidget* form, const QString& popupMenuName = {});

} // namespace sonavi
