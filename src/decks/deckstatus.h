#pragma once
// The status labels of the decks: Label14 (Player 1) and Label15 (Player 2) of the main window. Every part
// that starts, pauses, stops, mutes or scans a deck writes its status text here. A write that changes the
// text runs the deck state signal at once, inside the write; only "play" means playing.

#include <QString>
#include <functional>

class QLabel;

namespace sonavi {

QString DeckStatus(int deck);
void SetDeckStatus(int deck, const QString& text);

// The main window's labels show the texts once attached (nullptr detaches).
void AttachDeckStatusLabel(int deck, QLabel* label);

// The deck state signal, set by the main window; called with the deck number after its text changed.
inline std::function<void(int deck)> DeckStatusChanged;

} // namespace sonavi
