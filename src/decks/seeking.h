#pragma once
// Seeking with the position sliders SPos(1) and SPos(2): only the release of the mouse seeks; while the
// button is held the deck clock (and in the audio CD mode the CD display) pauses, so that nothing moves
// the thumb under the pointer and no title ends meanwhile.

namespace sonavi {

class DeckClockControls;

// Mouse down on SPos(deck): Timer1 off, and in the audio CD mode the CD display timer Timer8 too.
void SPos_MouseDown(DeckClockControls& controls, int deck);
// Mouse up on SPos(deck): in the audio CD mode the CD display goes on (and SPos(2) moves the CD to its
// percentage); the deck seeks to the slider's percentage; Timer1 on; the focus to the fade button Command5.
void SPos_MouseUp(DeckClockControls& controls, int deck);

} // namespace sonavi
