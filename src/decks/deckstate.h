#pragma once
// What a deck's start and its leaving "play" set off outside the deck's own controls: a started title's
// values go to the lyrics window and the now-playing file; when no deck plays any more the now-playing
// file shows the stop text. (The tag ticker and the bitrate field take the values in their holders.)

namespace sonavi {

class DeckSet;
struct StartedTitle;

// The lyrics window's text and caption for the title.
void showLyricsOf(DeckSet& decks, const StartedTitle& title);
// The now-playing file shows the title.
void writeNowPlaying(const StartedTitle& title);
// The now-playing file shows the stop text unless a deck still plays.
void writeNowPlayingUnlessPlaying(DeckSet& decks);

} // namespace sonavi
