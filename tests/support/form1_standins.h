#pragma once
// Stand-ins for the main window's controls that other parts of the program make (playlists, deck labels,
// crossfader, master volume, large buttons, keyboard-help panel, timers, menu items), by name and at
// their design geometry, so that the loading, the layout and the colour schemes meet what they meet in
// the finished window. Controls that a part already made are not made again.

class QWidget;

namespace sonavi {
class Form1;
}

namespace sonavi::test {

void addStandInControls(Form1& form);

} // namespace sonavi::test
