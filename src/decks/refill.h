#pragma once
// The refill of a playlist from the archive when the automatic mix starts on its last row, so that an
// unattended jukebox never runs dry.

namespace sonavi {

class DeckPlaylist;
class DeckSet;
struct Config;

// With the settings' RefillFromArchive on, when the red (playing) row of the deck's list is its last row, appends a
// record of the archive at ArchivPfad, drawn at random, as a new row: trimmed title and artist, the play
// length as stored, a new sort key and the path. Nothing happens in the audio CD mode, with no red row,
// or when the archive cannot be read or holds no record.
void RefillFromArchiveIfLast(const DeckSet& decks, const Config& settings, DeckPlaylist& lists, int deck);

} // namespace sonavi
