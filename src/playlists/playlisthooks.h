#pragma once
// What the playlists call in subsystems that are built apart from them (deck buttons and displays, the
// window shell, the hover details and drag and drop). Each subsystem sets its hooks when it is built;
// an unset hook does nothing (a question answers no). The deck hooks are set from the start to the main
// window's decks and deck buttons.

#include <QString>
#include <functional>
#include <optional>

class QMenu;
class QPoint;

namespace sonavi {

struct PlaylistHooks {
    // --- Decks ---
    // Form1.PlaySelected: loads the selected row of List(deck) on the deck and starts it.
    std::function<void(int deck)> PlaySelected;
    // The deck display after a double click on a row whose file is missing: LSong(deck) "" and
    // LArtist(deck) "Datei nicht gefunden".
    std::function<void(int deck)> showFileNotFound;
    // Start of the title animation: analyzer(deck) shown, TimerAnim on, LSong(deck) hidden. Set from the
    // start to show analyzer(deck) and run the decks' StartTitleAnimation.
    std::function<void(int deck)> startTitleAnimation;
    // Player 1's pause button cmdPause(1) and its next-title button Command1 enabled.
    std::function<void()> enablePlayer1PauseAndNext;
    // The mute buttons Command2 and Command4 back to the button-face colour.
    std::function<void()> resetMuteButtonColours;
    // The play-from-cue button Command7(deck): enabled or disabled; a given tool tip replaces its own.
    std::function<void(int deck, bool enabled, const std::optional<QString>& toolTip)> setCueButton;
    // The check box CAutoDJ of the automatic mixer has the value 1.
    std::function<bool()> autoDjOn;
    // Form1.cmdPlay_Click(deck): starts, restarts or resumes the deck with the selected row of its list.
    std::function<void(int deck)> cmdPlay_Click;
    // The master-volume slider hscroll1 takes the keyboard focus.
    std::function<void()> focusMasterVolume;
    // ContinuousPlay is "kontinuierlich".
    std::function<bool()> continuousPlay;

    // --- Window shell ---
    // The cover window frmBild gets its caption.
    std::function<void(const QString& caption)> setCoverCaption;
    // SetMenuBitmaps for the menu named by PopupMenuName.
    std::function<void()> SetMenuBitmaps;
    // Pops a menu up at the pointer and returns when it has closed; unset, the menu runs modally.
    std::function<void(QMenu* menu)> popupMenu;

    // --- Playlist parts built apart ---
    // ShowPlaylistToolTip(list, x, y): the hover details of a row.
    std::function<void(int list, const QPoint& pos)> ShowPlaylistToolTip;
    // The end of a drag: Timer11 off, frmDragDrop unloaded.
    std::function<void()> endDrag;
};

// The hooks in force.
PlaylistHooks& playlistHooks();

} // namespace sonavi
