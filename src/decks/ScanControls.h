#pragma once
// The controls of the scan and of the archive pre-listening on the main window: the scan timer
// TimerAnspielen, the fade-out timer Timer7 (10 ms) and the scan marks Image9 (Player 1) and Image10
// (Player 2), with the state of the pre-listening. The composition root connects the playlist popup's
// items TitelAnspielen and TitelVorhoerenWL and the transport's requests endScan and
// releaseArchivePlayButton to its handlers, and its own requests to the archive, the playlists and the
// headphone window.

#include "core/mainframes.h"

#include <QObject>
#include <QString>
#include <memory>

class QLabel;
class QTimer;

namespace sonavi {

class ArchivePane;
class ArchivePlayTimer;
class DeckSet;
class TransportControls;
struct Config;

class ScanControls : public QObject {
    Q_OBJECT
public:
    // archive (the current record) and playTimer (Timer3 that counts an archive play) may be missing.
    ScanControls(const MainFrames& frames, TransportControls& transport, DeckSet& decks, Config& settings,
                 ArchivePane* archive, ArchivePlayTimer* playTimer);
    ~ScanControls();
    ScanControls(const ScanControls&) = delete;
    ScanControls& operator=(const ScanControls&) = delete;

    const MainFrames frames;
    TransportControls& transport; // the deck buttons, the crossfader and the deck displays
    DeckSet& decks;
    Config& settings; // the scan interval
    ArchivePane* archive;
    ArchivePlayTimer* playTimer;

    QTimer* TimerAnspielen = nullptr; // one tick per scanned title; off at start
    QTimer* Timer7 = nullptr;         // the fade-out before a pre-listening; off at start
    QLabel* Image9 = nullptr;         // scan mark of Player 1
    QLabel* Image10 = nullptr;        // scan mark of Player 2

    // The deck that the running (or last) scan plays on.
    int scanDeck = 1;

    // The deck that fades out before a pre-listening: "keinplayer", "player1", "player2" or "beideplayer".
    QString PreListenTarget;
    // The fade-out's tick, 1 to 100 while it runs; 0 at rest.
    int PreListenFadeStep = 0;
    // What the headphone window plays: 0 the archive's current record, 1 or 2 the selected row of List(1|2).
    int HeadphoneSource = 0;

    QLabel* scanMark(int deck) const { return deck == 2 ? Image10 : Image9; }

    // A stop of a deck: the archive's play button enabled and out of its pre-listen colour.
    void releaseArchivePlayButton();
    // The crossfader's volumes back on the decks, unless the fade-out before a pre-listening (Timer7) is
    // changing them right then.
    void restoreCrossfaderVolumes();
    // The headphone window closed: it plays no source any more.
    void headphoneWindowClosed() { HeadphoneSource = 0; }

signals:
    // The archive's play button Label5: enabled or locked (by a scan), in the pre-listen colour or not.
    void enableArchivePlayButton(bool enabled);
    void showArchivePreListening(bool preListening);
    // The caption of the deck's playlist (Label16, Label17) shows text.
    void showListCaption(int deck, const QString& text);
    // The headphone window plays a title (source: HeadphoneSource), or closes.
    void showHeadphoneWindow(int source, const QString& title, const QString& artist);
    void closeHeadphoneWindow();

private:
    std::unique_ptr<QObject> context_; // receiver of the timers' and menu items' signals
};

} // namespace sonavi
