#pragma once
// Module state of the audio CD functions.

namespace sonavi {

// 1 while Player 2 plays an audio CD (its list then holds the CD's tracks), 0 otherwise.
inline int AudioCdMode = 0;

} // namespace sonavi
