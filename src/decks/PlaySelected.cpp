#include "decks/titlestart.h"

#include "core/config.h"
#include "automation/charts.h"
#include "automation/playcount.h"
#include "cd/globals.h"
#include "decks/DeckControls.h"
#include "decks/deckengine.h"
#include "decks/deckhooks.h"
#include "decks/deckplaylist.h"
#include "decks/deckstatus.h"
#include "decks/globals.h"
#include "platform/tags/tagfile.h"
#include "tags/TagAccess.h"
#include "tags/clsAudioGenie.h"

#include <QLabel>

namespace sonavi {

namespace {

constexpr int kDefaultSampleRate = 44100;

} // namespace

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
    if (CloseHeadphoneWindow)
        CloseHeadphoneWindow();
    StopArchivePlayTiming();
    form.analyzer[d]->show();
    // Without a selected row there is nothing to start, and no other title may be counted in its place.
    const auto r = lists.row(d, lists.selectedRow(d));
    if (!r)
        return;
    ShowRowCaptions(form, d, *r);

    const auto tags = TagAccess();
    const qint16 format = tags->AUDIOAnalyzeFile(r->path);
    const qint32 rate = tags->AUDIOGetSampleRate();
    BaseSampleRate = rate > 0 ? rate : kDefaultSampleRate;
    if (SetPitchSlider)
        SetPitchSlider(d, 100);
    DeckLoad(Index, r->path);
    form.lblFormat[d]->setText(formatCaption(format));
    if (ShowCover)
        ShowCover();
    form.lblbitrate[d]->setText(QString::number(tags->AUDIOGetBitrate()));
    DeckPlay(Index);

    if (ShowScreensaverTitle)
        ShowScreensaverTitle(AudioCdMode == 1 ? QStringLiteral("CD Audio")
                                              : form.LArtist[d]->text() + QStringLiteral(" - ") +
                                                    form.LSong[d]->text());
    if (ShowEqualizerTitle)
        ShowEqualizerTitle(d, r->path);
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
    FadeDirection = target == 2 ? step : -step;
    if (PressNextTitle)
        PressNextTitle(target);
}

} // namespace sonavi
