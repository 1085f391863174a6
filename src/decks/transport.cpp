/*
 * Carries out the decks' Play, Pause, Stop and cue buttons. Play and cue share one routine: it
 * takes the selected playlist row, starts, restarts or resumes the deck by its state, and updates
 * the marks, meter and animation only when the deck sounds. A missing row or file, or a silent
 * deck, ends in ShowStartFailed. Player 2 in audio CD mode branches off in each button, since its
 * sound comes from the CD stream and not from the deck's own.
 */
#include "decks/transport.h"

#include "core/cuetext.h"

#include "core/utilities.h"
#include "core/waitcursor.h"
#include "automation/playcount.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"
#include "decks/deckclock.h"
#include "decks/deckplaylist.h"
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

bool cdDeck(const TransportControls& t, int deck) { return deck == 2 && t.decks.deck(2).playsAudioCd(); }

void jumpToCue(Deck& deck, const QString& cue)
{
    const std::optional<float> seconds = cueSeconds(cue);
    if (!seconds)
        return;
    const audio::Handle stream = deck.Stream();
    // Where a second takes 176400 bytes (44100 Hz, 16-bit stereo), the 32-bit limit is reached
    // after about 12173 seconds, or 3 hours 22 minutes.
    const qint64 bytes = audio::ChannelSeconds2Bytes(stream, *seconds);
    // Positions travel as 32-bit numbers: a cue beyond them starts without a jump.
    if (bytes >= 0 && bytes <= std::numeric_limits<qint32>::max())
        ChannelSetPosition(stream, static_cast<qint32>(bytes));
}

// Player 2 in the audio CD mode: a paused CD goes on, otherwise the selected row's track starts.
void playCd(TransportControls& t, int selected)
{
    DeckPlaylist& lists = deckPlaylists();
    const audio::Handle cd = t.decks.deck(2).cdStream();
    // Rows count from 1 and CD tracks from 0: row 1 asks for track 0. Without a selected row no
    // track is asked for.
    if (audio::ChannelIsActive(cd) == audio::kActivePaused)
        audio::ChannelResume(cd);
    else if (selected > 0)
        emit t.playCdTrack(selected - 1);
    if (const auto row = lists.row(2, selected))
        ShowTitleCaptions(t.display, 2, row->artist, row->title);
    // The data rate of an audio CD: 44100 samples x 16 bits x 2 channels = 1411200 bit/s.
    t.display.lblbitrate[2]->setText(QStringLiteral("1411"));
    lists.setMark(2, selected, RowPlaying);
}

enum class PlayFrom { Start, Cue };

void play(TransportControls& t, int deck, PlayFrom from)
{
    DeckPlaylist& lists = deckPlaylists();
    const int selected = lists.selectedRow(deck);
    // Only a plain start needs a selected row here; a cue start goes on, and the row lookup below
    // decides.
    if (from == PlayFrom::Start && (lists.rowCount(deck) <= 0 || selected <= 0))
        return;
    WaitCursor wait;
    StopArchivePlayTiming();
    t.enablePlayer1PauseAndNext();
    if (cdDeck(t, deck)) {
        playCd(t, selected);
        return;
    }
    Mix& mix = t.decks.mix();
    mix.setPlayMode(QStringLiteral("Player"));
    mix.hideMuteMarks();
    mix.clearMuteFlags();
    if (from == PlayFrom::Start)
        mix.setPlayingRow(selected);

    const std::optional<DeckRow> row = lists.row(deck, selected);
    // Checked before the deck's state, so a missing file also ends a title that is playing or
    // paused.
    if (!row || !DateiExistiert(row->path)) {
        ShowStartFailed(t, deck);
        return;
    }
    const auto d = static_cast<qint16>(deck);
    Deck& theDeck = t.decks.deck(deck);
    switch (theDeck.DeckState()) {
    case StreamState::Stopped:
        PlaySelected(t.display, d);
        break;
    case StreamState::Playing:
        theDeck.stop();
        theDeck.seekPercent(0);
        PlaySelected(t.display, d);
        break;
    case StreamState::Paused:
        theDeck.resume();
        break;
    }
    // Silence never shows as playing: a file the engine refused, or a paused stream that is gone.
    if (!theDeck.sounds()) {
        ShowStartFailed(t, deck);
        return;
    }
    // The jump waits until the deck sounds, as it sets the position on the deck's current stream.
    // A cue start marks just this row and leaves the mix's playing row alone.
    if (from == PlayFrom::Cue) {
        jumpToCue(theDeck, row->cue);
        lists.setMark(deck, selected, RowPlaying);
    } else if (theDeck.state() != PlayState::Paused) {
        // Skipped while the deck stands paused: its row must not read as playing.
        lists.markPlaying(deck, selected);
    }
    theDeck.announcePlay();
    t.display.analyzer[deck]->show();
    lists.setActiveList(deck);
    emit t.startTitleAnimation(deck);
    if (mix.autoMixOn()) {
        mix.setFadeDirection(deck == 2 ? 1 : -1);
        t.fadeButton(deck)->setFocus();
    }
    theDeck.setDeckState(StreamState::Playing);
}

} // namespace

void ShowStartFailed(TransportControls& t, int deck)
{
    Deck& d = t.decks.deck(deck);
    d.setState(PlayState::Failed);
    d.stop();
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

void cmdPause_Click(TransportControls& t, int index)
{
    // Index 3 and 4 do nothing here, unlike for Play and Stop.
    if (index != 1 && index != 2)
        return;
    Deck& deck = t.decks.deck(index);
    deck.setState(PlayState::Paused);
    if (cdDeck(t, index))
        audio::ChannelPause(deck.cdStream());
    else
        deck.pause();
}

void cmdStop_Click(TransportControls& t, int index)
{
    const int deck = deckOfButton(index);
    if (!deck)
        return;
    t.decks.mix().setMixStarted(false);
    WaitCursor wait;
    Deck& theDeck = t.decks.deck(deck);
    // A CD stop ends here: the stream is halted but not freed, and the clock, captions and scan
    // locks are left as they are.
    if (cdDeck(t, deck)) {
        audio::ChannelStop(theDeck.cdStream());
        theDeck.setState(PlayState::CdStopped);
        return;
    }

    // A scan or a pre-listening ends here, and the buttons they locked come back.
    emit t.endScan();
    // The locks are lifted for the deck of the active list, which need not be the one being
    // stopped.
    t.liftScanLocks(deckOfButton(deckPlaylists().activeList()));
    emit t.releaseArchivePlayButton();
    emit t.stopTitleAnimation();

    theDeck.setState(PlayState::Stopped);
    if (deck == 1)
        deckPlaylists().showPositionCaption(1);
    StopArchivePlayTiming();
    t.enablePlayer1PauseAndNext();

    const QString length = clockText(theDeck.lengthSeconds()); // read before the stream goes
    theDeck.stop();
    theDeck.seekPercent(0);
    theDeck.freeStream();
    if (t.decks.mix().preListening()) {
        theDeck.resetClock(QStringLiteral("00:00/00:00"));
        ShowIdleCaptions(t.display, 1);
    } else {
        // A length of 03:25 leaves 00:00/03:25 on the clock; only a pre-listening clears the
        // length too.
        theDeck.resetClock(QStringLiteral("00:00/") + length);
    }
    t.display.analyzer[deck]->hide();
}

} // namespace sonavi
