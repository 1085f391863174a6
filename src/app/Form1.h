#pragma once
// The main window. It creates the containers that the window's controls live in (the two deck frames, the
// archive frame, the deck displays and side panels); each subsystem creates its own controls inside them in
// a holder of its own and keeps its handlers in its own files. Loading, closing and layout live apart.

#include "app/maincontrols.h"
#include "core/mainframes.h"

#include <QMainWindow>
#include <memory>

class QFrame;

namespace sonavi {

class ArchiveCommands;
class AudioCdPlayer;
class ArchivePane;
class ArchiveSearch;
class CoverPicture;
class ArchivePlayTimer;
class DeckClockControls;
class DeckControls;
class DeckPlaylist;
class DeckSet;
class DeckTransport;
class FullViewButtons;
class KeyHelpPanel;
class MeterControls;
class MixerControls;
class PlaylistControls;
class ScanControls;
class TransportControls;
class ShellControls;
class MenuControls;
struct Config;
struct SkinControls;
struct OpenWindows;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // The decks work on the window's own playlists, or on deckLists where a test hands its own in.
    explicit Form1(Config& settings, QWidget* parent = nullptr, DeckPlaylist* deckLists = nullptr);
    ~Form1() override;

    QFrame* Frame1;          // Player 1
    QFrame* Frame2;          // Player 2
    QFrame* Frame4;          // the archive
    QWidget* Picture3;       // deck display of Player 1, in Frame1
    QWidget* Picture4;       // deck display of Player 2, in Frame2
    QWidget* Picture2[3] {}; // side panels of the wide layout, index 1 and 2

    QFrame* deckFrame(int deck) const { return deck == 2 ? Frame2 : Frame1; }
    QWidget* deckDisplay(int deck) const { return deck == 2 ? Picture4 : Picture3; }
    // The containers as the subsystems' holders take them.
    MainFrames frames();
    // The controls that the layout and the full views place, taken from the holders that made them.
    MainControls mainControls();
    // The controls that a colour scheme colours, likewise from their holders.
    SkinControls skinControls();

    // The program's settings, which the window hands to the parts it makes.
    Config& settings() const { return settings_; }
    // The decks and their mix; they live as long as the window.
    DeckSet& deckSet() const { return *decks_; }
    DeckControls* deckControls() const { return deckControls_.get(); }
    ArchivePlayTimer* archivePlayTimer() const { return archivePlayTimer_.get(); }
    PlaylistControls* playlistControls() const { return playlistControls_.get(); }
    DeckTransport* deckTransport() const { return deckTransport_.get(); }
    TransportControls* transportControls() const { return transportControls_.get(); }
    MixerControls* mixerControls() const { return mixerControls_.get(); }
    ScanControls* scanControls() const { return scanControls_.get(); }
    DeckClockControls* deckClockControls() const { return deckClockControls_.get(); }
    MeterControls* meterControls() const { return meterControls_.get(); }
    ArchivePane* archivePane() const { return archivePane_; }
    ShellControls* shellControls() const { return shellControls_.get(); }
    MenuControls* menuControls() const { return menuControls_; }
    // Made by the wiring, owned by the window like its menus.
    ArchiveSearch* archiveSearch() const { return archiveSearch_; }
    ArchiveCommands* archiveCommands() const { return archiveCommands_; }
    CoverPicture* coverPicture() const { return coverPicture_; }
    AudioCdPlayer* audioCdPlayer() const { return audioCdPlayer_; }
    // The windows it opens at most once each.
    OpenWindows& windows() const { return *windows_; }

    // The caption names the program again, unless the playability check shows its progress there.
    void showProgramCaption();

    // The loading has finished: from then on the window holds a state that a quit saves.
    bool loaded() const { return loaded_; }
    void setLoaded() { loaded_ = true; }
    // The quit's saving has begun; it runs once, whatever asked for it.
    bool quitting() const { return quitting_; }
    void setQuitting() { quitting_ = true; }

signals:
    // Closing, after the user confirmed, in this order: the sample pads' stream, the effects add-on and the
    // sampler window are released; the CD drive's door is unlocked and the CD stream stopped.
    void freeSampleStream();
    void freeEffects();
    void unloadSampler();
    void unlockCdDoor();
    void stopCdStream();
    // The user confirmed the quit, or a signal or the session's end asked for it; nothing is released yet. Work
    // that must end first (a running save of tags) ends before this returns.
    void closingConfirmed();

protected:
    // The quit question; a cancelled closing leaves the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    Config& settings_;
    std::unique_ptr<DeckSet> decks_; // first made, last gone
    std::unique_ptr<OpenWindows> windows_;
    std::unique_ptr<DeckControls> deckControls_;
    std::unique_ptr<ArchivePlayTimer> archivePlayTimer_;
    std::unique_ptr<PlaylistControls> playlistControls_;
    std::unique_ptr<DeckTransport> deckTransport_;
    std::unique_ptr<TransportControls> transportControls_;
    std::unique_ptr<MixerControls> mixerControls_;
    std::unique_ptr<ScanControls> scanControls_;
    std::unique_ptr<DeckClockControls> deckClockControls_;
    std::unique_ptr<MeterControls> meterControls_;
    ArchivePane* archivePane_; // owned by the window
    std::unique_ptr<ShellControls> shellControls_;
    MenuControls* menuControls_ = nullptr; // owned by the window, like its menus
    ArchiveSearch* archiveSearch_ = nullptr;
    ArchiveCommands* archiveCommands_ = nullptr;
    CoverPicture* coverPicture_ = nullptr;
    AudioCdPlayer* audioCdPlayer_ = nullptr;
    KeyHelpPanel* keyHelp_ = nullptr;
    FullViewButtons* fullViewButtons_ = nullptr;
    bool loaded_ = false;
    bool quitting_ = false;
};

} // namespace sonavi
