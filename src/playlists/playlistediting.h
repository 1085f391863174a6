#pragma once
// Changing the rows of a playlist in place: the column sort, the playlist keys, removing and clearing,
// moving rows to the other player's list, the play-next mark and shuffling.

#include <qnamespace.h>

namespace sonavi {

class PlaylistControls;

// The direction after a column click: ascending when the list sorts descending, otherwise descending.
Qt::SortOrder nextSortOrder(Qt::SortOrder current);

// ColumnClick of a list: sorts List(AktiveListe) by column (1 to 5) in the next direction.
void List_ColumnClick(PlaylistControls& controls, int column);

// KeyDown of List(i): Delete removes the selected row, Left and Right move it one place up or down,
// Enter starts the list's deck; then the caption of List(AktiveListe).
void List_KeyDown(PlaylistControls& controls, int i, int key);
// KeyUp of List(i): the caption of List(i).
void List_KeyUp(PlaylistControls& controls, int i);

void MarkiertenTitelAusWiedergabelisteLoeschen_Click(PlaylistControls& controls);
// Asks first; on "Ja" List(AktiveListe) is emptied and its caption shows only the player's name.
void AlleTitelAusWiedergabelisteLoeschen_Click(PlaylistControls& controls);
// Moves every selected row of List(from) to the end of List(to) with a new sort key.
void moveSelectedRows(PlaylistControls& controls, int from, int to);
// TitelAlsNaechstes(item): 1 marks the selected row to be played next, 2 takes the mark back.
void TitelAlsNaechstes_Click(PlaylistControls& controls, int item);
// New sort keys for every row of List(AktiveListe), then sorted by them in the list's direction.
void Shuffle_Click(PlaylistControls& controls);

} // namespace sonavi
