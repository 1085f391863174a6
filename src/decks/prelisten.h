#pragma once
// Pre-listening an archive title on Player 1 (play mode "Probehoeren") after the audible deck has faded
// out, and handing titles to the headphone window.

#include "decks/Deck.h"

#include <QString>

namespace sonavi {

class ScanControls;

// The deck to fade out, from the play states of Player 1 and Player 2: "beideplayer" when both play,
// "player1" or "player2" when one does, "keinplayer" when neither does.
QString preListenTargetFor(PlayState player1, PlayState player2);

// The archive's ">" button Label5 (left button) or the Enter key in the archive grid: the archive play
// clock Timer3 on, PreListenTarget from the decks' play states, the fade-out Timer7 on.
void StartArchivePreListening(ScanControls& scan);

// A tick of Timer7: the target deck's volume one step lower (99 down to 0); after the 100th step, or at
// once when no deck plays, the archive's current record plays (ArchivTitelProbehoeren) and the fade-out
// ends. When that start fails, a faded Player 2 gets its volume back by the crossfader.
void Timer7_Timer(ScanControls& scan);

// Plays the archive's current record (path, title, artist) on Player 1 in the play mode
// "Probehoeren": Player 2 stopped, the crossfader on Player 1, nothing counted until Timer3 has run 60 s.
// An empty or missing path, or a file that will not load, stops Player 1 and shows
// "Datei nicht gefunden". Pause and next of Player 1 stay locked until Play or Stop.
void ArchivTitelProbehoeren(ScanControls& scan);

// The archive's headphone item TitelMitKopfhörerVorhören (also Label5's right button and the key "V" in
// the archive grid): the headphone window plays the archive's current record.
void TitelMitKopfhoererVorhoeren_Click(ScanControls& scan);

// The playlist headphone item TitelVorhoerenWL: the headphone window, closed first, plays the selected row
// of List(AktiveListe) and can set its cue point. Nothing happens without a selected row.
void TitelVorhoerenWL_Click(ScanControls& scan);

} // namespace sonavi
