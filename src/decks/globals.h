#pragma once
// Module state of the decks: the two deck records and the values that the deck Parts share.

#include "platform/audio/audio.h"

#include <QString>
#include <array>

namespace sonavi {

struct DeckRecord {
    audio::Handle Stream = 0; // the stream last loaded; stays after the stream was freed elsewhere
    QString Path;             // the file last loaded (also when it could not be opened)
    qint32 DeckState = 2;     // 0 paused, 1 playing, 2 stopped or the start failed
    std::array<float, 257> Spectrum {}; // 0..255: the last spectrum; 256 is never written
};

// Decks[1] is Player 1, Decks[2] Player 2; element 0 is unused.
inline std::array<DeckRecord, 3> Decks;

// 1 when the engine's effects are usable (set by BassInit).
inline qint16 FxAvailable = 0;
// The effects of the stream that DeckLoad equipped last: 0..9 the equalizer bands, 10 the reverb.
inline std::array<audio::Handle, 11> EqFxHandles {};

// Index (from 1) of the playlist row being started on a deck.
inline qint16 PlayingRow = 0;
// The crossfader's step per tick: -1 or +1 fade, -100 or +100 jump, 0 idle.
inline int FadeDirection = 0;
// Runs of the crossfader's change handling while FaderStopsFarDeck is armed.
inline int FaderMoveCount = 0;
// Mute flags: "" or "1".
inline QString Player1Muted;
inline QString Player2Muted;
// The automatic mix has been started for the title now ending.
inline bool MixStarted = false;
// Ticks of Timer9 since the mix-point label began to blink.
inline int BlinkCount = 0;
inline int BaseSampleRate = 44100;
// The rates last applied by the pitch sliders, unrounded.
inline double Deck1Rate = 44100;
inline double Deck2Rate = 44100;
// Held-key guard and the master volume before talk-over.
inline bool KeyHeld = false;
inline int SavedMasterVolume = 0;

// The tag ticker's values per deck ([1] and [2]) and its count.
struct TickerTag {
    QString Album;
    QString Kommentar;
    QString Stil;
    QString Bewertung;
    QString Jahr;
};
inline std::array<TickerTag, 3> TickerTags;
inline int TickerCount = 0;

// The title animation: characters of TitleAnimText shown so far (0 when idle), the full title, and the
// deck whose title label it types.
inline int TitleAnimStep = 0;
inline QString TitleAnimText;
inline int TitleAnimDeck = 0;

// "Probehoeren" while a title plays as a pre-listening (the automatic mix leaves it alone).
inline QString PlayMode;
// The deck that fades out before a pre-listening: "keinplayer", "player1", "player2" or "beideplayer".
inline QString PreListenTarget;
// The fade-out's tick, 1 to 100 while it runs; 0 at rest.
inline int PreListenFadeStep = 0;
// What the headphone window plays: 0 the archive's current record, 1 or 2 the selected row of List(1|2).
inline int HeadphoneSource = 0;
// 1: a crossfader at its end stops the deck it has faded out; 0 at start.
inline int FaderStopsFarDeck = 0;

} // namespace sonavi
