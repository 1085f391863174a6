#pragma once
// The archive's command surface: the icon bar imgMenue(1), (2), (3), (4), (50) and (48) in the title
// bar of the archive frame, the crossfade-mode icons imgMenue(46) and imgMenue(47) in the deck frames,
// the ">" button Label5 in the grid's current row, and the commands on archive titles that these, the
// grid's popup menu and its keys share. Windows of other parts are asked for by signals; the tag editor
// through a small interface, because the grid waits disabled until it closes.

#include "core/mainframes.h"
#include "core/openwindow.h"
#include "core/pathlook.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <array>
#include <optional>

class QLabel;
class QListWidget;

namespace sonavi {

class ArchivePane;
class frmTitelLoeschen;

// Whether a file may not be written (a missing file counts as writable).
bool isReadOnlyFile(const PathLook& file);
// The type test of the tag editor: the path ends in "MP3" or "OGG", letter case ignored.
bool isMp3OrOgg(const QString& path);
// mp3gain from the program folder, else from PATH, when it answers "-v" (through the process seam);
// "" when it is missing or does not run.
QString availableMp3Gain();

// The enabled states of the archive popup's items. With E the query empty, A "Alle Titel ausgewählt", M
// more than one selected row; bearbeiten is none where the item keeps the state it had.
struct ArchivePopupStates {
    bool player1 = false;
    bool player2 = false;
    bool beide = false;
    bool wunschzettel = false;
    bool alleAuswaehlen = false;
    std::optional<bool> bearbeiten;
    bool gain = false;
    bool kopfhoerer = false;
    bool loeschen = false;
};
ArchivePopupStates archivePopupStates(bool empty, bool allSelected, bool multiple, bool audioCdMode);

// What the tag editor gets: the existing files of the selected rows, the current record's path, and
// whether that file is read-only (then writing tags, renaming and adding pictures stay locked).
struct TagEditorRequest {
    QStringList files;
    QString currentPath;
    bool readOnly = false;
};

class TagEditorOpener {
public:
    virtual ~TagEditorOpener() = default;
    // Shows the editor modeless; false when it could not open. The editor enables the grid again when it
    // closes.
    virtual bool openTagEditor(const TagEditorRequest& request) = 0;
};

class ArchiveCommands : public QObject {
    Q_OBJECT
public:
    // The icons and Label5 go into frames' archive and deck frames; dialogs belong to frames.window.
    ArchiveCommands(ArchivePane& pane, const MainFrames& frames);

    ArchivePane& pane;
    std::array<QLabel*, 51> imgMenue {}; // 1, 2, 3, 4, 46, 47, 48 and 50
    QLabel* Label5;                      // ">"
    // Installed by the tag editor; without one the editor cannot open.
    TagEditorOpener* tagEditor = nullptr;

    // A click on icon index (the index alone selects the command).
    void imgMenue_Click(int index);
    // A press on Label5 with these buttons: the left one pre-listens, any other press uses the headphones.
    void Label5_MouseDown(Qt::MouseButtons buttons);
    // The audio CD mode off: Label5 enabled again.
    void showAudioCdMode(bool on);
    // The crossfade mode's icons 46 and 47: the picture of "No Fading" or "Fade-CrossOver" with the mode as
    // their tool tip; any other mode leaves them as they are.
    void showCrossfadeMode(const QString& mode);

    // Deletes the selected records after one question, or opens the delete window for the current one.
    void MarkierteArchivTitelLoeschen();
    // The tag editor on the selected rows' files; letEventsRun between rows (the menu's variant).
    void ArchivTitelBearbeiten(bool letEventsRun);
    // The loudness window on the current record's MP3 file.
    void ArchivTitelLautstaerkeAnpassen();
    // The headphone window on the current record.
    void ArchivTitelVorhoeren();
    // The pre-listen of the current record on Player 1, after the audible deck faded out.
    void ArchivTitelAnspielen();
    // "Fade-CrossOver" and "No Fading" in turn; any other mode stays.
    void UeberblendmodusUmschalten();

    // Label5 stands in the grid's current row (a plain row change); enabled or locked by the decks, and
    // coloured while the archive title is pre-listened.
    void followCurrentRow();
    void enablePlayButton(bool enabled);
    void showPreListening(bool preListening);

    // The delete window while it is open.
    frmTitelLoeschen* deleteWindow() const;

signals:
    void importWindowRequested();
    void preListenRequested();
    void headphoneWindowRequested();
    // The loudness window frmGain on path, with the mp3gain program that does the work.
    void loudnessWindowRequested(const QString& path, const QString& mp3gain);
    // Icon imgMenue(48): the category tree is to be shown or hidden.
    void explorerToggleRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* icon(QWidget* parent, int index, double left, double top, double width, double height,
                 const QString& toolTip);
    QWidget* window() const;
    bool hasSelection() const;

    MainFrames frames_;
    OpenWindow<frmTitelLoeschen> deleteWindow_;
    // The look at the files of a command, beside the window; a later command drops an earlier one's.
    LatestLook* look_;
};

} // namespace sonavi
