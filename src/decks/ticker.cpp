#include "decks/ticker.h"

#include "decks/deckstatus.h"

#include <QLabel>

namespace sonavi {

namespace {

constexpr int kTickerCycle = 250;

} // namespace

std::optional<TickerText> tickerText(int count, bool playing, const TickerTag& tags)
{
    if (!playing)
        return TickerText {QStringLiteral("ID3Tag"), QStringLiteral("?")};
    // Count 50 belongs to the comment: it takes over from the album on that tick.
    if (count == 50)
        return TickerText {QStringLiteral("Kommentar:"), tags.Kommentar};
    if (count < 50)
        return TickerText {QStringLiteral("Album:"), tags.Album};
    if (count == 100)
        return TickerText {QStringLiteral("Stil:"), tags.Stil};
    if (count == 150)
        return TickerText {QStringLiteral("Bewertung:"), tags.Bewertung};
    if (count == 200)
        return TickerText {QStringLiteral("Jahr:"), tags.Jahr};
    return std::nullopt;
}

void Timer10_Timer(const std::array<QLabel*, 3>& Label24, const std::array<QLabel*, 3>& Label25)
{
    ++TickerCount;
    for (int deck = 1; deck <= 2; ++deck) {
        const bool playing = DeckStatus(deck) == QLatin1String("play");
        const std::optional<TickerText> text = tickerText(TickerCount, playing, TickerTags[deck]);
        if (!text)
            continue;
        if (Label24[deck])
            Label24[deck]->setText(text->caption);
        if (Label25[deck])
            Label25[deck]->setText(text->value);
    }
    if (TickerCount == kTickerCycle)
        TickerCount = 0;
}

} // namespace sonavi
