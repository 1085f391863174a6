#pragma once
// What the deck code calls in other parts of the program; each part sets its hook when it is built.
// An unset hook is a step that does nothing.

#include <QString>
#include <functional>

namespace sonavi {

// The main window's ActVol: gives both decks their volumes by the crossfader. DeckLoad calls it last.
inline std::function<void()> ActVol;

// The equalizer window's slider value of a band (0..10), 0 at the top to 20 at the bottom. Unset, the
// stored value is read, as the window gives it to its sliders when it is created.
inline std::function<int(int band)> EqSliderValue;

// The deck's pitch slider (HScroll2 for deck 1, HScroll3 for deck 2) set to value; a change of its value
// runs its own change handling at once.
inline std::function<void(int deck, int value)> SetPitchSlider;

// The next-title button of the deck (NextTitlePlayer1, NextTitlePlayer2).
inline std::function<void(int deck)> PressNextTitle;

// Form1.updatePictures: the cover of the tag library's current file in imgV2 and the cover window.
inline std::function<void()> ShowCover;

// The screensaver window: its picture Image1 from imgV2, its now-playing text Label1.
inline std::function<void(const QString& text)> ShowScreensaverTitle;

// Closes the pre-listen window frmKopfhoerer (which ends a pre-listening).
inline std::function<void()> CloseHeadphoneWindow;

// The equalizer window frmFXtest: lblPlayer the deck number, lblPfad the path.
inline std::function<void(int deck, const QString& path)> ShowEqualizerTitle;

// The lyrics window frmLyrics: its text box Text1 and its caption.
inline std::function<void(const QString& text, const QString& caption)> ShowLyrics;

} // namespace sonavi
