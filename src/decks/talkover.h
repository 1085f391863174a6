#pragma once
// The master volume and talk-over: hscroll1 sets the output's master volume; talk-over lowers it to
// DuckingLevel percent and opens the microphone line of the system mixer at MicLevel while the microphone
// button or the M key is held; the space key silences the output while held. SavedMasterVolume keeps the
// volume to return to, KeyHeld ignores the auto-repeat of a held key (both kept by the MixerControls).

namespace sonavi {

class MixerControls;

// hscroll1 moved by mouse, keyboard or code: the output's master volume follows it.
void hscroll1_Scroll(MixerControls& controls);

// The begin and end of talk-over; the main window's M key calls them too. Each step that cannot be done
// (no system mixer, a setting that is no number, a volume out of range) is skipped.
void TalkOverBegin(MixerControls& controls);
void TalkOverEnd(MixerControls& controls);

// Keys on hscroll1 (virtual-key codes): M is talk-over, space silence, both while held.
void hscroll1_KeyDown(MixerControls& controls, int keyCode);
void hscroll1_KeyUp(MixerControls& controls, int keyCode);
// hscroll1 got the focus: the keyboard help shows its keys.
void hscroll1_GotFocus(MixerControls& controls);

// cmdMikro pressed: the left button begins talk-over, any other opens the microphone window. Released:
// talk-over ends, whichever button it was.
void cmdMikro_MouseDown(MixerControls& controls, bool leftButton);
void cmdMikro_MouseUp(MixerControls& controls);

} // namespace sonavi
