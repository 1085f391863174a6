#include "decks/transport.h"

#include "core/utilities.h"
#include "core/waitcursor.h"
#include "automation/playcount.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"
#include "decks/deckclock.h"
#include "decks/deckengine.h"
#include "decks/deckplaylist.h"
#include "decks/deckstatus.h"
#include "decks/enginewrappers.h"
#include "decks/titlestart.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <limits>
#include <optional>

namespace sonavi {

namespace {

// The large buttons 3 and 4 stand for decks 1 and 2; 0 for no deck.
int deckOfButton(int index)
{
    if (index == 1 || index == 3)
        return 1;
    if (index == 2 || index == 4)
        return 2;
    return 0;
}

bool cdDeck(int deck) { return deck == 2 && Decks(2).playsAudioCd(); }

// Seconds in the system's number format, or failing that with a point.
std::optional<float> cueSeconds(const QString& text)
{
    bool ok = false;
    float seconds = QLocale().toFloat(text.trimmed(), &ok);
    if (!ok)
        seconds = QLocale::c().toFloat(text.trimmed(), &ok);
    return ok ? std::optional<float>(seconds) : std::nullopt;
}

void jumpToCue(int deck, const QString& cue)
{
    const std::optional<float> seconds = cueSeconds(cue);
    if (!seconds)
        return;
    const audio::Handle stream = Decks(deck).Stream();
    const qint64 bytes = audio::ChannelSeconds2Bytes(stream, *seconds);
    // Positions travel as 32-bit numbers: a cue beyond them starts without a jump.
    if (bytes >= 0 && bytes <= std::numeric_limits<qint32>::max())
        ChannelSetPosition(stream, static_cast<qint32>(bytes));
}

// Player 2 in the audio CD mode: a paused CD goes on, otherwise the selected row's track starts.
void playCd(TransportControls& t, int selected)
{
    DeckPlaylist& lists = deckPlaylists();
    const audio::Handle cd = Decks(2).cdStream();
    if (audio::ChannelIsActive(cd) == audio::kActivePaused)
        audio::ChannelResume(cd);
    else if (selected > 0)
        emit t.decks.playCdTrack(selected - 1);
    if (const auto row = lists.row(2, selected))
        ShowRowCaptions(t.display, 2, *row);
    t.display.lblbitrate[2]->setText(QStringLiteral("1411"));
    lists.setMark(2, selected, RowPlaying);
}

enum class PlayFrom { Start, Cue };

void play(TransportControls& t, int deck, PlayFrom from)
{
    DeckPlaylist& lists = deckPlaylists();
    const int selected = lists.selectedRow(deck);
    if (from == PlayFrom::Start && (lists.rowCount(deck) <= 0 || selected <= 0))
        return;
    WaitCursor wait;
    StopArchivePlayTiming();
    t.enablePlayer1PauseAndNext();
    if (cdDeck(deck)) {
        playCd(t, selected);
        return;
    }
    Mix& mix = t.decks.mix();
    mix.PlayMode = QStringLiteral("Player");
    mix.hideMuteMarks();
    mix.clearMuteFlags();
    if (from == PlayFrom::Start)
        mix.PlayingRow = static_cast<qint16>(selected);

    const std::optional<DeckRow> row = lists.row(deck, selected);
    if (!row || !DateiExistiert(row->path)) {
        ShowStartFailed(t, deck);
        return;
    }
    emit t.decks.setCoverCaption(row->artist);
    const auto d = static_cast<qint16>(deck);
    switch (Decks(deck).DeckState()) {
    case 2:
        PlaySelected(t.display, d);
        break;
    case 1:
        DeckStop(d);
        DeckSeekPercent(d, 0);
        PlaySelected(t.display, d);
        break;
    case 0:
        DeckResume(d);
        break;
    default:
        break;
    }
    // Silence never shows as playing: a file the engine refused, or a paused stream that is gone.
    if (!DeckSounds(deck)) {
        ShowStartFailed(t, deck);
        return;
    }
    if (from == PlayFrom::Cue) {
        jumpToCue(deck, row->cue);
        lists.setMark(deck, selected, RowPlaying);
    } else if (DeckStatus(deck) != QLatin1String("pause")) {
        lists.markPlaying(deck, selected);
    }
    SetDeckStatus(deck, QString());
    SetDeckStatus(deck, QStringLiteral("play"));
    t.display.analyzer[deck]->show();
    lists.setActiveList(deck);
    emit t.decks.startTitleAnimation(deck);
    if (mix.autoMixOn()) {
        mix.FadeDirection = deck == 2 ? 1 : -1;
        t.fadeButton(deck)->setFocus();
    }
    Decks(deck).setDeckState(1);
}

} // namespace

bool DeckSounds(int deck)
{
    const int active = audio::ChannelIsActive(Decks(deck).Stream());
    return active == audio::kActivePlaying || active == audio::kActiveStalled;
}

void ShowStartFailed(TransportControls& t, int deck)
{
    SetDeckStatus(deck, QStringLiteral("Fehler!"));
    DeckStop(static_cast<qint16>(deck));
    t.display.showTitle(deck, QString());
    setCaption(t.display.LArtist[deck], QStringLiteral("Datei nicht gefunden"));
}

void cmdPlay_Click(TransportControls& t, int index)
{
    if (const int deck = deckOfButton(index))
        play(t, deck, PlayFrom::Start);
}

void PlayFromCue(TransportControls& t, int index)
{
    if (const int deck = deckOfButton(index))
        play(t, deck, PlayFrom::Cue);
}

void cmdPause_Click(TransportControls&, int index)
{
    if (index != 1 && index != 2)
        return;
    SetDeckStatus(index, QStringLiteral("pause"));
    if (cdDeck(index))
        audio::ChannelPause(Decks(2).cdStream());
    else
        DeckPause(static_cast<qint16>(index));
}

void cmdStop_Click(TransportControls& t, int index)
{
    const int deck = deckOfButton(index);
    if (!deck)
        return;
    t.decks.mix().MixStarted = false;
    WaitCursor wait;
    if (cdDeck(deck)) {
        audio::ChannelStop(Decks(2).cdStream());
        SetDeckStatus(2, QStringLiteral("CD Audio"));
        return;
    }

    // A scan or a pre-listening ends here, and the buttons they locked come back.
    emit t.decks.endScan();
    t.liftScanLocks(deckOfButton(deckPlaylists().activeList()));
    emit t.decks.releaseArchivePlayButton();
    emit t.decks.stopTitleAnimation();

    SetDeckStatus(deck, QStringLiteral("stop"));
    if (deck == 1)
        deckPlaylists().showPositionCaption(1);
    StopArchivePlayTiming();
    t.enablePlayer1PauseAndNext();

    const auto d = static_cast<qint16>(deck);
    const QString length = clockText(DeckLengthSeconds(d)); // read before the stream goes
    DeckStop(d);
    DeckSeekPercent(d, 0);
    audio::StreamFree(Decks(deck).Stream());
    if (t.decks.mix().PlayMode == QLatin1String("Probehoeren")) {
        Decks(deck).resetClock(QStringLiteral("00:00/00:00"));
        ShowIdleCaptions(t.display, 1);
    } else {
        Decks(deck).resetClock(QStringLiteral("00:00/") + length);
    }
    t.display.analyzer[deck]->hide();
}

} // namespace sonavi
