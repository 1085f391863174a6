#pragma once
// The pitch sliders: HScroll2 (Player 1) and HScroll3 (Player 2) run the deck's stream at 75 to 125
// percent of its own sample rate; Label20 and Label21 show the factor.

#include <QString>

namespace sonavi {

class DeckSet;
class MixerControls;

// "Pitch " and the factor with two decimals and the German decimal comma ("Pitch 1,05").
QString pitchCaption(double factor);

// The rate the deck's pitch works from: the sample rate of its stream, or BaseSampleRate while it has none.
double pitchBaseRate(const DeckSet& decks, int deck);

// Every change and scroll move of the deck's pitch slider: the rate goes to the stream the deck holds
// (the deck keeps it unrounded as its pitch rate) and the label shows the factor.
void ApplyPitch(MixerControls& controls, int deck);

// The 0 key (top row or numeric pad) on a pitch slider resets it.
void PitchSlider_KeyDown(MixerControls& controls, int deck, int keyCode);
// Command10 and Command12: the slider back to 100, then the focus to it.
void ResetPitchPlayer1(MixerControls& controls);
void ResetPitchPlayer2(MixerControls& controls);
// A pitch slider got the focus: the keyboard help shows its keys.
void PitchSlider_GotFocus(MixerControls& controls);

} // namespace sonavi
