#pragma once
// What the deck code calls in other parts of the program; each part sets its hook when it is built.
// An unset hook is a step that does nothing.

#include "platform/audio/audio.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

namespace sonavi {

// The main window's ActVol: gives both decks their volumes by the crossfader. DeckLoad calls it last.
inline std::function<void()> ActVol;

// The equalizer window's slider value of a band (0..10), 0 at the top to 20 at the bottom. Unset, the
// stored value is read, as the window gives it to its sliders when it is created.
inline std::function<int(int band)> EqSliderValue;

// The deck's pitch slider (HScroll2 for deck 1, HScroll3 for deck 2) set to value; a change of its value
// runs its own change handling at once.
inline std::function<void(int deck, int value)> SetPitchSlider;

// The next-title button of the deck (NextTitlePlayer1, NextTitlePlayer2).
inline std::function<void(int deck)> PressNextTitle;

// Form1.updatePictures: the cover of the tag library's current file in imgV2 and the cover window.
inline std::function<void()> ShowCover;

// The screensaver window: its picture Image1 from imgV2, its now-playing text Label1.
inline std::function<void(const QString& text)> ShowScreensaverTitle;

// Closes the pre-listen window frmKopfhoerer (which ends a pre-listening).
inline std::function<void()> CloseHeadphoneWindow;

// The equalizer window frmFXtest: lblPlayer the deck number, lblPfad the path.
inline std::function<void(int deck, const QString& path)> ShowEqualizerTitle;

// The equalizer window frmFXtest shown, not modal.
inline std::function<void()> ShowEqualizerWindow;

// The microphone window frmMikro shown, not modal.
inline std::function<void()> ShowMicrophoneWindow;

// The lyrics window frmLyrics: its text box Text1 and its caption.
inline std::function<void(const QString& text, const QString& caption)> ShowLyrics;

// --- Called by the transport buttons, the next-title buttons and the crossfader ---

// The cover window frmBild gets the artist as its caption.
inline std::function<void(const QString& caption)> SetCoverCaption;

// The title animation starts on the deck: TimerAnim on, LSong(deck) hidden until it is typed in.
inline std::function<void(int deck)> StartTitleAnimation;
// The title animation ends: TimerAnim off, TitleAnimStep 0.
inline std::function<void()> StopTitleAnimation;

// The mute marks Image5 (Player 1) and Image6 (Player 2) hidden.
inline std::function<void()> HideMuteMarks;

// The deck clock back to its start: SPos(deck) 0, LTiempo(deck) clock, lblCount(deck) "00:00".
inline std::function<void(int deck, const QString& clock)> ResetDeckClock;

// The text of lblCount(1) or lblCount(2) changed (the LED mirror follows it). Whoever writes a
// remaining time calls it after a real change.
inline std::function<void()> RemainingTimeChanged;

// The automatic mix switch CAutoDJ has the value 1.
inline std::function<bool()> AutoMixOn;
// Timer9 on: the mix-point label Label1 starts to blink.
inline std::function<void()> StartMixPointBlink;

// A running scan ends: TimerAnspielen off, the scan marks Image9 and Image10 hidden.
inline std::function<void()> EndScan;
// The archive's play button Label5 enabled, its pre-listen colour back to 0.
inline std::function<void()> ReleaseArchivePlayButton;
// Label5 enabled or disabled (a scan locks it).
inline std::function<void(bool enabled)> EnableArchivePlayButton;
// Label5 in the pre-listen colour 65280 (green) while an archive title is pre-listened, else colour 0.
inline std::function<void(bool preListening)> ShowArchivePreListening;

// Shows the headphone window frmKopfhoerer, not modal, for HeadphoneSource source with the title in its
// Label2 and the artist in its Label1.
inline std::function<void(int source, const QString& title, const QString& artist)> ShowHeadphoneWindow;

// The scheduled title's stream (TerminPlayStream) is playing; the crossfader then leaves the volumes alone.
inline std::function<bool()> ScheduledTitlePlaying;

// Player 2's audio CD stream (CdStream); 0 when there is none.
inline std::function<audio::Handle()> CurrentCdStream;
inline audio::Handle cdStreamHandle() { return CurrentCdStream ? CurrentCdStream() : 0; }
// PlayCdTrack: starts track (from 0) of the CD on Player 2 at Player 2's crossfader volume.
inline std::function<void(int track)> PlayCdTrack;
// The CD display timer Timer8 switched on or off (a held position slider pauses it).
inline std::function<void(bool on)> SwitchCdDisplayTimer;

// One row of the keyboard-help panel: a picture of frmSteuerElemente.imgMenue and its text.
struct KeyHelpRow {
    int picture;
    QString text;
};
// ShowKeyHelp: fills and shows the keyboard-help panel (the panel decides whether it is shown at all).
inline std::function<void(const QList<KeyHelpRow>& rows)> ShowKeyHelp;

// Runs a hook when it is set.
template <typename Hook, typename... Args>
void callIfSet(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace sonavi
