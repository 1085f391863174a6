/*
 * Forwards status reads and writes to the deck with that number.
 */
#include "decks/deckstatus.h"

#include "decks/DeckSet.h"

namespace sonavi {

QString DeckStatus(int deck) { return Decks(deck).status(); }

void SetDeckStatus(int deck, const QString& text) { Decks(deck).setStatus(text); }

} // namespace sonavi
