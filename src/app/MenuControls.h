#pragma once
// The shell's own menus of the main window: the program menu datei, "&Musikarchiv", the hidden archive
// popup MenMusikarchiv, "&Player" with its submenus, "&Extras", "&Hilfe" and the hidden cover popup MenBild.
// Menus that other parts own (the playlist menus, the VU meter, the fade speed, the CD menu) stay theirs;
// the main window places all of them in its menu bar.
//
// An item whose work is not in the program yet is shown disabled; the part that brings the work connects
// the item's triggered() and enables it (see unbuilt()).

#include "core/openwindow.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <array>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace sonavi {

class ArchiveView;
class frmLyrics;
class PlaylistControls;
struct ArchivePopupStates;

class MenuControls : public QObject {
    Q_OBJECT
public:
    // The menus belong to form (the main window).
    explicit MenuControls(QWidget* form);

    QMenu* datei = nullptr;
    std::array<QAction*, 7> XSONAVI {}; // 1, 3 and 5 are separators

    QMenu* musikarchiv = nullptr;
    QAction* TitelZumMusikarchivHinzufuegen = nullptr; // objectName "TitelZumMusikarchivHinzufügen"
    QAction* Suchen = nullptr;
    QAction* AutoDj = nullptr;
    QAction* Wunschzettel = nullptr;
    QAction* AlleTitelAusMusikarchivLoeschen = nullptr;
    QAction* MADrucken = nullptr;
    QAction* MAVollansicht = nullptr;
    QAction* EigenschaftenMusikarchiv = nullptr;
    QAction* SucheDoubletten = nullptr;
    QAction* ZuletztGespieltLoeschen = nullptr;

    QMenu* MenMusikarchiv = nullptr;
    QAction* TitelzumPlayer1hinzufuegen = nullptr;
    QAction* TitelzumPlayer2hinzufuegen = nullptr;
    QAction* TitelAufBeidePlayerVerteilen = nullptr;
    QAction* TitelZumWunschzettelHinzufuegen = nullptr;
    QAction* MAAlleTitelAuswaehlen = nullptr;
    QAction* TitelBearbeiten = nullptr;
    QAction* GainTitel = nullptr;
    QAction* TitelMitKopfhoererVorhoeren = nullptr; // objectName "TitelMitKopfhörerVorhören"
    QAction* TitelAusMusikarchivlLoeschen = nullptr;

    QMenu* player = nullptr;
    QMenu* Wiedergabemodus = nullptr; // the decks put WMkontinuierlich here
    QMenu* MMixer = nullptr;          // and MAutomatisch here
    QAction* Equalizer = nullptr;
    QMenu* Charts = nullptr;
    QAction* MeineCharts = nullptr;
    QAction* AktuelleChartsImWeb = nullptr;
    QAction* AudioCdStarten = nullptr;
    QAction* AudioCdBeenden = nullptr;

    QMenu* Extras = nullptr;
    QAction* Bildschirmschoner = nullptr;
    QAction* Optionen = nullptr;
    QAction* SampleAnzeigen = nullptr;
    QAction* RekorderAnzeigen = nullptr;
    QAction* TerminPlay = nullptr;
    std::array<QAction*, 2> LyricsEinblenden {}; // 0 is a separator

    QMenu* Hilfe = nullptr;
    QAction* SonaviHilfe = nullptr;
    QAction* FAQimInternet = nullptr;
    QAction* SONAVIHomepage = nullptr;
    QAction* EmailAnDenAutor = nullptr;
    QAction* Info = nullptr;

    QMenu* MenBild = nullptr;
    QAction* BildKopieren = nullptr;
    QAction* BildSpeichern = nullptr;

    // "Lyrics einblenden" (index 1; the separator 0 does nothing): shows the lyrics window over the main
    // window, or closes it when it has its check mark.
    void LyricsEinblenden_Click(int index);
    // A deck started a title: the lyrics window gets text and caption, loaded hidden when it is not loaded.
    void showLyrics(const QString& text, const QString& caption);
    OpenWindow<frmLyrics> lyricsWindow;

    // The items that wait for their work, disabled until it is connected.
    const QList<QAction*>& unbuilt() const { return unbuilt_; }
    // The work of a waiting item is connected: it is enabled and no longer waits.
    void markBuilt(QAction* item);
    // The audio CD menu items built; ending the mode waits for its start.
    void markAudioCdBuilt();
    // AudioCdStarten enabled or not, AudioCdBeenden the other way.
    void enableAudioCdStart(bool on);
    // The audio CD mode on or off: adding titles to Player 2 is disabled while it is on.
    void showAudioCdMode(bool on);
    // Of the archive menu's commands that depend on titles in the archive (Suchen, delete all, print,
    // Auto DJ), those whose work is connected.
    QList<QAction*> builtArchiveCommands() const;
    // The archive popup's items enabled as states says; an item whose work is missing stays disabled.
    void enableArchivePopup(const ArchivePopupStates& states);
    // "&Auto DJ" over the archive's records: with titles, openAutoDj asks for the window.
    void AutoDj_Click(const ArchiveView& data1);
    // The cover popup MenBild at the global point at.
    void popUpCoverMenu(const QPoint& at);
    // "Titel zum Musikarchiv hinzufügen" as if chosen.
    void openImportWindow();
    // "Equalizer" checked while the equalizer is on.
    void showEqualizerSwitch(bool on);
    // "Sampler anzeigen" checked while the sampler window is shown.
    void showSamplerShown(bool shown);

signals:
    // "&Auto DJ" found titles: the Auto DJ window opens and returns the archive to archivePosition when it
    // closes. Its part connects this and marks AutoDj built.
    void openAutoDj(int archivePosition);

private:
    QAction* waiting(QAction* item);
    void enableBuilt(QAction* item, bool enabled);
    frmLyrics* loadLyrics();
    QWidget* form_;
    QList<QAction*> unbuilt_;
};

// Attaches the pictures to the menu items: the program, archive, playlist, extras and help menus always,
// the player menu while popupMenuName is "", the archive popup while it is "xMenMusikarchiv", the playlist
// popup while it is "xMenWiedergabeliste". Without playlists their menus are skipped.
void SetMenuBitmaps(const MenuControls& menus, const PlaylistControls* playlists, const QString& popupMenuName = {});

} // namespace sonavi
