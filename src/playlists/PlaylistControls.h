#pragma once
// The playlists of the two players (Playlist objects, which own the rows) and their controls on the
// main window: List(1) and the caption Label16 in Frame1 (Player 1),
// List(2) and Label17 in Frame2 (Player 2), the hover text boxes txtToolTip(1) and txtToolTip(2), the
// playlist popup MenWiedergabeliste, the CD menu MenCD and the main menu "&Wiedergabeliste"; and the
// playlists' own state (the active list, the playlist's name, the drag's source). While the holder exists,
// its lists answer the archive's and the decks' questions about the playlists. What the playlists ask of
// the decks and the window shell goes out as signals, connected by the composition root.

#include "automation/wishlist.h"
#include "playlists/captionform.h"
#include "decks/playstate.h"
#include "core/openwindow.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QWidget;

namespace sonavi {

class ArchivePlaylists;
class CurrentRecord;
class DeckPlaylist;
class DeckSet;
class MenuPopup;
class MixSwitches;
class Playlist;
class PlaylistView;
class frmWLloeschen;
struct ArchiveRecord;
struct Config;
struct HoverReads;
struct MainFrames;

class PlaylistControls : public QObject {
    Q_OBJECT
public:
    // The controls go into Frame1 and Frame2; dialogs and menus belong to the window.
    PlaylistControls(const MainFrames& frames, Config& settings);
    ~PlaylistControls() override;
    PlaylistControls(const PlaylistControls&) = delete;
    PlaylistControls& operator=(const PlaylistControls&) = delete;

    QWidget* form() const { return form_; }
    // The program's settings; the playlist commands change the playlist database in use.
    Config& settings() const { return settings_; }

    // The playlists of Player 1 and Player 2; nullptr unless n is 1 or 2.
    Playlist* playlist(int n) const { return n == 1 || n == 2 ? playlists_[n] : nullptr; }

    // The views. Index 1 and 2 are the players; 0 is unused.
    std::array<PlaylistView*, 3> List {};
    std::array<QPlainTextEdit*, 3> txtToolTip {};
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;

    // List(n) and its caption; nullptr unless n is 1 or 2.
    PlaylistView* list(int n) const { return n == 1 || n == 2 ? List[n] : nullptr; }
    QLabel* caption(int n) const { return n == 1 ? Label16 : n == 2 ? Label17 : nullptr; }

    // The playlist popup. Its commands belong to the parts that connect to the items' triggered().
    QMenu* MenWiedergabeliste = nullptr;
    QAction* MarkiertenTitelAusWiedergabelisteLoeschen = nullptr;
    QAction* AlleTitelAusWiedergabelisteLoeschen = nullptr;
    QAction* TitelzurWL1hinzufuegen = nullptr;
    QAction* TitelzurWL2hinzufuegen = nullptr;
    std::array<QAction*, 4> TitelAlsNaechstes {}; // 0 and 3 are separators
    QAction* Shuffle = nullptr;
    QAction* WLDrucken = nullptr;
    QAction* TitelExportieren = nullptr;
    QAction* m3uHinzufuegen = nullptr;
    QAction* m3uSpeichern = nullptr;
    QAction* AbspielbarkeitPruefen = nullptr;
    QAction* TitelAnspielen = nullptr;
    QAction* WLGain = nullptr;
    QAction* EigenschaftenWiedergabeliste = nullptr;
    QAction* TitelVorhoerenWL = nullptr;

    // The CD menu, popped up on Player 2's list in audio-CD mode.
    QMenu* MenCD = nullptr;
    QAction* CDTitelBearbeiten = nullptr;
    QAction* CDDBAufrufen = nullptr;

    // The main menu "&Wiedergabeliste" (the window shell places it in the menu bar).
    QMenu* Wiedergabeliste = nullptr;
    QAction* WiedergabelisteSpeichern = nullptr;
    QAction* WiedergabelisteOeffnen = nullptr;
    QAction* WLLoeschen = nullptr;
    QAction* WLVollansicht = nullptr;

    // The caption of list n (Label16 or Label17) shows text.
    void showCaption(int n, const QString& text);
    // The caption of list n takes the form; it follows the list's row count from then on. While Player 2
    // plays an audio CD, its caption says so, whatever else is written to it.
    void setCaption(int n, const CaptionForm& form);
    // A wish plays on Player 1: its caption names who wished it.
    void showWish(const sonavi::WishPlay& wish);
    // Player 2's audio CD display: on, Label17 names the CD and the playlist database's save and open are
    // disabled; off, Label17 names the player.
    void showAudioCdDisplay(bool on);
    // The audio CD mode off: save, open and List(2) enabled again.
    void showAudioCdMode(bool on);
    // The headphone window plays the selected row of list source (1 or 2): that list takes no input
    // until the window closes; source 0 (the archive) leaves both lists alone.
    void lockForHeadphones(int source);
    void unlockFromHeadphones();
    // Both lists' font takes the point size.
    void setListFontSize(int points);
    // Charts and wishes go to playlist n as they are: no test of the file, no duplicate check, no caption.
    void appendAsIs(int n, const QString& title, const QString& artist, const QString& path);
    // The path of list n's selected row; empty without one.
    QString selectedPath(int n) const;
    // The selected row of list n takes cue as its cue point.
    void setSelectedCue(int n, const QString& cue);

    // Form1.AddtoList: appends the archive's current record to playlist nList.
    void AddtoList(int nList, const ArchiveRecord& record);
    // Form1.ListeFuellen: appends the records of the playlist database at WiedergabelistePfad to both
    // lists, read beside the window while it answers. False at the first failure (the reason in error); the rows
    // before it are appended, none of a damaged file. A user's file whose read the program's end cut short: nothing
    // appended, true.
    bool ListeFuellen(QString* error = nullptr);
    // Form1.ListeSpeichern: writes both lists into the playlist database at WiedergabelistePfad,
    // replacing its records unless AnhaengenModus; all or nothing.
    bool ListeSpeichern(QString* error = nullptr);

    // The lists as the archive sees them (the main window installs them as the archive's playlists).
    ArchivePlaylists& archiveSide() const;
    // The lists as the decks see them (the main window installs them as the decks' playlists).
    DeckPlaylist& deckSide() const;

    // Timer11: scrolls List(AktiveListe) every 300 ms while a drag rests on its first or last visible row.
    QTimer* Timer11 = nullptr;
    // frmDragDrop: the floating label of a drag ("<<" and the dragged title), while it is loaded.
    QPointer<QWidget> frmDragDrop;
    QLabel* dragLabel1 = nullptr;
    QLabel* lblDrag = nullptr;
    // Loads frmDragDrop (hidden) with "<<" in green and the dragged title.
    void loadDragWindow(const QString& text);
    void unloadDragWindow();

    // Where the current drag started: 1 or 2 a row of List(1) or List(2), 3 the archive grid. Kept between drags.
    int DragQuelle = 0;

    // The window that deletes saved playlists, while it is open.
    OpenWindow<frmWLloeschen> deleteWindow;

    // The playlist the user works on, 1 (Player 1) or 2 (Player 2); the playlist menus act on it.
    int AktiveListe = 1;
    // The name at the end of the frame captions: "Standard", or the name of the playlist file last
    // opened or saved.
    QString WiedergabelisteName = QStringLiteral("Standard");
    // ListeSpeichern adds its records behind those already stored instead of replacing them; only the
    // open and save commands set it, and both set it back when they end.
    bool AnhaengenModus = false;
    // A playability check is running (it blocks a second one).
    bool checkRunning = false;
    // ToolTipZeile of each list: the row whose hover details were built last; 0 = none.
    std::array<int, 3> ToolTipZeile {};
    // The tag reads behind the hover boxes.
    std::unique_ptr<HoverReads> hoverReads;

    // The menu whose item pictures SetMenuBitmaps sets: "xMenWiedergabeliste" while the playlist popup is
    // open, "" (the menu bar) otherwise.
    QString PopupMenuName;

    // The decks that a double click starts and whose audio CD mode the lists follow; set by the
    // composition root.
    DeckSet* decks = nullptr;
    // Player 2 plays an audio CD (false without decks).
    bool audioCdMode() const;
    // The archive's current record, whose tags the hover details show while it is pre-listened.
    QPointer<const CurrentRecord> archiveRecord;
    // Who answers the mix switches; unset, both read as off.
    const MixSwitches* mixSwitches = nullptr;
    bool autoDjOn() const;
    bool continuousPlay() const;
    // The popup seam; unset, a menu runs modally at the pointer.
    MenuPopup* menuPopup = nullptr;
    void popup(QMenu* menu);

signals:
    // --- To the decks ---
    // A double click asks deck to load the selected row of List(deck) and start it (Form1.PlaySelected).
    void PlaySelected(int deck);
    // The deck display after a double click on a row whose file is missing: LSong(deck) "" and
    // LArtist(deck) "Datei nicht gefunden".
    void showFileNotFound(int deck);
    // Start of the title animation: analyzer(deck) shown, TimerAnim on, LSong(deck) hidden.
    void startTitleAnimation(int deck);
    // A pending count of an archive play is dropped (a double click starts a row).
    void stopArchivePlayTiming();
    // Player 1's pause button cmdPause(1) and its next-title button Command1 enabled.
    void enablePlayer1PauseAndNext();
    // The mute buttons Command2 and Command4 back to the button-face colour.
    void resetMuteButtonColours();
    // The play-from-cue button Command7(deck): enabled or disabled; a given tool tip replaces its own.
    void setCueButton(int deck, bool enabled, const std::optional<QString>& toolTip);
    // The play state of a deck while a playability check runs and after it.
    void setDeckStatus(int deck, sonavi::PlayState state);
    // Enter on List(deck): the deck's play button (Form1.cmdPlay_Click) with the list's selected row.
    void enterPressed(int deck);
    // The master-volume slider hscroll1 takes the keyboard focus.
    void focusMasterVolume();

    // --- To the window shell ---
    // The cover window frmBild gets its caption.
    void setCoverCaption(const QString& caption);
    // SetMenuBitmaps for the menu named by PopupMenuName.
    void SetMenuBitmaps(const QString& popupMenuName);

    // --- To playlist parts built apart ---
    // ShowPlaylistToolTip(list, x, y): the hover details of a row.
    void ShowPlaylistToolTip(int list, const QPoint& pos);
    // The end of a drag (a mouse button released over a list).
    void endDrag();

private:
    class ArchiveSide;
    class DeckSide;

    void createMenus();
    void connectHandlers();

    QWidget* form_;
    Config& settings_;
    std::array<Playlist*, 3> playlists_ {};
    // The views go with the playlists they show, whoever holds their frames.
    std::array<QPointer<PlaylistView>, 3> views_ {};
    std::unique_ptr<ArchiveSide> archiveSide_;
    std::array<CaptionForm, 3> captions_ {};
    void showCaptionForm(int n);
    std::unique_ptr<DeckSide> deckSide_;
};

} // namespace sonavi
