#pragma once
// "Titel abspielen" of the wish list on the decks.

#include "automation/wishlist.h"

#include <functional>
#include <optional>

namespace sonavi {

class ArchivePlayTimer;
class DeckControls;

// Both decks stop (Player 1 back at its start), Player 1's meter shows, the crossfader opens Player 1, Player 1's
// row plays and a pending count of an archive play is dropped (it would count a silent title); then the wish starts
// there. A file on a share that answers late starts once it answers. Once the wish plays, played(wish) follows (it
// leaves the list) and after 60 seconds it counts as played from the archive. A wish whose file will not play is
// said in the message window and stays listed; Player 1 shows "Datei nicht gefunden". Without a wish nothing starts.
void playWishOnPlayer1(DeckControls& display, ArchivePlayTimer* timing, const std::optional<WishPlay>& wish,
                       std::function<void(const WishPlay&)> played = {});

} // namespace sonavi
