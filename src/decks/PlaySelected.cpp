#include "decks/titlestart.h"

#include "core/config.h"
#include "automation/charts.h"
#include "automation/playcount.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/deckengine.h"
#include "decks/deckplaylist.h"
#include "decks/deckstatus.h"
#include "platform/tags/tagfile.h"
#include "tags/TagAccess.h"
#include "tags/clsAudioGenie.h"

#include <QLabel>

namespace sonavi {

namespace {

constexpr int kDefaultSampleRate = 44100;

// The rating that a tagging program keeps in a comment frame; the last such frame wins.
QString ratingOf(clsAudioGenie& tags) { return tags.ID3V2GetLastComment(QStringLiteral("MusicMatch_Preference")); }

} // namespace

StartedTitle analyseTitle(const QString& path, const QString& artist, const QString& title)
{
    const auto tags = TagAccess();
    StartedTitle t;
    t.path = path;
    t.artist = artist;
    t.title = title;
    t.format = formatCaption(tags->AUDIOAnalyzeFile(path));
    t.sampleRate = tags->AUDIOGetSampleRate();
    t.bitrate = tags->AUDIOGetBitrate();
    t.album = tags->ID3V2Album();
    t.year = tags->ID3V2Year();
    t.genre = tags->ID3V2Genre();
    t.comment = tags->ID3V1Comment();
    t.rating = ratingOf(*tags);
    t.lyric = tags->ID3V2GetLyric(1);
    return t;
}

void ShowRowCaptions(DeckControls& form, int deck, const DeckRow& row)
{
    setCaption(form.LArtist[deck], row.artist);
    setCaption(form.LSong[deck], row.title);
}

void ShowIdleCaptions(DeckControls& form, int deck)
{
    setCaption(form.LArtist[deck], QStringLiteral("Interpret:"));
    setCaption(form.LSong[deck], QStringLiteral("Titel:"));
    form.lblFormat[deck]->setText(QString());
    form.lblbitrate[deck]->setText(QString());
}

QString formatCaption(qint16 formatCode)
{
    return formatCode == platform::tags::FormatOggVorbis ? QStringLiteral("OGG") : QStringLiteral("MP3");
}

void PlaySelected(DeckControls& form, qint16 Index)
{
    const int d = Index;
    DeckPlaylist& lists = deckPlaylists();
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
    set.BaseSampleRate = title.sampleRate > 0 ? title.sampleRate : kDefaultSampleRate;
    Deck& deck = set.deck(d);
    deck.askPitchSlider(100);
    DeckLoad(Index, r->path);
    deck.setTitle(title);
    form.lblFormat[d]->setText(title.format);
    emit set.showCover();
    form.lblbitrate[d]->setText(QString::number(title.bitrate));
    DeckPlay(Index);

    emit set.showScreensaverTitle(set.deck(2).playsAudioCd() ? QStringLiteral("CD Audio")
                                                             : title.artist + QStringLiteral(" - ") + title.title);
    emit set.showEqualizerTitle(d, r->path);
    ChartsZaehlen(d == 1 ? ChartCounter::Player1 : ChartCounter::Player2, r->title, r->artist, r->path);
    ZuletztGespieltSetzen(r->path);
    SetDeckStatus(d, QStringLiteral("play"));
    lists.showPositionCaption(d);
}

bool PlayFile(DeckControls& form, qint16 Index, qint16 NList)
{
    const auto r = deckPlaylists().row(Index, NList);
    if ((Index != 1 && Index != 2) || !r)
        return false;
    ShowRowCaptions(form, Index, *r);
    DeckLoad(Index, r->path);
    Decks(Index).setTitle(analyseTitle(r->path, r->artist, r->title));
    DeckPlay(Index);
    return true;
}

void NextSong(qint16 ChanFinalizado)
{
    StopArchivePlayTiming();
    int step = 0;
    if (config().CrossfadeMode == QLatin1String("Fade-CrossOver"))
        step = 1;
    else if (config().CrossfadeMode == QLatin1String("No Fading"))
        step = 100;
    else
        return;
    const int target = ChanFinalizado == 1 ? 2 : 1;
    deckMix().FadeDirection = target == 2 ? step : -step;
    Decks(target).askNextTitle();
}

} // namespace sonavi
