/*
 * Searches rows from 1 upwards, which leaves 0 free to mean no match.
 */
#include "decks/deckplaylist.h"

namespace sonavi {

int firstRow(const DeckPlaylist& lists, int deck, const std::function<bool(int)>& test)
{
    for (int n = 1; n <= lists.rowCount(deck); ++n)
        if (test(n))
            return n;
    return 0;
}

} // namespace sonavi
