#pragma once
// The deck clock Timer1: ten times a second it shows the position, length and remaining time of each
// playing deck, starts the automatic mix at the mix point, ends finished titles (the decks loop, so no
// title ends by itself) and, with continuous play, starts the deck's next row.

#include <QString>

namespace sonavi {

class DeckClockControls;

// Bytes before its end at which a title counts as finished (and a "No Fading" mix starts).
inline constexpr qint64 kEndBytes = 40000;
// Seconds before its end at which a title under a "Fade-CrossOver" automatic mix is ended.
inline constexpr int kFadeEndSeconds = 2;

// Seconds as minutes ":" seconds, each at least two digits, minutes not folded into hours ("03:07",
// "125:00"); a negative time reads "00:00".
QString clockText(qint32 seconds);

// One tick of Timer1: Player 1, then Player 2 (not while Player 2 plays an audio CD); a deck that does
// not play keeps its clock.
void Timer1_Timer(DeckClockControls& controls);

} // namespace sonavi
