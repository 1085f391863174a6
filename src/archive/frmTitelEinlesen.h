#pragma once
// The import window "Titel zum Musikarchiv hinzufügen": a folder tree, the list of the .mp3 and .ogg
// files of the chosen folder (or of its whole tree), and the import of the selected rows into the
// archive. The finding of files and the import itself live in importfiles.h and titleimport.h.

#include <QWidget>

class QAction;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace sonavi {

class frmTitelEinlesen : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its load steps: the tree opens at ImportFolder (the program's folder
    // when that is gone), which lists that folder at once.
    explicit frmTitelEinlesen(QWidget* mainWindow = nullptr);
    ~frmTitelEinlesen() override;

    // Shows the window modeless over the main window, loading it when it is not loaded.
    static frmTitelEinlesen* showWindow(QWidget* mainWindow = nullptr);

    QLabel* Label5;     // current folder, ending in "/"
    QLabel* Label7;     // status line
    QTreeView* ExplorerTreeView1;
    QWidget* Picture1;
    QTreeWidget* ListView1; // row text: the file's title; stored path: rowPath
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
    QMenu* mtest;
    QAction* UStandard;
    QAction* UAlternativ;

    static QString rowPath(const QTreeWidgetItem* row);

    // A folder chosen in the tree: lists its audio files.
    void folderChosen(const QString& folder);
    // MyButton1, UStandard: the folder and all folders below it, found by walking the tree.
    void standardScan();
    // UAlternativ: the folder list first, then the files of each folder.
    void alternativeScan();
    // Command3.
    void selectAll();
    // A click in ListView1.
    void selectionCount();
    // Command1, a double click on List1: imports the selected rows.
    void AusgewaehlteTitelEinlesen();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void addRow(const QString& path);
    void showStatus(const QString& text, bool rightAligned);
    void showFoundCount();
    void selectTreeFolder(const QString& folder);

    QFileSystemModel* folders_ = nullptr;
    bool importing_ = false;
};

} // namespace sonavi
