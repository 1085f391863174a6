#pragma once
// The pictures beside the items of the main window's menu bar and its two popup menus.

namespace sonavi {

// Attaches the pictures to the menus that exist now.
void SetMenuBitmaps();

} // namespace sonavi
