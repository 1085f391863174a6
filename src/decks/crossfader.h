#pragma once
// The crossfader SFader: its volume law, its change and scroll handling (the same as ActVol), the fade
// timer TimeDJ, the fade buttons Command5 and Command6 and the fade speed.

#include <QColor>

namespace sonavi {

class DeckSet;
class TransportControls;

struct CrossfaderVolumes {
    int player1;
    int player2;
    bool operator==(const CrossfaderVolumes&) const = default;
};

// Fader value v from -100 to 100: v <= 0 leaves Player 1 at 100 and gives Player 2 100 + v; v > 0 gives
// Player 1 100 - v and leaves Player 2 at 100.
CrossfaderVolumes crossfaderVolumes(int v);
// The law applied: the deck turned down first, then the other one, then Player 2's CD stream. The pads,
// the sampler and scheduled play give the decks their volumes back with it.
void ApplyCrossfaderLaw(DeckSet& decks, int v);

// The green of the level bar of the deck that the fader turns down: 255 full, 0 silent.
int levelBarGreen(int v);

// A change of SFader's value: mute state cleared, volumes (unless a scheduled title plays), fade-button
// colours, level bars, and with FaderStopsFarDeck armed the stop of the deck that an end silences.
void SFader_Change(TransportControls& controls);
// SFader's knob dragged to position: the mix-point label blinks, the mute flags are cleared, then the
// volumes, colours and bars of the change handling; nothing is counted or stopped.
void SFader_Scroll(TransportControls& controls, int position);
// A click on SFader stops a fade where it stands.
void SFader_Click(TransportControls& controls);
// SFader got the focus: the keyboard help shows its keys.
void SFader_GotFocus(TransportControls& controls);

// One tick of TimeDJ: the fader moves by FadeDirection, held within -100 and 100; at an end the fade is over.
void TimeDJ_Timer(TransportControls& controls);

// Command5 and Command6: fade to the deck (starting its selected row when it does not play) and stop the
// other deck once the fade has silenced it.
void FadeToPlayer1(TransportControls& controls);
void FadeToPlayer2(TransportControls& controls);

// TimeDJ's interval in milliseconds; the speed item with that interval is checked, the others not.
void SetFadeSpeed(TransportControls& controls, int intervalMs);

} // namespace sonavi
