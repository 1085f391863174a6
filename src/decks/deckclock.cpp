#include "decks/deckclock.h"

#include "core/config.h"
#include "core/rounding.h"
#include "core/statefiles.h"
#include "cd/globals.h"
#include "decks/DeckClockControls.h"
#include "decks/DeckControls.h"
#include "decks/TransportControls.h"
#include "decks/deckengine.h"
#include "decks/deckhooks.h"
#include "decks/deckplaylist.h"
#include "decks/deckstatus.h"
#include "decks/globals.h"
#include "decks/mixpoint.h"
#include "decks/refill.h"
#include "decks/titlestart.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

namespace sonavi {

namespace {

// The title whose automatic mix is running: its deck and its stream.
int mixDeck = 0;
audio::Handle mixStream = 0;

bool isOne(const QString& setting) { return setting.trimmed() == QLatin1String("1"); }
bool preListening() { return PlayMode == QLatin1String("Probehoeren"); }
bool fadeCrossOver() { return config().CrossfadeMode == QLatin1String("Fade-CrossOver"); }
bool noFading() { return config().CrossfadeMode == QLatin1String("No Fading"); }

qint64 bytesLeft(int deck)
{
    const audio::Handle stream = Decks[deck].Stream;
    return audio::StreamGetLength(stream) - audio::ChannelGetPosition(stream);
}

// Every later mix waits while MixStarted is set, so it must fall as soon as the finishing title is gone,
// however it went: stopped by the crossfader or the Stop button, or replaced by another title.
void releaseMixOfEndedTitle()
{
    if (MixStarted && mixDeck != 0 && (Decks[mixDeck].DeckState == 2 || Decks[mixDeck].Stream != mixStream))
        MixStarted = false;
}

void noteMixStarted(DeckClockControls& c, int deck)
{
    startBlink(c);
    MixStarted = true;
    mixDeck = deck;
    mixStream = Decks[deck].Stream;
}

// The stop of a finished title; length is the one read before its stream went.
void stopFinishedTitle(DeckClockControls& c, int deck, qint32 length)
{
    const auto d = static_cast<qint16>(deck);
    DeckStop(d);
    SetDeckStatus(deck, QStringLiteral("stop"));
    MixStarted = false;
    audio::StreamFree(Decks[deck].Stream);
    c.display.analyzer[deck]->hide();
    DeckSeekPercent(d, 0);
    c.resetClock(deck, QStringLiteral("00:00/") + clockText(length));
    if (preListening()) {
        c.LTiempo[1]->setText(QStringLiteral("00:00/00:00"));
        c.setRemainingTime(1, QStringLiteral("00:00"));
        ShowIdleCaptions(c.display, 1);
        c.transport.enablePlayer1PauseAndNext();
    }
    if (isContinuousPlayOn(CurrentWindowState) && !c.CAutoDJ->isChecked() && !preListening())
        callIfSet(PressNextTitle, deck);
}

// The automatic mix at the mix point; true when it has ended the title itself ("No Fading").
bool mixCheck(DeckClockControls& c, int deck, qint32 position, qint32 length)
{
    if (fadeCrossOver()) {
        if (position + switchTimeSeconds() < length)
            return false;
        RefillFromArchiveIfLast(deck);
        callIfSet(CloseHeadphoneWindow);
        NextSong(static_cast<qint16>(deck));
        noteMixStarted(c, deck);
        return false;
    }
    if (noFading()) {
        if (bytesLeft(deck) > kEndBytes)
            return false;
        audio::StreamFree(Decks[deck].Stream);
        RefillFromArchiveIfLast(deck);
        NextSong(static_cast<qint16>(deck));
        noteMixStarted(c, deck);
        stopFinishedTitle(c, deck, length);
        return true;
    }
    return false;
}

void endCheck(DeckClockControls& c, int deck, qint32 position, qint32 length)
{
    // Only a running "Fade-CrossOver" mix ends its title early; every other title (also one that no mix
    // will take over) ends at its end instead of looping.
    if (isMixerAutomaticOn(CurrentWindowState) && fadeCrossOver()) {
        if (position + kFadeEndSeconds < length)
            return;
        // A pre-listened title has no row: the red row then belongs to a title played earlier.
        if (isOne(config().RemovePlayed) && !preListening()) {
            DeckPlaylist& lists = deckPlaylists();
            if (const int red = firstRedRow(lists, deck))
                lists.removeRow(deck, red);
        }
        stopFinishedTitle(c, deck, length);
    } else if (bytesLeft(deck) <= kEndBytes) {
        stopFinishedTitle(c, deck, length);
    }
}

void tickDeck(DeckClockControls& c, int deck)
{
    // A deck whose stream is gone with the engine (at the closing, or a change of device) has no title to
    // show or end; ending it would rewrite the now-playing file after the closing has written its own.
    if (Decks[deck].DeckState != 1 || audio::StreamGetLength(Decks[deck].Stream) < 0)
        return;
    const auto d = static_cast<qint16>(deck);
    const qint32 position = DeckPositionSeconds(d);
    const qint32 length = DeckLengthSeconds(d);
    c.LTiempo[deck]->setText(clockText(position) + QLatin1Char('/') + clockText(length));
    c.setRemainingTime(deck, clockText(length - position));
    if (length != 0)
        c.SPos[deck]->setValue(roundToInt(position * 100.0 / length));

    bool ended = false;
    if (c.CAutoDJ->isChecked() && !MixStarted && !preListening())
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
    releaseMixOfEndedTitle();
    const int lastDeck = AudioCdMode == 1 ? 1 : 2;
    for (int deck = 1; deck <= lastDeck; ++deck)
        tickDeck(c, deck);
}

} // namespace sonavi
