#include "decks/deckstate.h"

#include "cd/globals.h"
#include "decks/DeckControls.h"
#include "decks/deckhooks.h"
#include "decks/deckstatus.h"
#include "decks/globals.h"
#include "decks/metadat.h"
#include "tags/TagAccess.h"
#include "tags/clsAudioGenie.h"

#include <QLabel>

namespace sonavi {

namespace {

const QString kPlay = QStringLiteral("play");

void tickerRestarts()
{
    TickerCount = 0;
    if (DeckStatus(1) != kPlay && DeckStatus(2) != kPlay)
        WriteMetaDat(QStringLiteral("Stop"), {}, {}, {}, {});
}

// The rating that a tagging program keeps in a comment frame; the last such frame wins.
QString ratingOf(clsAudioGenie& tags)
{
    QString rating;
    const qint16 comments = tags.ID3V2GetComments();
    for (qint16 i = 1; i <= comments; ++i)
        if (tags.ID3V2GetCommentDescription(i) == QLatin1String("MusicMatch_Preference"))
            rating = tags.ID3V2GetComment(i);
    return rating;
}

void deckPlays(DeckControls& controls, int deck)
{
    // The deck's own file, whatever row or archive record is current by now.
    const auto tags = TagAccess();
    tags->AUDIOAnalyzeFile(Decks[deck].Path);
    const QString album = tags->ID3V2Album();
    const QString year = tags->ID3V2Year();
    const QString rating = ratingOf(*tags);
    const QString lyric = tags->ID3V2GetLyric(1);

    const QString artist = controls.LArtist[deck]->text();
    const QString title = controls.LSong[deck]->text();
    if (ShowLyrics)
        ShowLyrics(lyric.isEmpty() ? QStringLiteral("keine Lyrics vorhanden...") : lyric,
                   QStringLiteral(" Lyrics | ") + artist + QStringLiteral(" - ") + title);

    TickerTag& ticker = TickerTags[deck];
    ticker.Album = album;
    ticker.Jahr = year;
    ticker.Stil = tags->ID3V2Genre();
    ticker.Kommentar = tags->ID3V1Comment();
    ticker.Bewertung = rating;
    controls.lblbitrate[deck]->setText(QString::number(tags->AUDIOGetBitrate()));

    WriteMetaDat(QStringLiteral("Play"), title, artist, album, year);
}

} // namespace

void DeckStateChanged(DeckControls& controls, int deck)
{
    const bool playing = DeckStatus(deck) == kPlay && !(deck == 2 && AudioCdMode == 1);
    if (playing)
        deckPlays(controls, deck);
    else
        tickerRestarts();
}

} // namespace sonavi
