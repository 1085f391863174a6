#pragma once
// Module state of automatic play and statistics.

namespace sonavi {

// Seconds that the current archive play has lasted; Timer3 counts it, every deck start or stop resets it.
inline int GespielteSekunden = 0;

} // namespace sonavi
