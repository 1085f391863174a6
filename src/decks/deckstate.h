#pragma once
// What a deck's playing and its leaving play set off outside the deck's own controls: a playing title's
// values go to the lyrics window and the now-playing file; when no deck plays any more the now-playing
// file shows the stop text. (The tag ticker and the bitrate field take the values in their holders.)

#include <QString>

namespace sonavi {

class DeckSet;
struct Config;
struct StartedTitle;

// The lyrics window's text and caption for the title.
QString lyricsText(const StartedTitle& title);
QString lyricsCaption(const StartedTitle& title);
// The now-playing file shows the title.
void writeNowPlaying(const Config& settings, const StartedTitle& title);
// The now-playing file shows the stop text unless a deck's state is still Playing (on an audio CD too).
void writeNowPlayingUnlessPlaying(const DeckSet& decks);

} // namespace sonavi
