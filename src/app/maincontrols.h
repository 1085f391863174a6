#pragma once
// The main window's controls that its layout and its full views move, show and hide, handed over as typed
// pointers by the window from the holders that made them. Child windows carry controls of the same names
// ("Frame1", "Label1", ...), so the window's own are never looked up by name. A control that is not there
// is nullptr, and the step that would move it is skipped.

#include "core/mainframes.h"

#include <array>

class QAction;
class QWidget;

namespace sonavi {

struct Config;

struct MainControls {
    MainFrames frames; // the window, its client area, the frames and the side panels Picture2(1..2)
    const Config* settings = nullptr; // the colour scheme and the large buttons' switch; none: neither

    // The centre column: volume group, cover and crossfader group.
    QWidget* Image15 = nullptr;
    QWidget* hscroll1 = nullptr;
    QWidget* cmdMikro = nullptr;
    QWidget* Label2 = nullptr; // the volume group's caption
    QWidget* imgV2 = nullptr;
    QWidget* Image16 = nullptr;
    QWidget* SFader = nullptr;
    QWidget* Command5 = nullptr;
    QWidget* Command6 = nullptr;
    QWidget* Command8 = nullptr;
    QWidget* Command9 = nullptr;
    QWidget* Label1 = nullptr;
    std::array<QWidget*, 2> Label6 {};
    // The keyboard help over the cover and its title Label26(0).
    QWidget* FrameTastatur = nullptr;
    QWidget* Label26 = nullptr;

    // Per deck, index 1 and 2.
    std::array<QWidget*, 3> List {};
    std::array<QWidget*, 3> txtToolTip {};
    std::array<QWidget*, 3> Image11 {}; // the full-view arrows on the deck displays
    std::array<QWidget*, 3> Image12 {};
    // The side panels' labels: Label10/Label12, Label14/Label15, Label24(n), Label25(n).
    std::array<std::array<QWidget*, 4>, 3> panelLabels {};
    // The large buttons in the side panels: cmdPlay(3)/cmdPlay(4) and cmdStop(3)/cmdStop(4).
    std::array<QWidget*, 3> largePlay {};
    std::array<QWidget*, 3> largeStop {};
    QWidget* Command11 = nullptr; // "WL Minimieren"

    // The archive frame and the border strips of all three frames.
    QWidget* DataGrid2 = nullptr;
    QWidget* Image19 = nullptr;
    QWidget* Image20 = nullptr;
    std::array<QWidget*, 15> Image17 {};

    // The sampler window frmSample over the cover while it is open, its pad frame, and the menu item whose
    // check mark shows it.
    QWidget* sampler = nullptr;
    QWidget* samplerFrame = nullptr;
    QAction* SampleAnzeigen = nullptr;
};

} // namespace sonavi
