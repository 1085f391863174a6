#pragma once
// "Titel abspielen" of the wish list on the decks.

#include "automation/wishlist.h"

#include <optional>

namespace sonavi {

class ArchivePlayTimer;
class DeckControls;

// Both decks stop (Player 1 back at its start), Player 1's meter shows, the crossfader opens Player 1 and
// Player 1's row plays; then the wish starts there, and after 60 seconds it counts as played from the
// archive. Without a wish nothing starts, and a pending count of an archive play is dropped: it would
// count a silent title.
void playWishOnPlayer1(DeckControls& display, ArchivePlayTimer* timing, const std::optional<WishPlay>& wish);

} // namespace sonavi
