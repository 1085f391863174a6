#pragma once
// The transport buttons of the decks: Play (cmdPlay), Pause (cmdPause), Stop (cmdStop) and play from cue
// (Command7). Index 3 of Play and Stop acts on deck 1, index 4 on deck 2. While Player 2 plays an audio
// CD, its buttons act on the CD stream.

namespace sonavi {

class TransportControls;

// Starts the selected row of the deck's playlist on a stopped deck, restarts it from its beginning on a
// playing deck, or resumes a paused deck. A row whose file is missing, or that the engine will not play,
// shows "Fehler!" and "Datei nicht gefunden" and leaves the deck stopped. Nothing happens when the
// playlist has no rows or no selected row.
void cmdPlay_Click(TransportControls& controls, int index);
// Pauses the deck (whatever it was doing).
void cmdPause_Click(TransportControls& controls, int index);
// Stops the deck, lets its stream go, shows the title's length on the clock and lifts the locks that a
// scan or a pre-listening put on the buttons.
void cmdStop_Click(TransportControls& controls, int index);
// A start that failed: the status "Fehler!", the deck halted, "Datei nicht gefunden" for the artist and no
// title.
void ShowStartFailed(TransportControls& controls, int deck);

// Play, then the deck's position jumps to the cue point of the selected row (a text that is no number
// makes no jump); PlayingRow and the row colours stay.
void PlayFromCue(TransportControls& controls, int index);

} // namespace sonavi
