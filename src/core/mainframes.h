#pragma once
// The containers of the main window that the subsystems put their controls into. The main window makes
// them; the holders of the subsystems get them as this plain set, so that none of them needs the window.

#include <array>

class QFrame;
class QMainWindow;
class QWidget;

namespace sonavi {

struct MainFrames {
    QMainWindow* window = nullptr; // menus, dialogs and timers belong to it
    QWidget* client = nullptr;     // the window's client area
    QFrame* Frame1 = nullptr;      // Player 1
    QFrame* Frame2 = nullptr;      // Player 2
    QFrame* Frame4 = nullptr;      // the archive
    QWidget* Picture3 = nullptr;   // deck display of Player 1, in Frame1
    QWidget* Picture4 = nullptr;   // deck display of Player 2, in Frame2
    std::array<QWidget*, 3> Picture2 {}; // side panels of the wide layout, index 1 and 2

    QFrame* deckFrame(int deck) const { return deck == 2 ? Frame2 : Frame1; }
    QWidget* deckDisplay(int deck) const { return deck == 2 ? Picture4 : Picture3; }
};

} // namespace sonavi
