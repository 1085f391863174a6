#pragma once
// The tag ticker of Timer10: every 100 ms both playing decks show one of five tag texts of their title
// (album, comment, genre, rating, year) in Label24(i) and Label25(i), all on the one count TickerCount,
// which runs from 1 to 250 and then starts again. The values and the count live in the MeterControls.

#include <QString>
#include <array>
#include <optional>

class QLabel;

namespace sonavi {

class MeterControls;
struct StartedTitle;

// The ticker's values of a deck.
struct TickerTag {
    QString Album;
    QString Kommentar;
    QString Stil;
    QString Bewertung;
    QString Jahr;
};
// The values of a started title.
TickerTag tickerTagOf(const StartedTitle& title);

struct TickerText {
    QString caption;
    QString value;
};

// What a deck's ticker shows at a count (after it was advanced); nothing when the labels stay as they
// are. A deck that does not play shows "ID3Tag" and "?".
std::optional<TickerText> tickerText(int count, bool playing, const TickerTag& tags);

// One tick: TickerCount advanced, both decks' labels (index 1 and 2) written from TickerTags and the
// decks' status, the count wrapped at 250.
void Timer10_Timer(MeterControls& meters);

} // namespace sonavi
