#include "decks/deckstate.h"

#include "decks/DeckSet.h"
#include "decks/metadat.h"

namespace sonavi {

void showLyricsOf(DeckSet& decks, const StartedTitle& title)
{
    emit decks.showLyrics(title.lyric.isEmpty() ? QStringLiteral("keine Lyrics vorhanden...") : title.lyric,
                          QStringLiteral(" Lyrics | ") + title.artist + QStringLiteral(" - ") + title.title);
}

void writeNowPlaying(const StartedTitle& title)
{
    WriteMetaDat(QStringLiteral("Play"), title.title, title.artist, title.album, title.year);
}

void writeNowPlayingUnlessPlaying(DeckSet& decks)
{
    const QString play = QStringLiteral("play");
    if (decks.deck(1).status() != play && decks.deck(2).status() != play)
        WriteMetaDat(QStringLiteral("Stop"), {}, {}, {}, {});
}

} // namespace sonavi
