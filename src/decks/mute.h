#pragma once
// The mute buttons Command2 (Player 1) and Command4 (Player 2) toggle the deck's channel volume between
// silence and the crossfader's volume for it; the mute marks Image5 and Image6 and the status labels show
// the state. On an audio CD, Player 2's mute acts on the CD stream.

namespace sonavi {

class MixerControls;

void MutePlayer1(MixerControls& controls);
void MutePlayer2(MixerControls& controls);

} // namespace sonavi
