#pragma once
// The deck state signal: what a change of a deck's status text (Label14, Label15) sets off. A deck that
// enters "play" has its title's tags read into the lyrics window, its bitrate field and the tag ticker,
// and the now-playing file shows it; a deck that leaves "play" restarts the ticker, and when no deck
// plays any more the now-playing file shows the stop text.

namespace sonavi {

class DeckControls;

void DeckStateChanged(DeckControls& controls, int deck);

} // namespace sonavi
