#pragma once
// The mixing controls of the main window: the master volume hscroll1 with the microphone button cmdMikro
// for talk-over, the pitch sliders HScroll2 (Player 1) and HScroll3 (Player 2) with their labels Label20
// and Label21 and reset buttons Command10 and Command12, the mute marks Image5 and Image6 in the deck
// displays, and the equalizer icons Image7 and Image8. The holder also handles the clicks of the mute
// buttons Command2 and Command4 of the transport controls, and owns the system mixer that talk-over turns the
// microphone up with (handed in by the composition root while the main window loads).

#include "core/mainframes.h"
#include "decks/keyhelprow.h"

#include <QObject>
#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QScrollBar;
class QSlider;

namespace sonavi {

class DeckSet;
class TransportControls;
struct Config;
class clsVolume;

class MixerControls : public QObject {
    Q_OBJECT
public:
    MixerControls(const MainFrames& frames, TransportControls& transport, DeckSet& decks, Config& settings);
    ~MixerControls();
    MixerControls(const MixerControls&) = delete;
    MixerControls& operator=(const MixerControls&) = delete;

    const MainFrames frames;
    TransportControls& transport; // the mute buttons and the crossfader
    DeckSet& decks;
    Config& settings; // the microphone and ducking levels

    // The sound card's own mixer; none until the loading makes it.
    std::unique_ptr<clsVolume> SystemMixer;
    // Held-key guard and the master volume before talk-over.
    bool KeyHeld = false;
    int SavedMasterVolume = 0;

    QSlider* hscroll1 = nullptr;     // master volume 0..100
    QPushButton* cmdMikro = nullptr; // talk-over
    QScrollBar* HScroll2 = nullptr;  // pitch of Player 1, 75..125 percent
    QScrollBar* HScroll3 = nullptr;  // pitch of Player 2
    QLabel* Label20 = nullptr;       // pitch factor of Player 1
    QLabel* Label21 = nullptr;       // pitch factor of Player 2
    QPushButton* Command10 = nullptr; // pitch reset of Player 1
    QPushButton* Command12 = nullptr; // pitch reset of Player 2
    QLabel* Image5 = nullptr;        // mute mark of Player 1
    QLabel* Image6 = nullptr;        // mute mark of Player 2
    QLabel* Image7 = nullptr;        // equalizer icon of Player 1
    QLabel* Image8 = nullptr;        // equalizer icon of Player 2

    QScrollBar* pitchSlider(int deck) const { return deck == 2 ? HScroll3 : HScroll2; }
    QLabel* pitchLabel(int deck) const { return deck == 2 ? Label21 : Label20; }
    QPushButton* pitchResetButton(int deck) const { return deck == 2 ? Command12 : Command10; }
    QLabel* muteMark(int deck) const { return deck == 2 ? Image6 : Image5; }

    // The mute marks Image5 and Image6 hidden.
    void hideMuteMarks();
    // The deck's pitch slider stands at value.
    void showPitch(int deck, int value);
    // The master volume and the talk-over button take no input while the headphone window holds them.
    void setLocked(bool locked);
    void focusMasterVolume();
    // The equalizer icons of both players shown, with their tool tip, while the equalizer is on.
    void showEqualizerSwitch(bool on);

signals:
    // Requests to windows built apart: the key help of a focused slider, the equalizer window (the
    // equalizer icons) and the microphone window (the microphone button's right click).
    void showKeyHelp(const QList<sonavi::KeyHelpRow>& rows);
    void showEqualizerWindow();
    void showMicrophoneWindow();

private:
    std::unique_ptr<QObject> context_; // receiver of the controls' signals and their event filter
};

// A click on Image7 or Image8: the equalizer window opens under the hourglass.
void EqualizerIcon_Click(MixerControls& controls);

} // namespace sonavi
