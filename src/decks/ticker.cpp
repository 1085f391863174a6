/*
 * Rotates the tag texts of the playing decks through two labels per deck. tickerTagOf copies a
 * started title's tags into a TickerTag; at each tick Timer10_Timer advances the shared count and
 * asks tickerText, for each deck, what to write. Because the count is shared, both decks change
 * their text on the same tick.
 */
#include "decks/ticker.h"

#include "decks/DeckSet.h"
#include "decks/MeterControls.h"

#include <QLabel>

namespace sonavi {

namespace {

constexpr int kTickerCycle = 250;

} // namespace

TickerTag tickerTagOf(const StartedTitle& title)
{
    TickerTag tag;
    tag.Album = title.album;
    tag.Jahr = title.year;
    tag.Stil = title.genre;
    tag.Kommentar = title.comment;
    tag.Bewertung = title.rating;
    return tag;
}

std::optional<TickerText> tickerText(int count, bool playing, const TickerTag& tags)
{
    // Checked before the count, so a deck that stops playing changes its labels at the next tick,
    // wherever the cycle stands.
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
    // Between the change points the labels keep their text: the genre written at 100 stays through
    // 149.
    return std::nullopt;
}

void Timer10_Timer(MeterControls& m)
{
    ++m.TickerCount;
    for (int deck = 1; deck <= 2; ++deck) {
        const bool playing = m.decks.deck(deck).state() == PlayState::Playing;
        const std::optional<TickerText> text = tickerText(m.TickerCount, playing, m.TickerTags[deck]);
        if (!text)
            continue;
        if (m.Label24[deck])
            m.Label24[deck]->setText(text->caption);
        if (m.Label25[deck])
            m.Label25[deck]->setText(text->value);
    }
    // Wrapped after both decks were served, so the next tick counts 1 and shows the album again;
    // the year stands from 200 to 250.
    if (m.TickerCount == kTickerCycle)
        m.TickerCount = 0;
}

} // namespace sonavi
