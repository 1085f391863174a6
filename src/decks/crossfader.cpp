/*
 * Turns one fader value from -100 to 100 into the volumes of both decks, the button colours and
 * the level bars. A fade button only sets a direction and arms the stop of the far deck; the timer
 * tick then moves the value stored in the mix one step at a time. The change handling reads that
 * value back, applies it and, at an end, stops the silenced deck. Direction, arming and move count
 * live in the mix, so these functions keep no state.
 */
#include "decks/crossfader.h"

#include "core/rounding.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/DeckTransport.h"
#include "decks/TransportControls.h"
#include "decks/deckplaylist.h"
#include "decks/titlestart.h"

#include <QAction>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

namespace sonavi {

namespace {

constexpr int kFaderEnd = 100;
constexpr int kFadeButtonGreenFrom = 89; // the fader this near an end lights that end's button
const QColor kCrossfaderGreen(0, 255, 0);

// The law sets both decks' volumes anew, so a mute flag left standing would no longer match what
// is heard.
void clearMuteFlags(TransportControls& t)
{
    t.resetMuteButtonColours();
    t.decks.mix().clearMuteFlags();
}

void applyUnlessScheduledTitlePlays(TransportControls& t, int v)
{
    if (t.decks.mix().scheduledTitlePlaying())
        return;
    ApplyCrossfaderLaw(t.decks, v);
}

// Fade-button colours and level bars for fader value v.
void showFaderPosition(TransportControls& t, int v)
{
    setBackColour(t.Command6, v >= kFadeButtonGreenFrom ? kCrossfaderGreen : buttonFace());
    setBackColour(t.Command5, v <= -kFadeButtonGreenFrom ? kCrossfaderGreen : buttonFace());
    // Only the bar of the deck being turned down is coloured here; the ends below set both.
    setBackColour(t.Label6[v >= 0 ? 0 : 1], QColor(0, levelBarGreen(v), 0));
    if (v == -kFaderEnd) {
        setBackColour(t.Label6[0], kCrossfaderGreen);
        setBackColour(t.Label6[1], Qt::black);
    } else if (v == kFaderEnd) {
        setBackColour(t.Label6[0], Qt::black);
        setBackColour(t.Label6[1], kCrossfaderGreen);
    }
}

// The deck that the fader has silenced stops and lets its stream go; its playlist keeps its marks.
void stopFarDeck(TransportControls& t, int deck)
{
    Deck& d = t.decks.deck(deck);
    d.stop();
    d.setState(PlayState::Stopped);
    d.freeStream();
    t.display.analyzer[deck]->hide();
    d.seekPercent(0);
    d.resetClock(QStringLiteral("00:00/00:00"));
    // Disarmed and counted from zero again, so later moves at this end stop nothing until a fade
    // button arms it.
    t.decks.mix().setFaderStopsFarDeck(0);
    t.decks.mix().setFaderMoveCount(0);
}

void fadeTo(TransportControls& t, int deck)
{
    Mix& mix = t.decks.mix();
    // Set before the early returns, so the fader also travels when the deck already plays or
    // Player 2 plays a CD.
    mix.setFadeDirection(deck == 2 ? 1 : -1);
    mix.setFaderStopsFarDeck(1);
    if (deck == 2 && t.decks.deck(2).playsAudioCd())
        return;
    if (t.decks.deck(deck).DeckState() == StreamState::Playing)
        return;
    DeckPlaylist& lists = t.deckTransport.playlists();
    const int selected = lists.selectedRow(deck);
    // Rows count from 1; without a selected row no mark moves, but the start is still asked for.
    if (selected > 0) {
        lists.markPlaying(deck, selected);
        mix.setPlayingRow(selected);
    }
    t.deckTransport.playSelected(deck);
}

} // namespace

CrossfaderVolumes crossfaderVolumes(int v)
{
    if (v > 0)
        return {100 - v, 100};
    return {100, 100 + v};
}

void ApplyCrossfaderLaw(DeckSet& decks, int v)
{
    const CrossfaderVolumes volumes = crossfaderVolumes(v);
    if (v > 0) {
        decks.deck(1).setVolume(volumes.player1);
        decks.deck(2).setVolume(volumes.player2);
    } else {
        decks.deck(2).setVolume(volumes.player2);
        decks.deck(1).setVolume(volumes.player1);
    }
    // The CD has a stream of its own, which the deck's volume call is not relied on to reach; rate
    // and pan stay as they are.
    const audio::Handle cd = decks.deck(2).cdStream();
    audio::ChannelSetAttributes(cd, audio::kLeaveRate, volumes.player2, audio::kLeavePan);
}

int levelBarGreen(int v)
{
    // Both halves meet full green at the middle: 40 and -40 each give 153, 100 and -100 give 0.
    return v >= 0 ? roundToInt(255 - 2.55 * v) : roundToInt(2.55 * (v + 100));
}

void SFader_Change(TransportControls& t)
{
    const int v = t.decks.mix().crossfader();
    clearMuteFlags(t);
    Mix& mix = t.decks.mix();
    mix.hideMuteMarks();
    applyUnlessScheduledTitlePlays(t, v);
    showFaderPosition(t, v);
    if (!mix.FaderStopsFarDeck())
        return;
    // One counted change is not enough: from a count of 0, 98 to 99 to 100 stops Player 1 at the
    // second step, a single jump to 100 does not.
    mix.setFaderMoveCount(mix.FaderMoveCount() + 1);
    if (v == -kFaderEnd && mix.FaderMoveCount() > 1)
        stopFarDeck(t, 2);
    if (v == kFaderEnd && mix.FaderMoveCount() > 1)
        stopFarDeck(t, 1);
}

void SFader_Scroll(TransportControls& t, int position)
{
    t.decks.mix().blinkMixPoint();
    clearMuteFlags(t);
    applyUnlessScheduledTitlePlays(t, position);
    showFaderPosition(t, position);
}

// The armed stop stays, so moving the fader on to an end by hand can still stop the far deck.
void SFader_Click(TransportControls& t) { t.decks.mix().setFadeDirection(0); }

void SFader_GotFocus(TransportControls& t)
{
    emit t.showKeyHelp(QList<KeyHelpRow> {{52, QStringLiteral("zum Player 2 überbl.")},
                                                {56, QStringLiteral("zum Player 1 überbl.")}});
}

void TimeDJ_Timer(TransportControls& t)
{
    Mix& mix = t.decks.mix();
    if (mix.FadeDirection() == 0)
        return;
    // With steps of 1, a fade from the middle takes 100 ticks, or 5 seconds at an interval of 50
    // ms.
    mix.setCrossfader(std::clamp(mix.crossfader() + mix.FadeDirection(), -kFaderEnd, kFaderEnd));
    if (std::abs(mix.crossfader()) == kFaderEnd)
        mix.setFadeDirection(0);
}

void FadeToPlayer1(TransportControls& t) { fadeTo(t, 1); }
void FadeToPlayer2(TransportControls& t) { fadeTo(t, 2); }

void SetFadeSpeed(TransportControls& t, int intervalMs)
{
    t.TimeDJ->setInterval(intervalMs);
    // An interval that no item carries leaves all of them unchecked.
    for (QAction* item : t.fadeSpeedItems)
        item->setChecked(item->data().toInt() == intervalMs);
}

} // namespace sonavi
