#include "decks/deckclock.h"

#include "core/config.h"
#include "core/statefiles.h"
#include "decks/DeckClockControls.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/DeckTransport.h"
#include "decks/TransportControls.h"
#include "decks/deckplaylist.h"
#include "decks/mixpoint.h"
#include "decks/refill.h"
#include "decks/titlestart.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

namespace sonavi {

namespace {

bool preListening(DeckClockControls& c) { return c.decks.mix().preListening(); }
bool fadeCrossOver(const DeckClockControls& c) { return c.settings.CrossfadeMode == QLatin1String("Fade-CrossOver"); }
bool noFading(const DeckClockControls& c) { return c.settings.CrossfadeMode == QLatin1String("No Fading"); }

// At most kEndBytes before its end. A tick that comes late may find the title already past its end and
// playing again from its start: that counts as its end too, so that it ends once instead of playing twice.
bool atEnd(const Deck& deck)
{
    const audio::Handle stream = deck.Stream();
    return deck.wentRound() || audio::StreamGetLength(stream) - audio::ChannelGetPosition(stream) <= kEndBytes;
}

// Every later mix waits while MixStarted is set, so it must fall as soon as the finishing title is gone,
// however it went: stopped by the crossfader or the Stop button, or replaced by another title.
void releaseMixOfEndedTitle(DeckClockControls& c)
{
    Mix& mix = c.decks.mix();
    if (!mix.MixStarted() || c.mixDeck == 0)
        return;
    const Deck& mixDeck = c.decks.deck(c.mixDeck);
    if (mixDeck.DeckState() == StreamState::Stopped || mixDeck.Stream() != c.mixStream)
        mix.setMixStarted(false);
}

void noteMixStarted(DeckClockControls& c, int deck, DeckClockControls::Takeover takeover)
{
    startBlink(c);
    c.decks.mix().setMixStarted(true);
    c.mixTakeover = takeover;
    c.mixDeck = deck;
    c.mixStream = c.decks.deck(deck).Stream();
}

// The stop of a finished title; length is the one read before its stream went.
void stopFinishedTitle(DeckClockControls& c, int deck, qint32 length)
{
    Deck& d = c.decks.deck(deck);
    // A title that a mix has handed to the other deck has its successor there (or on its way): its own deck
    // starts nothing, also when the automatic mix was switched off meanwhile, or the two decks would play side by
    // side.
    const bool handedOver = c.decks.mix().MixStarted() && c.mixDeck == deck && c.mixStream == d.Stream()
                            && c.mixTakeover != DeckClockControls::Takeover::Failed;
    d.stop();
    d.setState(PlayState::Stopped);
    c.decks.mix().setMixStarted(false);
    d.freeStream();
    c.display.analyzer[deck]->hide();
    d.seekPercent(0);
    c.resetClock(deck, QStringLiteral("00:00/") + clockText(length));
    d.announceTitleEnded();
    if (preListening(c)) {
        c.LTiempo[1]->setText(QStringLiteral("00:00/00:00"));
        c.setRemainingTime(1, QStringLiteral("00:00"));
        ShowIdleCaptions(c.display, 1);
        c.transport.enablePlayer1PauseAndNext();
    }
    if (isContinuousPlayOn(c.settings.windowState) && !c.CAutoDJ->isChecked() && !preListening(c) && !handedOver)
        d.askNextTitle();
}

// The automatic mix at the mix point; true when it has ended the title itself ("No Fading").
bool mixCheck(DeckClockControls& c, int deck, qint32 position, qint32 length)
{
    DeckTransport& transport = c.transport.deckTransport;
    if (fadeCrossOver(c)) {
        if (position + switchTimeSeconds(c.settings) < length)
            return false;
        RefillFromArchiveIfLast(c.decks, c.settings, transport.playlists(), deck);
        noteMixStarted(c, deck, DeckClockControls::Takeover::Waiting);
        // Known once the other deck's start has answered.
        transport.nextSong(deck, [&c](bool tookOver) {
            c.mixTakeover = tookOver ? DeckClockControls::Takeover::TookOver : DeckClockControls::Takeover::Failed;
        });
        return false;
    }
    if (noFading(c)) {
        if (!atEnd(c.decks.deck(deck)))
            return false;
        c.decks.deck(deck).freeStream();
        RefillFromArchiveIfLast(c.decks, c.settings, transport.playlists(), deck);
        transport.nextSong(deck);
        noteMixStarted(c, deck, DeckClockControls::Takeover::TookOver);
        stopFinishedTitle(c, deck, length);
        return true;
    }
    return false;
}

void endCheck(DeckClockControls& c, int deck, qint32 position, qint32 length)
{
    // Only a running "Fade-CrossOver" mix ends its title early; every other title ends at its end instead of
    // looping. So does a title that no mix has taken over: while the other deck's start waits for its file, and
    // when none of its rows would play.
    const bool notTakenOver = c.decks.mix().MixStarted() && c.mixDeck == deck
                              && c.mixTakeover != DeckClockControls::Takeover::TookOver;
    if (isMixerAutomaticOn(c.settings.windowState) && fadeCrossOver(c) && !notTakenOver) {
        if (position + kFadeEndSeconds < length)
            return;
        // A pre-listened title has no row: the red row then belongs to a title played earlier.
        if (c.settings.RemovePlayed.on() && !preListening(c)) {
            DeckPlaylist& lists = c.transport.deckTransport.playlists();
            if (const int red = lists.playingRow(deck))
                lists.removeRow(deck, red);
        }
        stopFinishedTitle(c, deck, length);
    } else if (atEnd(c.decks.deck(deck))) {
        stopFinishedTitle(c, deck, length);
    }
}

void tickDeck(DeckClockControls& c, int deck)
{
    // A deck whose stream is gone with the engine (at the closing, or a change of device) has no title to
    // show or end; ending it would rewrite the now-playing file after the closing has written its own.
    const Deck& d = c.decks.deck(deck);
    if (d.DeckState() != StreamState::Playing || audio::StreamGetLength(d.Stream()) < 0)
        return;
    // The decks loop, so a stream that stopped by itself met a read of its file that failed: the title plays
    // no further, and the deck stands as for a title that would not play.
    if (audio::ChannelIsActive(d.Stream()) == audio::kActiveStopped) {
        c.decks.deck(deck).setDeckState(StreamState::Stopped);
        return;
    }
    const qint32 length = d.lengthSeconds();
    // A title that has gone round stands at its end for the mix and the end checks.
    const qint32 position = d.wentRound() ? length : d.positionSeconds();
    c.showTime(deck, position, length);

    bool ended = false;
    if (c.CAutoDJ->isChecked() && !c.decks.mix().MixStarted() && !preListening(c))
        ended = mixCheck(c, deck, position, length);
    if (!ended)
        endCheck(c, deck, position, length);
}

} // namespace

QString clockText(qint32 seconds)
{
    const qint32 s = std::max<qint32>(0, seconds);
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void Timer1_Timer(DeckClockControls& c)
{
    releaseMixOfEndedTitle(c);
    const int lastDeck = c.decks.deck(2).playsAudioCd() ? 1 : 2;
    for (int deck = 1; deck <= lastDeck; ++deck)
        tickDeck(c, deck);
}

} // namespace sonavi
