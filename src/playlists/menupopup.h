#pragma once
// Test seam of the playlists' popup menus: the real one runs the menu modally at the pointer; tests
// install one that only records the menu, so that they never block.

class QMenu;

namespace sonavi {

class MenuPopup {
public:
    virtual ~MenuPopup() = default;
    // Pops menu up and returns when it has closed.
    virtual void popup(QMenu* menu) = 0;
};

} // namespace sonavi
