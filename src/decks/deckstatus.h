#pragma once
// The status texts of the decks, shown by Label14 (Player 1) and Label15 (Player 2): thin functions over
// the decks (Deck::status, Deck::setStatus). A write that changes the text is announced by the deck at
// once, inside the write; only "play" means playing.

#include <QString>

namespace sonavi {

QString DeckStatus(int deck);
void SetDeckStatus(int deck, const QString& text);

} // namespace sonavi
