#pragma once
// What the composition root does for the equalizer and the headphone window with the decks.

#include <QString>

namespace sonavi {

class DeckSet;
class Form1;

// The equalizer's switch on the main window: the menu item Equalizer checked, the equalizer icons of both
// players shown with their tool tip.
void showEqualizerSwitch(Form1& form, bool on);

// The equalizer was switched: the deck's title is loaded again, so that it gets (or loses) the effects, and
// goes on playing at its whole percent of the length. Nothing happens while both decks stand at "stop".
// True when the title was reloaded.
bool reloadForEqualizer(DeckSet& decks, int deck, const QString& path);

} // namespace sonavi
