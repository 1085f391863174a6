#pragma once
// The controls of the scan and of the archive pre-listening on the main window: the scan timer
// TimerAnspielen, the fade-out timer Timer7 (10 ms) and the scan marks Image9 (Player 1) and Image10
// (Player 2). While the holder exists, its handlers answer the playlist popup's items TitelAnspielen and
// TitelVorhoerenWL, the timers' ticks and the hooks EndScan and ReleaseArchivePlayButton.

#include <memory>

class QLabel;
class QObject;
class QTimer;

namespace sonavi {

class Form1;
class TransportControls;

class ScanControls {
public:
    ScanControls(Form1& form, TransportControls& transport);
    ~ScanControls();
    ScanControls(const ScanControls&) = delete;
    ScanControls& operator=(const ScanControls&) = delete;

    Form1& form;
    TransportControls& transport; // the deck buttons, the crossfader and the deck displays

    QTimer* TimerAnspielen = nullptr; // one tick per scanned title; off at start
    QTimer* Timer7 = nullptr;         // the fade-out before a pre-listening; off at start
    QLabel* Image9 = nullptr;         // scan mark of Player 1
    QLabel* Image10 = nullptr;        // scan mark of Player 2

    // The deck that the running (or last) scan plays on.
    int scanDeck = 1;

    QLabel* scanMark(int deck) const { return deck == 2 ? Image10 : Image9; }

    // Sets EndScan and ReleaseArchivePlayButton to this holder's handling.
    void installHooks();

private:
    std::unique_ptr<QObject> context_; // receiver of the timers' and menu items' signals
};

} // namespace sonavi
