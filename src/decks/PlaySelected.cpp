/*
 * Starts playlist titles on the two decks and fills the deck captions. A playlist row supplies
 * path, artist and title; the tag reader adds format, bitrate and the remaining tags, and the
 * resulting record goes to the deck and to the format captions. The deck is loaded before it is
 * given the record and told to play. The automatic change of title takes another path: it asks the
 * other deck for its next title until one sounds, then sets the direction in which the mix fades.
 */
#include "decks/titlestart.h"

#include "core/config.h"
#include "automation/charts.h"
#include "automation/playcount.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/deckengine.h"
#include "decks/deckplaylist.h"
#include "decks/deckstatus.h"
#include "decks/transport.h"
#include "platform/tags/tagfile.h"
#include "tags/TagAccess.h"
#include "tags/clsAudioGenie.h"
#include "tags/titlerating.h"

#include <QLabel>

namespace sonavi {

namespace {

constexpr int kDefaultSampleRate = 44100;

} // namespace

// Path, artist and title are copied from the caller, so the captions keep the playlist's wording
// even where the file's tags differ. The rest comes from the tag reader, whose getters take no
// path: AUDIOAnalyzeFile has to run first.
StartedTitle analyseTitle(const QString& path, const QString& artist, const QString& title)
{
    const auto tags = TagAccess();
    StartedTitle t;
    t.path = path;
    t.artist = artist;
    t.title = title;
    const qint16 format = tags->AUDIOAnalyzeFile(path);
    t.format = formatCaption(format);
    t.sampleRate = tags->AUDIOGetSampleRate();
    t.bitrate = tags->AUDIOGetBitrate();
    t.rating = titleRating(*tags, format);
    // Ogg Vorbis files are read through the OGG getters and return here; every other format falls
    // through to the ID3 getters below.
    if (format == platform::tags::FormatOggVorbis) {
        t.album = tags->OGGAlbum();
        t.year = tags->OGGDate();
        t.genre = tags->OGGGenre();
        t.comment = tags->OGGComment();
        t.lyric = tags->OGGUserItem(QStringLiteral("LYRICS"));
        return t;
    }
    t.album = tags->ID3V2Album();
    t.year = tags->ID3V2Year();
    t.genre = tags->ID3V2Genre();
    t.comment = tags->ID3V1Comment();
    t.lyric = tags->ID3V2GetLyric(1);
    return t;
}

void ShowRowCaptions(DeckControls& form, int deck, const DeckRow& row)
{
    setCaption(form.LArtist[deck], row.artist);
    form.showTitle(deck, row.title);
}

void ShowIdleCaptions(DeckControls& form, int deck)
{
    // Format and bitrate are emptied too, so nothing of the previous title stays beside the idle
    // captions.
    setCaption(form.LArtist[deck], QStringLiteral("Interpret:"));
    form.showTitle(deck, QStringLiteral("Titel:"));
    form.lblFormat[deck]->setText(QString());
    form.lblbitrate[deck]->setText(QString());
}

void ShowTitleFormat(DeckControls& form, int deck, const StartedTitle& title)
{
    form.lblFormat[deck]->setText(title.format);
    form.lblbitrate[deck]->setText(QString::number(title.bitrate));
}

// Every code other than Ogg Vorbis gives "MP3".
QString formatCaption(qint16 formatCode)
{
    return formatCode == platform::tags::FormatOggVorbis ? QStringLiteral("OGG") : QStringLiteral("MP3");
}

void PlaySelected(DeckControls& form, qint16 Index)
{
    const int d = Index;
    DeckPlaylist& lists = deckPlaylists();
    // Leaves before any signal or timer stop, so a wrong deck number or an empty list changes
    // nothing.
    if ((d != 1 && d != 2) || lists.rowCount(d) <= 0)
        return;
    DeckSet& set = decks();
    emit set.closeHeadphoneWindow();
    StopArchivePlayTiming();
    form.analyzer[d]->show();
    // Without a selected row there is nothing to start, and no other title may be counted in its place.
    const auto r = lists.row(d, lists.selectedRow(d));
    if (!r)
        return;
    ShowRowCaptions(form, d, *r);

    const StartedTitle title = analyseTitle(r->path, r->artist, r->title);
    // A rate of 0 or below falls back to 44100.
    set.BaseSampleRate = title.sampleRate > 0 ? title.sampleRate : kDefaultSampleRate;
    Deck& deck = set.deck(d);
    deck.askPitchSlider(100);
    DeckLoad(Index, r->path);
    deck.setTitle(title);
    ShowTitleFormat(form, d, title);
    emit set.showCover();
    DeckPlay(Index);

    emit set.showScreensaverTitle(set.deck(2).playsAudioCd() ? QStringLiteral("CD Audio")
                                                             : title.artist + QStringLiteral(" - ") + title.title);
    emit set.showEqualizerTitle(d, r->path);
    ChartsZaehlen(d == 1 ? ChartCounter::Player1 : ChartCounter::Player2, r->title, r->artist, r->path);
    ZuletztGespieltSetzen(r->path);
    SetDeckStatus(d, QStringLiteral("play"));
    lists.showPositionCaption(d);
}

// Index is the deck and NList the row in its list. Unlike PlaySelected this leaves the pitch, the
// play counts and the screensaver title alone; false means that nothing was loaded.
bool PlayFile(DeckControls& form, qint16 Index, qint16 NList)
{
    const auto r = deckPlaylists().row(Index, NList);
    if ((Index != 1 && Index != 2) || !r)
        return false;
    ShowRowCaptions(form, Index, *r);
    DeckLoad(Index, r->path);
    const StartedTitle title = analyseTitle(r->path, r->artist, r->title);
    Decks(Index).setTitle(title);
    ShowTitleFormat(form, Index, title);
    DeckPlay(Index);
    return true;
}

// ChanFinalizado is the deck that ends. After deck 1 the target is deck 2, and the fade direction
// becomes 1 for "Fade-CrossOver" or 100 for "No Fading"; after deck 2 it is -1 or -100. Any other
// mode returns false before a title is requested.
bool NextSong(qint16 ChanFinalizado)
{
    StopArchivePlayTiming();
    int step = 0;
    if (config().CrossfadeMode == QLatin1String("Fade-CrossOver"))
        step = 1;
    else if (config().CrossfadeMode == QLatin1String("No Fading"))
        step = 100;
    else
        return false;
    const int target = ChanFinalizado == 1 ? 2 : 1;
    Deck& deck = Decks(target);
    deck.askNextTitle();
    // A row that will not play gives way to the next one; each press moves on by at least one row, so the
    // list's length bounds the presses. The CD stream is not the deck's: its track counts as playing.
    if (!deck.playsAudioCd()) {
        // The row count is read once. With 3 rows there are at most 3 further requests after the
        // first one, so a list of unplayable files cannot loop forever.
        for (int presses = deckPlaylists().rowCount(target); !DeckSounds(target) && presses > 0; --presses)
            deck.askNextTitle();
        // Fading out onto silence would leave the room quiet.
        if (!DeckSounds(target))
            return false;
    }
    deckMix().FadeDirection = target == 2 ? step : -step;
    return true;
}

} // namespace sonavi
