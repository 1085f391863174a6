#include "decks/crossfader.h"

#include "core/rounding.h"
#include "cd/globals.h"
#include "decks/DeckControls.h"
#include "decks/TransportControls.h"
#include "decks/deckengine.h"
#include "decks/deckhooks.h"
#include "decks/deckplaylist.h"
#include "decks/deckstatus.h"
#include "decks/globals.h"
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

void clearMuteFlags(TransportControls& t)
{
    t.resetMuteButtonColours();
    Player1Muted.clear();
    Player2Muted.clear();
}

void applyUnlessScheduledTitlePlays(int v)
{
    if (ScheduledTitlePlaying && ScheduledTitlePlaying())
        return;
    ApplyCrossfaderLaw(v);
}

// Fade-button colours and level bars for fader value v.
void showFaderPosition(TransportControls& t, int v)
{
    setBackColour(t.Command6, v >= kFadeButtonGreenFrom ? kCrossfaderGreen : buttonFace());
    setBackColour(t.Command5, v <= -kFadeButtonGreenFrom ? kCrossfaderGreen : buttonFace());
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
void stopFarDeck(TransportControls& t, qint16 deck)
{
    DeckStop(deck);
    SetDeckStatus(deck, QStringLiteral("stop"));
    audio::StreamFree(Decks[deck].Stream);
    t.display.analyzer[deck]->hide();
    DeckSeekPercent(deck, 0);
    callIfSet(ResetDeckClock, deck, QStringLiteral("00:00/00:00"));
    FaderStopsFarDeck = 0;
    FaderMoveCount = 0;
}

void fadeTo(TransportControls& t, int deck)
{
    FadeDirection = deck == 2 ? 1 : -1;
    FaderStopsFarDeck = 1;
    if (deck == 2 && AudioCdMode == 1)
        return;
    if (Decks[deck].DeckState == 1)
        return;
    DeckPlaylist& lists = deckPlaylists();
    const int selected = lists.selectedRow(deck);
    if (selected > 0) {
        lists.markPlaying(deck, selected);
        PlayingRow = static_cast<qint16>(selected);
    }
    PlaySelected(t.display, static_cast<qint16>(deck));
}

} // namespace

CrossfaderVolumes crossfaderVolumes(int v)
{
    if (v > 0)
        return {100 - v, 100};
    return {100, 100 + v};
}

void ApplyCrossfaderLaw(int v)
{
    const CrossfaderVolumes volumes = crossfaderVolumes(v);
    if (v > 0) {
        DeckSetVolume(1, static_cast<qint16>(volumes.player1));
        DeckSetVolume(2, static_cast<qint16>(volumes.player2));
    } else {
        DeckSetVolume(2, static_cast<qint16>(volumes.player2));
        DeckSetVolume(1, static_cast<qint16>(volumes.player1));
    }
    const audio::Handle cd = cdStreamHandle();
    audio::ChannelSetAttributes(cd, audio::kLeaveRate, volumes.player2, audio::kLeavePan);
}

int levelBarGreen(int v)
{
    return v >= 0 ? roundToInt(255 - 2.55 * v) : roundToInt(2.55 * (v + 100));
}

void SFader_Change(TransportControls& t)
{
    const int v = t.SFader->value();
    clearMuteFlags(t);
    callIfSet(HideMuteMarks);
    applyUnlessScheduledTitlePlays(v);
    showFaderPosition(t, v);
    if (!FaderStopsFarDeck)
        return;
    ++FaderMoveCount;
    if (v == -kFaderEnd && FaderMoveCount > 1)
        stopFarDeck(t, 2);
    if (v == kFaderEnd && FaderMoveCount > 1)
        stopFarDeck(t, 1);
}

void SFader_Scroll(TransportControls& t, int position)
{
    callIfSet(StartMixPointBlink);
    clearMuteFlags(t);
    applyUnlessScheduledTitlePlays(position);
    showFaderPosition(t, position);
}

void SFader_Click() { FadeDirection = 0; }

void SFader_GotFocus()
{
    callIfSet(ShowKeyHelp, QList<KeyHelpRow> {{52, QStringLiteral("zum Player 2 überbl.")},
                                               {56, QStringLiteral("zum Player 1 überbl.")}});
}

void TimeDJ_Timer(TransportControls& t)
{
    if (FadeDirection == 0)
        return;
    t.SFader->setValue(std::clamp(t.SFader->value() + FadeDirection, -kFaderEnd, kFaderEnd));
    if (std::abs(t.SFader->value()) == kFaderEnd)
        FadeDirection = 0;
}

void FadeToPlayer1(TransportControls& t) { fadeTo(t, 1); }
void FadeToPlayer2(TransportControls& t) { fadeTo(t, 2); }

void SetFadeSpeed(TransportControls& t, int intervalMs)
{
    t.TimeDJ->setInterval(intervalMs);
    for (QAction* item : t.fadeSpeedItems)
        item->setChecked(item->data().toInt() == intervalMs);
}

} // namespace sonavi
