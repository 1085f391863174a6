#include "decks/wishstart.h"

#include "automation/ArchivePlayTimer.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/titlestart.h"

namespace sonavi {

void playWishOnPlayer1(DeckControls& display, ArchivePlayTimer* timing, const std::optional<WishPlay>& wish)
{
    DeckSet& decks = display.decks;
    decks.deck(1).stop();
    decks.deck(1).seekPercent(0);
    decks.deck(2).stop();
    display.showAnalyzer(1);
    decks.mix().setCrossfader(-100);
    decks.mix().setPlayingRow(1);
    if (!wish) {
        if (timing)
            timing->stop();
        return;
    }
    const StartedTitle title{.deck = 1, .path = wish->path, .artist = wish->artist, .title = wish->title,
                             .by = StartedBy::WishList};
    StartTitle(display, title, [timing, wish = *wish](bool) {
        if (timing)
            timing->timeTitle(wish.title, wish.artist, wish.path);
    });
}

} // namespace sonavi
