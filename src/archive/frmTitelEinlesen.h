#pragma once
// The import window "Titel zum Musikarchiv hinzufügen": a folder tree, the list of the .mp3 and .ogg
// files of the chosen folder (or of its whole tree), and the import of the selected rows into the
// archive. The finding of files and the import itself live in importfiles.h and titleimport.h.

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sonavi {

class ArchivePane;
class FolderTreeView;
struct Config;
struct RefusedFile;

class frmTitelEinlesen : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its load steps: the tree opens at importFolder (the program's folder
    // when that is gone), which lists that folder at once. An import refreshes archive's Data1, closing
    // shows its count in Label19; the window stands centred over mainWindow.
    // The titles go into the archive at the settings' ArchivPfad.
    frmTitelEinlesen(const QString& importFolder, const Config& settings, ArchivePane* archive = nullptr,
                     QWidget* mainWindow = nullptr);
    ~frmTitelEinlesen() override;

    // The folder shown last (ending in "/"), or the design text "bitte warten ..." when none was shown;
    // set when the window closes.
    QString ImportFolder;

    QLabel* Label5;     // shows the current folder
    // The current folder (ending in "/", or the design text before one was chosen): shown in Label5 and
    // scanned by the scans.
    const QString& currentFolder() const { return currentFolder_; }
    void showFolder(const QString& folder);
    QLabel* Label7;     // status line
    FolderTreeView* ExplorerTreeView1;
    QWidget* Picture1;
    QTreeWidget* ListView1; // row text: the file's title; its path: rowPath
    QToolButton* MyButton1; // "Unterordner mit einbeziehen", its arrow opens mtest
    QLabel* Label1;         // selected rows
    QLabel* Label4;
    QLabel* lblCount;       // rows
    QPushButton* Command1;  // the import
    QPushButton* Command3;  // select all
    QLabel* Label2;         // file being imported, closing hint
    QLabel* Label3;         // import counts
    QProgressBar* ProgressBar1;
    QLabel* Label6;         // path of the file being added (never seen)
    QLabel* lblInterpretV1; // never seen
    QListWidget* List1;     // folders of the alternative scan (never seen)
    QTreeWidget* ListAbgelehnt; // the files the last import did not take: path, reason (shown when there are any)
    QMenu* mtest;
    QAction* UStandard;
    QAction* UAlternativ;

    QString rowPath(int row) const;
    // A row of a file whose name is not valid UTF-8: listed, but refused by the import.
    bool rowNameUndecodable(int row) const;

    // A folder chosen in the tree: lists its audio files beside the window; the rows come when it answers.
    void folderChosen(const QString& folder);
    // MyButton1, UStandard: the folder and all folders below it, found by walking the tree beside the window.
    void standardScan();
    // UAlternativ: the folder list first, then the files of each folder, beside the window.
    void alternativeScan();
    // Whether the opening's look, a listing or a scan has not answered yet.
    bool listing() const { return listing_; }
    // Command3.
    void selectAll();
    // A click in ListView1.
    void selectionCount();
    // Command1, a double click on List1: imports the selected rows.
    void AusgewaehlteTitelEinlesen();

signals:
    // The window closed at folder; the window state keeps it for the next opening.
    void importFolderChanged(const QString& folder);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The files the rows of ListView1 show, in the same order.
    struct FoundFile {
        QString path;
        bool undecodable = false;
    };
    // What a listing or scan found: the rows, and the folders the alternative scan walked.
    struct Listed {
        QList<FoundFile> rows;
        QStringList folders;
    };
    using StatusNews = std::function<void(const QString& status)>;

    void buildControls();
    void opened(bool lastFolderThere);
    // Runs a listing or scan beside the window: what it tells shows in Label7 (left-aligned) on the way, and
    // done gets what it found, unless a later one has started since.
    void listBesideWindow(std::function<Listed(const StatusNews&)> work, std::function<void(Listed)> done);
    void showHourglass(bool shown);
    static void appendRows(QList<FoundFile>& to, const QStringList& paths, bool undecodable = false);
    void addRows(const QList<FoundFile>& rows);
    void showRefused(const std::vector<RefusedFile>& refused);
    void showStatus(const QString& text, bool rightAligned);
    void showFoundCount();

    const Config& settings_;
    QPointer<ArchivePane> archive_; // the main window's pane may go first
    bool importing_ = false;
    bool listing_ = true; // the opening looks first
    int run_ = 0;         // numbers the listings and scans: the answer of one before the last is dropped
    bool hourglass_ = false;
    QString currentFolder_;
    QList<FoundFile> found_;
    void clearRows();
};

} // namespace sonavi
