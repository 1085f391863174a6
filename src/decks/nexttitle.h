#pragma once
// The next-title buttons Command1 (Player 1) and Command3 (Player 2): the program's one rule for the
// title that follows on a deck. The automatic mix, continuous play and the CD display timer press them too.

namespace sonavi {

class Deck;
class Mix;
class TransportControls;

// Halts the deck at the start of its title and starts the row that follows: the first row marked to play
// next, else the row after the red (last started) row, else the first row; with RemovePlayed "1" the red
// row is removed first. A chosen row whose file is missing gives way to the rows after it; after the
// last row nothing starts. In the audio CD mode, Player 2 steps to the track after the selected row.
void NextTitlePlayer1(TransportControls& controls);
void NextTitlePlayer2(TransportControls& controls);

// The deck halts at the start of its title for the title that follows: the archive play clock off, the
// play mode "Player", the mute marks hidden and the mute flags cleared.
void HaltForNextStart(Mix& mix, Deck& deck);

} // namespace sonavi
