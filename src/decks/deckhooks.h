#pragma once
// What the deck engine calls in other parts of the program; each part sets its hook when it is built.

#include <functional>

namespace sonavi {

// The main window's ActVol: gives both decks their volumes by the crossfader. DeckLoad calls it last.
inline std::function<void()> ActVol;

// The equalizer window's slider value of a band (0..10), 0 at the top to 20 at the bottom. Unset, the
// stored value is read, as the window gives it to its sliders when it is created.
inline std::function<int(int band)> EqSliderValue;

} // namespace sonavi
