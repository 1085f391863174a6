#pragma once
// The deck clocks and the controls of the automatic mix on the main window: the clock timer Timer1, the
// blink timer Timer9, the mix-point label Label1 with its buttons Command8 ("-") and Command9 ("+"), the
// hidden automatic-mix switch CAutoDJ, per deck the clock LTiempo(i), the remaining time lblCount(i) under
// its caption Label8 (Player 1) or Label9 (Player 2) and the position slider SPos(i), the switch pictures
// Image1/Image2 (continuous play) and Image3/Image4 (automatic mix), and the menu items MAutomatisch and
// WMkontinuierlich. The automatic mix switch tells the mix whether it is on; the composition root lets
// the decks' clock resets, remaining times and the mix's blink requests reach these controls.

#include "core/mainframes.h"
#include "platform/audio/audio.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace sonavi {

class DeckControls;
class DeckSet;
class TransportControls;
struct Config;

class DeckClockControls : public QObject {
    Q_OBJECT
public:
    DeckClockControls(const MainFrames& frames, DeckControls& display, TransportControls& transport, DeckSet& decks,
                      Config& settings);
    ~DeckClockControls();
    DeckClockControls(const DeckClockControls&) = delete;
    DeckClockControls& operator=(const DeckClockControls&) = delete;

    const MainFrames frames;
    DeckControls& display;       // captions and meters of the decks
    TransportControls& transport; // Player 1's pause and next buttons, the fade button Command5
    DeckSet& decks;
    Config& settings; // the fading mode, the mix point and the switches of the window-state file

    QTimer* Timer1 = nullptr; // 100 ms, running: the deck clock
    QTimer* Timer9 = nullptr; // 200 ms, off: the blink of Label1
    QLabel* Label1 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command9 = nullptr;
    QCheckBox* CAutoDJ = nullptr;
    // Index 1 and 2 are the decks; 0 is unused.
    std::array<QLabel*, 3> LTiempo {};
    std::array<QLabel*, 3> lblCount {};
    std::array<QSlider*, 3> SPos {};
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    // Index 1 to 4: Image1 and Image2 continuous play, Image3 and Image4 automatic mix; 0 is unused.
    std::array<QLabel*, 5> Image {};
    QAction* MAutomatisch = nullptr;
    QAction* WMkontinuierlich = nullptr;

    // Ticks of Timer9 since the mix-point label began to blink.
    int BlinkCount = 0;
    // Label1 shows "Automatik" (a blink phase), not the mix point.
    bool AutomatikShown = false;
    // The title whose automatic mix is running: its deck and its stream, and whether the other deck's title has
    // taken over from it.
    enum class Takeover { Waiting, TookOver, Failed };
    int mixDeck = 0;
    audio::Handle mixStream = 0;
    Takeover mixTakeover = Takeover::TookOver; // Waiting while its start waits for its file; Failed: no row would play

    // The deck's remaining time becomes text (lblCount(deck) and the LED mirror follow a real change).
    void setRemainingTime(int deck, const QString& text);
    // lblCount(deck) shows the deck's remaining time.
    void showRemainingTime(int deck, const QString& text);
    // The clock of an idle deck: SPos(deck) 0, LTiempo(deck) clock, lblCount(deck) "00:00".
    void resetClock(int deck, const QString& clock);
    // The deck's clock at position of length (seconds): LTiempo(deck) both, its remaining time the difference,
    // SPos(deck) the percentage (kept for a length of 0).
    void showTime(int deck, qint32 position, qint32 length);
    // LTiempo(deck) shows clock.
    void showClock(int deck, const QString& clock);
    // The switches as their menu items are marked.
    bool continuousPlayMarked() const;
    bool mixerAutomaticMarked() const;
    // SPos(2) stands at the CD track's position, in percent.
    void showCdPosition(int percent);
    // The audio CD mode on or off. On: the automatic mix off, its menu item disabled and its pictures
    // hidden. Off: the automatic mix's controls back (switched off), Player 2's clock idle and its
    // position slider shown, Player 1's frame enabled.
    void showAudioCdMode(bool on);

signals:
    // The CD display timer of the audio CD mode off while a position slider is held, and on again.
    void switchCdDisplayTimer(bool on);

private:
    std::unique_ptr<QObject> context_; // receiver of the controls' signals and their event filter
};

} // namespace sonavi
