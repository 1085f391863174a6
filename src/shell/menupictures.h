#pragma once
// The pictures beside the items of the main window's menu bar and its two popup menus.

#include <QString>

namespace sonavi {

// "" while only the menu bar is concerned; "xMenMusikarchiv" or "xMenWiedergabeliste" while that popup
// is about to be shown.
inline QString PopupMenuName;

// Attaches the pictures to the menus that exist now.
void SetMenuBitmaps();

} // namespace sonavi
