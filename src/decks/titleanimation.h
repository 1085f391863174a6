#pragma once
// The typewriter animation of TimerAnim: a newly started title is hidden for a moment and then typed into
// the deck's title label LSong(deck), one character per tick. A new start begins afresh on its own deck;
// a stop leaves the full title in place.

#include "decks/DeckControls.h"

#include <QString>
#include <array>

class QLabel;
class QTimer;

namespace sonavi {

class DeckPlaylist;

// The animation's state: characters of TitleAnimText shown so far (0 when idle), the full title, the
// deck whose title label it types, and which of that deck's titles it types.
struct TitleAnimation {
    int TitleAnimStep = 0;
    QString TitleAnimText;
    int TitleAnimDeck = 0;
    quint64 TitleAnimWritten = 0;
};

struct TitleAnimationControls {
    QTimer* TimerAnim = nullptr;
    std::array<QLabel*, 3> LSong {}; // index 1 and 2
    const std::array<DeckTitle, 3>* titles = nullptr; // what the labels show
    TitleAnimation* state = nullptr;
    DeckPlaylist* playlists = nullptr; // the animated deck's list becomes the active one
};

// Starts typing the title of LSong(deck), which the title start has just written: AktiveListe is the deck,
// TimerAnim runs and the label is hidden until the first tick. An animation still running on another
// deck leaves that deck its full title.
void startTitleAnimation(const TitleAnimationControls& controls, int deck);
// TimerAnim off; the label being typed shows its full title again.
void stopTitleAnimation(const TitleAnimationControls& controls);
// One tick of TimerAnim.
void TimerAnim_Timer(const TitleAnimationControls& controls);

} // namespace sonavi
