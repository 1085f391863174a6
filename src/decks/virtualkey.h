#pragma once
// The window system's virtual-key codes, which the key handlers compare.

class QKeyEvent;

namespace sonavi {

inline constexpr int kVkSpace = 32;
inline constexpr int kVk0 = 48;
inline constexpr int kVkM = 77;
inline constexpr int kVkNumpad0 = 96;
inline constexpr int kVkF1 = 112; // F1 to F8: 112 to 119

// The code of a key event: the letters 65..90, the digits 48..57 of the top row and 96..105 of the numeric
// pad, space 32, the function keys F1 to F12 112 to 123; 0 for any other key.
int virtualKeyCode(const QKeyEvent& event);

} // namespace sonavi
