#pragma once
// The playlist controls of the main window: List(1) and the caption Label16 in Frame1 (Player 1),
// List(2) and Label17 in Frame2 (Player 2), the hover text boxes txtToolTip(1) and txtToolTip(2), the
// playlist popup MenWiedergabeliste, the CD menu MenCD and the main menu "&Wiedergabeliste". While the
// holder exists, its lists answer the archive's and the decks' questions about the playlists.

#include <QObject>
#include <QPointer>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QWidget;

namespace sonavi {

class ArchivePlaylists;
class DeckPlaylist;
class Form1;
class PlaylistView;
class frmWLloeschen;

class PlaylistControls : public QObject {
    Q_OBJECT
public:
    // The controls go into frame1 and frame2; dialogs and menus belong to form.
    PlaylistControls(QWidget* form, QWidget* frame1, QWidget* frame2);
    explicit PlaylistControls(Form1& form);
    ~PlaylistControls() override;
    PlaylistControls(const PlaylistControls&) = delete;
    PlaylistControls& operator=(const PlaylistControls&) = delete;

    QWidget* form() const { return form_; }

    // Index 1 and 2 are the players; 0 is unused.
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

    // Form1.AddtoList: appends the archive's current record to List(nList) with path as its hidden value.
    void AddtoList(int nList, const QString& path);
    // Form1.ListeFuellen: appends the records of the playlist database at WiedergabelistePfad to both
    // lists. False at the first failure (the reason in error); rows appended before stay.
    bool ListeFuellen(QString* error = nullptr);
    // Form1.ListeSpeichern: writes both lists into the playlist database at WiedergabelistePfad,
    // replacing its records unless AnhaengenModus; all or nothing.
    bool ListeSpeichern(QString* error = nullptr);

    // The lists as the archive sees them (installed as the archive's playlists while the holder exists).
    ArchivePlaylists& archiveSide() const;
    // The lists as the decks see them (installed as the decks' playlists while the holder exists).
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

    // The window that deletes saved playlists, while it is open.
    QPointer<frmWLloeschen> deleteWindow;

private:
    class ArchiveSide;
    class DeckSide;

    void createMenus();
    void connectHandlers();

    QWidget* form_;
    std::unique_ptr<ArchiveSide> archiveSide_;
    std::unique_ptr<DeckSide> deckSide_;
};

} // namespace sonavi
