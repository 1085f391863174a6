#pragma once
// The user's controls of the automatic mix: the mix point SwitchTime shown in Label1 and moved by
// Command8 ("-") and Command9 ("+"), the blink of Label1 (Timer9) when a mix starts, and the two
// switches, automatic mix (Image3, Image4, MAutomatisch, CAutoDJ) and continuous play (Image1, Image2,
// WMkontinuierlich).

class QWidget;

namespace sonavi {

class DeckClockControls;
struct Config;

// The mix point in seconds: the number SwitchTime begins with (0 when it begins with none).
double switchTimeSeconds(const Config& settings);

// Label1 shows SwitchTime & " sec" in green.
void showMixPoint(DeckClockControls& controls);
// The mix point one second earlier or later, within 3 to 25 seconds (a stored value outside that range
// stays until a press moves it toward the range); SwitchTime and Label1 follow.
void DecreaseSwitchTime(DeckClockControls& controls);
void IncreaseSwitchTime(DeckClockControls& controls);

// Timer9 on; a blink already running keeps its count.
void startBlink(DeckClockControls& controls);
// One tick of Timer9: Label1 alternates between "Automatik" in red and the mix point in green; after 14
// ticks the blink ends on the mix point.
void Timer9_Timer(DeckClockControls& controls);

// The controls of a switch as on or off, without changing its saved state: MAutomatisch, CAutoDJ and the
// pictures Image3 and Image4 with their tool tips; WMkontinuierlich and the pictures Image1 and Image2.
void showMixerAutomatic(DeckClockControls& controls, bool on);
void showContinuousPlay(DeckClockControls& controls, bool on);

// The automatic mix on or off: MAutomatisch, MixerAutomatic, CAutoDJ, the pictures Image3 and Image4 and
// their tool tips; on starts a blink, off ends one.
void SetMixerAutomatic(DeckClockControls& controls, bool on);
void ToggleMixerAutomatic(DeckClockControls& controls);
// Continuous play on or off: WMkontinuierlich, ContinuousPlay, the pictures Image1 and Image2.
void SetContinuousPlay(DeckClockControls& controls, bool on);
void ToggleContinuousPlay(DeckClockControls& controls);

// The window-state file rewritten at once with the window's present place and size (the menu items of
// the two switches do this); false when it cannot be written.
bool writeWindowStateNow(Config& settings, const QWidget& window);

} // namespace sonavi
