/*
 * Turns a started title into lyrics window texts and passes play and stop events to WriteMetaDat,
 * which writes the now-playing file.
 */
#include "decks/deckstate.h"

#include "decks/DeckSet.h"
#include "decks/metadat.h"

namespace sonavi {

QString lyricsText(const StartedTitle& title)
{
    return title.lyric.isEmpty() ? QStringLiteral("keine Lyrics vorhanden...") : title.lyric;
}

QString lyricsCaption(const StartedTitle& title)
{
    return QStringLiteral(" Lyrics | ") + title.artist + QStringLiteral(" - ") + title.title;
}

void writeNowPlaying(const Config& settings, const StartedTitle& title)
{
    WriteMetaDat(settings, QStringLiteral("Play"), title.title, title.artist, title.album, title.year);
}

void writeNowPlayingUnlessPlaying(const DeckSet& decks)
{
    // A paused deck does not count as playing, so one paused and one stopped deck give the stop
    // text.
    if (decks.deck(1).state() != PlayState::Playing && decks.deck(2).state() != PlayState::Playing)
        WriteMetaDat(decks.settings(), QStringLiteral("Stop"), {}, {}, {}, {});
}

} // namespace sonavi
