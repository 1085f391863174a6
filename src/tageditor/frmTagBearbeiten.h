#pragma once
// The tag editor window: the tags of one file to edit (single-file mode), or chosen fields to set on
// every selected file (multi-file mode). It has a tag object of its own, so nothing else can move its
// current file between reading and writing. Each entry of List2 carries the archive path (Pfad) of the
// record it came from; the writer and the rename update that record only.

#include "archive/archiveview.h"
#include "decks/DeckSet.h"
#include "tageditor/editorsave.h"
#include "tageditor/frmDateinamenAendern.h"
#include "tageditor/tagcover.h"
#include "tageditor/tagreading.h"
#include "tageditor/tagwrite.h"
#include "tageditor/websearch.h"
#include "core/openwindow.h"

#include <QHash>
#include <QPointer>
#include <functional>
#include <QWidget>
#include <array>
#include <initializer_list>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;
class QWindow;

namespace sonavi {

class ArchiveView;
class DeckSet;
struct Config;
struct EditorTags;
class TagReadBeside;
class TempoDetection;
class WaitCursor;
class clsAudioGenie;

class frmTagBearbeiten : public QWidget {
    Q_OBJECT
public:
    // mainWindow and archiveGrid are disabled while the window is open; data1 holds the records, decks
    // the players that may hold an edited file; settings give the data folder and the settings file; save
    // runs the window's "Tag schreiben" (the window makes its own when none is given). The window is no
    // child of the main window.
    frmTagBearbeiten(QWidget* mainWindow, QWidget* archiveGrid, ArchiveView* data1, DeckSet* decks,
                     const Config& settings, EditorSave* save = nullptr);
    ~frmTagBearbeiten() override;

    // The entries to edit: each shown path with the archive Pfad of its record.
    void addEntry(const QString& path, const QString& pfad);
    QString entryPfad(int row) const;
    // The archive Pfad of the entry showing path (path itself when no entry shows it).
    QString entryPfadOf(const QString& path) const;

    // The window's activation: every row selected in turn, then read.
    void Form_Activate();
    // The mode rule, run on every change of the selection.
    void List2_Click();
    // Reads the selected rows into the fields (also the click of the hidden Command1): the files are read
    // beside the window, which stays greyed until they are shown; a newer reading supersedes it. Of a single file
    // its volume's kind and whether it may be written are looked at there too.
    void ReadTagIntoForm();
    // Reads the files of a reading pass; runs on a worker.
    std::function<EditorRead(const QStringList& paths)> readFiles = readEditorFiles;
    // The questions before a save of a file; runs on a worker.
    std::function<SaveQuestions(const QString& path)> questionsBeforeSave = saveQuestions;
    // A reading pass runs.
    bool readingFiles() const;
    // "Tag schreiben".
    void WriteTags();
    // "Datei umbenennen": checks the fields and shows the rename dialog.
    void Command7_Click();
    // "Alle Auswählen".
    void Command8_Click();
    // Hidden "ID3v1 ausblenden" / "ID3v1 einblenden".
    void Command12_Click();
    void Command13_Click();
    // The rename dialog renamed the shown file from oldPath to newPath.
    void fileRenamed(const QString& oldPath, const QString& newPath);
    // The opener found the file not writable: the write, rename and picture buttons stay disabled.
    void setReadOnlyFile(bool readOnly);

    // Shows picture 1 of the pending tag in imgV2, or nothing.
    void updatePictures();
    // Shows picture index of the pending tag; false when there is none that decodes.
    bool ID3V2SetPictureWithArray(qint16 index);
    // "Bild aus Datei hinzufügen" (and the hidden "Ändern"), "Einfügen", "Kopieren".
    void Command2_Click();
    void Command10_Click();
    void Command9_Click();
    // The picture searches of "Bild aus Web hinzufügen" and the lyrics search.
    void webPictureSearch(PictureSearch kind);
    void MyButton3_Click();
    // Tempo detection: "Start" and "Übernehmen".
    void MyButton1_Click();
    void MyButton2_Click();
    // The picture imgV2 shows, with the bytes the tags get.
    const EditorCover& cover() const { return cover_; }
    TempoDetection* tempoDetection() const { return bpm_; }

    bool multiFileMode() const { return multi_; }
    // A write runs: its saves go on beside the window, which stays greyed until the write ends.
    bool writing() const { return writing_; }
    // The write looks at its files before their save begins.
    bool lookingBeforeWrite() const { return writeLooking_; }
    // The editor's own tag object (a save takes it along while it runs).
    clsAudioGenie& tags() const { return *tags_; }
    EditorSave* save() const { return save_; }
    DeckSet* decks() const { return decks_; }
    ArchiveView* data1() const { return data1_; }
    frmDateinamenAendern* renameDialog() const { return renameDialog_.get(); }

    // The full path of the file last read successfully.
    QString datei;

    // ID3v2 group.
    QGroupBox* fraV2;
    QLineEdit* txtTitelV2;
    QComboBox* txtInterpretV2;
    QComboBox* txtAlbumV2;
    QComboBox* txtJahrV2;
    QLineEdit* txtZeit;
    QComboBox* cmbStilV2;
    QComboBox* txtKommentarV2;
    QComboBox* txtBewertungV2;
    QLineEdit* txtTrackV2;
    QLineEdit* txtBPMV2;
    QCheckBox* chkInterpret;
    QCheckBox* chkAlbum;
    QCheckBox* chkJahr;
    QCheckBox* chkStil;
    QCheckBox* chkKommentar;
    QCheckBox* chkBewertung;
    QCheckBox* chkBild;
    // Cover.
    QLabel* imgV2;
    QPushButton* Command2;
    QPushButton* Command9;
    QPushButton* Command10;
    QToolButton* Command11;
    QPushButton* Command3;
    QMenu* MTest;
    QListWidget* lstImages;
    QWidget* fraMode;
    // Lyrics.
    QPlainTextEdit* Text1;
    QPushButton* MyButton3;
    // Info.
    QListWidget* List1;
    // Writing.
    QPushButton* Command7;
    QPushButton* Command6;
    QLabel* lblStatus;
    // Tempo.
    std::array<QSlider*, 2> Slider1 {};
    std::array<QLabel*, 2> lblSlider {};
    QProgressBar* pbProcess;
    QLabel* lblBPM;
    QPushButton* MyButton1;
    QPushButton* MyButton2;
    // Files.
    QListWidget* List2;
    QPushButton* Command8;
    // Hidden state.
    QGroupBox* fraV1;
    QLineEdit* txtTitelV1;
    QLineEdit* txtInterpretV1;
    QLineEdit* txtAlbumV1;
    QLineEdit* txtJahrV1;
    QComboBox* cmbStilV1;
    QLineEdit* txtKommentarV1;
    QLineEdit* txtTrackV1;
    QPushButton* Command12;
    QPushButton* Command13;
    QLabel* lblDateiname;
    QLabel* lblFormat;
    QPushButton* Command1;
    QPushButton* Command5;

    // The file last chosen in the picture dialog; stored as [TagBearbeitung] BildOrdner on closing.
    QString pictureDialogFile;

    enum class Look { Normal, Greyed, Ticked };
    static void setLook(QWidget* field, Look look);
    static Look look(const QWidget* field);

signals:
    // The editor closed (the main window and the archive grid take input again).
    void closed();
    // imgV2 shows a new picture; the cover popup takes it along.
    void coverShown(const QPixmap& picture);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // frmTagBearbeiten_controls.cpp: the controls, group by group.
    void showBpm(const QString& text);
    void buildControls();
    void buildId3v2Group();
    void buildCoverGroup();
    void buildLyricsGroup();
    void buildInfoGroup();
    void buildWritingGroup();
    void buildTempoGroup();
    void buildFilesGroup();
    void buildHiddenState();
    void fillGenreLists();
    void LoadFieldHistory();
    void connectBoxes();
    void tickBox(QCheckBox* box, QWidget* field, bool moveCaret);
    void enableCoverButtons(bool enabled);
    // Applies the opener's rule for a file that may not be written.
    void keepReadOnlyLocked();
    void selectAllRows();
    // The current row moved without a change of the selection (the keyboard, a removed row).
    void currentRowMoved();
    // Puts the tags read from a file into the fields.
    void showTags(EditorTags shown);
    // The reading pass is done: refused files are reported and leave the list, the others fill the fields.
    void showRead(EditorRead read);
    // A pending reading pass is dropped and the window answers again.
    void dropRead();
    int selectedCount() const;
    TagEditorValues fieldValues() const;
    TickedFields tickedFields() const;
    void writeSingleFile();
    void writeSeveralFiles();
    // The several-file save of the selected entries, once the exchange file is written ("" without a picture).
    void saveSeveralFiles(const TagEditorValues& values, const TickedFields& ticked, const QString& pictureFile);
    // Asks before saving a file that has other names or whose owner the save can't keep; false when the user
    // leaves it as it is.
    // The save's questions of each of paths, looked at beside the window; then gets them on the window's thread.
    void lookBeforeWrite(const QStringList& paths, std::function<void(QHash<QString, SaveQuestions>)> then);
    bool mayLeaveOtherNames(const SaveQuestions& questions);
    // Greys the window's controls but keep while its saves or its reading run (its message boxes stay usable),
    // or brings them back.
    void greyWhileBusy(bool grey, std::initializer_list<const QWidget*> keep = {});
    // The save's entry k of n is done; the save ended (failure: why it stopped early).
    void saveProgressed(int k, int n);
    void saveEnded(const QString& failure);
    void writeFailed(const QString& description);
    void finishWrite();
    QListWidgetItem* entryOf(const QString& path) const;
    void showMessage(int icon, const QString& title, const QString& text);
    // The focus came back from another window of the program (not from a message box or file dialog).
    void focusMoved(QWindow* now);
    // Every change of a range slider: its label, and the end stays at least 10 points above the start.
    void Slider1_Change(int index);
    void tempoFound(double bpm);
    // The run could not read the file: it says so and suggests no tempo.
    void tempoUnreadable();
    // After a run: the buttons, and what waited for it.
    void tempoEnded(bool found);
    // Writing and renaming wait for a running tempo detection (it reads the file); true when the action was
    // deferred.
    enum class Deferred { None = 0, Write = 1, Rename = 2 };
    bool deferForTempo(Deferred action);

    QPointer<QWidget> mainWindow_;
    QPointer<QWidget> archiveGrid_;
    QPointer<ArchiveView> data1_;
    QPointer<DeckSet> decks_;
    const Config& settings_;
    // Handed to a running save, which keeps it until its worker is done.
    std::shared_ptr<clsAudioGenie> tags_;
    QPointer<EditorSave> save_;
    // The running save is the several-file one.
    bool severalFiles_ = false;
    // The current row the mode rule ran for last; -2 before it ran.
    int ruleRow_ = -2;
    // The program selects every row, running the mode rule itself after each.
    bool selectingAll_ = false;
    QList<QPointer<QWidget>> greyed_;
    OpenWindow<frmDateinamenAendern> renameDialog_;
    QPointer<QWindow> lastFocusWindow_;
    bool multi_ = false;
    bool writing_ = false;
    bool reading_ = false;
    bool closed_ = false;
    bool writeLooking_ = false;
    bool readOnly_ = false;
    TagReadBeside* reads_ = nullptr;
    std::unique_ptr<WaitCursor> readCursor_;
    EditorCover cover_;
    TempoDetection* bpm_ = nullptr;
    // The tempo as lblBPM shows it; the "übernehmen" button takes this text.
    QString bpmShown_;
    int deferred_ = 0;
};

} // namespace sonavi
