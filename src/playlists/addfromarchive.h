#pragma once
// The archive popup's commands that hand titles to the playlists: "Titel zum Player &1 hinzufügen",
// "Titel zum Player &2 hinzufügen" and "Titel auf &beide Player verteilen". Each walks all titles of
// the archive query (after "Alle Titel auswählen") or the grid's selected rows, skips titles whose file
// is gone or no playable file, asks before adding a path that a playlist already holds, and appends the rest as
// AddtoList does. The records are read and added a step at a time while the window answers, the files looked at
// beside it; the program's end stops a run, keeping what it added.

namespace sonavi {

class ArchivePane;
class PlaylistControls;

// The Player 1 (target 1) and Player 2 (target 2) commands. In selection mode a missing file of the
// archive's current record is reported and ends the command.
void TitelzumPlayerHinzufuegen(PlaylistControls& controls, ArchivePane& archive, int target);
void TitelzumPlayer1hinzufuegen_Click(PlaylistControls& controls, ArchivePane& archive);
void TitelzumPlayer2hinzufuegen_Click(PlaylistControls& controls, ArchivePane& archive);

// The spread: the titles go to Player 1 and Player 2 by turns, Player 1 first.
void TitelAufBeidePlayerVerteilen_Click(PlaylistControls& controls, ArchivePane& archive);

} // namespace sonavi
