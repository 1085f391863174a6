#pragma once
// The playlist rows' writers and the frame captions Label16 (Player 1) and Label17 (Player 2):
// Form1.AddtoList and the Click handler of the lists.

#include "core/trimblanks.h"
#include "playlists/captionform.h"
#include "playlists/Playlist.h"

#include <QString>

namespace sonavi {

class PlaylistControls;
struct ArchiveRecord;

// "Player 1" or "Player 2".
QString playerName(int list);
// The position form: the player's name, blanks blanks, the selected row's position, ". von ", the row
// count, " in " and the playlist's name. 7 blanks everywhere but after an append (8).
QString positionCaption(int list, int selected, int count, const QString& name, int blanks = 7);
// The start form: the player's name, 7 blanks and the playlist's name.
QString startCaption(int list, const QString& name);
// Player 2's caption in audio-CD mode, with 7 or 8 blanks.
QString audioCdCaption(int blanks);

// Rewrites the caption of list in the position form with WiedergabelisteName; a list without a
// selected row keeps its caption.
void showPositionCaption(PlaylistControls& controls, int list, int blanks = 7);

// Rewrites the caption of list from its rows: the position form when a row is selected, otherwise the
// start form, or only the player's name when the list is empty.
void rewriteCaption(PlaylistControls& controls, int list);

// A new sort key: a random whole number from 1 to 10000 as decimal text.
QString newSortKey();

// A new row from an archive record as it stands: title, artist, play length, a new sort key and path.
PlaylistEntry entryFromArchive(const ArchiveRecord& record);

// The row Form1.AddtoList makes of an archive record: trimmed title and artist, the play length as it stands, a
// new sort key and the path.
PlaylistEntry addedEntry(const ArchiveRecord& record);
// Appends rows to playlist nList in one step; then the caption in the position form with 8 blanks.
void addRows(PlaylistControls& controls, int nList, QList<PlaylistEntry> rows);

// Form1.AddtoList: appends the archive's current record to playlist nList (addedEntry, addRows). Checks
// neither the file nor duplicates.
void AddtoList(PlaylistControls& controls, int nList, const ArchiveRecord& record);

// Click of List(i): the cue button and the list's tool tip from the selected row; then, outside the
// audio-CD mode, List(i) becomes the active list and its caption shows the position form.
void List_Click(PlaylistControls& controls, int i);

} // namespace sonavi
