#pragma once
// The mouse side of the playlists: a double click starts a row on the list's deck, the right button
// opens the playlist popup (or the CD menu on Player 2's list in audio-CD mode), a mouse movement makes
// the list the active one; and the enabling of "&Speichern" when the main menu "&Wiedergabeliste" opens.

#include <qnamespace.h>

class QPoint;

namespace sonavi {

class PlaylistControls;

// DblClick of List(i): starts the selected row on deck i, marks it (icon 1, red) and sets PlayingRow.
// A missing file stops the deck and shows "Datei nicht gefunden" instead. The file is looked at beside the
// window, and the rest follows its answer unless a later choice on the deck came first.
void List_DblClick(PlaylistControls& controls, int i);

// MouseUp of List(i): ends a drag; with the right button pops up the playlist popup (or MenCD).
void List_MouseUp(PlaylistControls& controls, int i, Qt::MouseButton button);

// The enabled and visible states of the popup's items for List(i), as the right button sets them
// before the popup opens.
void preparePlaylistPopup(PlaylistControls& controls, int i);

// MouseMove of List(i): hover details, AktiveListe, automatic sorting off.
void List_MouseMove(PlaylistControls& controls, int i, const QPoint& pos);

// Click of MenWiedergabeliste (the popup opens): WLGain shows its short caption.
void MenWiedergabeliste_Click(PlaylistControls& controls);

// Click of Wiedergabeliste (the main menu opens): "&Speichern" disabled while both lists are empty,
// enabled otherwise outside the audio-CD mode.
void Wiedergabeliste_Click(PlaylistControls& controls);

} // namespace sonavi
