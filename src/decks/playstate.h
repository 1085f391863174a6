#pragma once
// A deck's play state and the status text that shows it.

#include <QString>

namespace sonavi {

// The deck's play state as the program shows and announces it; only Playing counts as playing.
enum class PlayState {
    Ready,     // nothing loaded yet, or a playability check has ended
    Starting,  // a start is under way: the deck does not play yet
    Playing,
    Paused,
    Stopped,
    Muted,     // muted while playing
    Scanning,  // the scan plays this deck
    Checking,  // the playability check runs on the deck's list
    Failed,    // a start failed
    CdStopped, // Player 2 stopped in the audio CD mode
};

// The text the status label (Label14, Label15) shows for a state.
QString statusText(PlayState state);

} // namespace sonavi
