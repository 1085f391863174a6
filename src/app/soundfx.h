#pragma once
// What the composition root does for the equalizer and the headphone window with the decks.

#include <QString>

namespace sonavi {

class DeckSet;
class Form1;

// The equalizer's switch on the main window: the menu item Equalizer checked, the equalizer icons of both
// players shown with their tool tip.
void showEqualizerSwitch(Form1& form, bool on);


} // namespace sonavi
