/*
 * Lists the audio files of a folder, with or without its subfolders, and adds the selected ones to
 * the archive. Folder choices and scans go through listBesideWindow, which numbers its runs so
 * that only the newest fills the list. The rows of ListView1 and the entries of found_ share their
 * index, from which the import takes the paths. AusgewaehlteTitelEinlesen adds the records in its
 * own loop while the window is disabled and events still run; importing_ holds off a second import
 * and the closing of the window until it ends.
 */
#include "archive/frmTitelEinlesen.h"

#include "archive/importreader.h"

#include "core/besidework.h"
#include "core/config.h"
#include "core/foldertreeview.h"
#include "core/placecontrol.h"
#include "core/plaintext.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "core/windowplace.h"
#include "archive/archivedatabases.h"
#include "archive/archivepane.h"
#include "archive/archivestate.h"
#include "archive/archiveview.h"
#include "archive/importfiles.h"
#include "archive/titleimport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace sonavi {

namespace {

// Sizes in twips. Controls placed below the current height exist from the start and come into view
// when the window grows.
constexpr int FormWidth = 10425;
constexpr int FormHeight = 4815;
constexpr int ImportHeight = 6150; // uncovers Label2, Label3 and ProgressBar1
// ListAbgelehnt ends at 5760 + 990 = 6750 and List1 begins at 6840, so this height shows the first
// and not the second.
constexpr int RefusedHeight = 6840; // uncovers ListAbgelehnt as well, ends above List1

// Stands in currentFolder_ too until a folder is chosen, which is why the scans test the text
// before they use it.
const QString designFolderText = QStringLiteral("bitte warten ...");
const QString closingHint = QStringLiteral("Tipp: Neu hinzugefügte Titel sollten einer Lautstärkeanpassung unterzogen "
                                           "werden (Musikarchiv Menü: 'Lautstärke Titel bearbeiten')");


// Green marks a running import in Label2, red the closing hint after it.
const QColor kImportGreen(0, 255, 0);
const QColor kImportRed(255, 0, 0);

const char* const buttonStyle = R"(
QPushButton, QToolButton { background: rgb(0,0,128); color: rgb(224,224,224); border: 1px solid rgb(0,0,255); }
QPushButton:focus, QToolButton:focus { background: rgb(0,0,192); }
QPushButton:hover, QToolButton:hover { background: rgb(0,0,255); color: white; }
QPushButton:pressed, QToolButton:pressed { background: rgb(0,0,255); }
QPushButton:disabled, QToolButton:disabled { background: rgb(221,221,221); color: rgb(128,128,128); }
QToolButton { padding-right: 18px; }
QToolButton::menu-button { width: 18px; border-left: 1px solid rgb(0,0,255); }
)";

// Takes twips and converts them, so the numbers in buildControls match the size constants above.
template <typename W>
W* place(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    return placeControl<W>(parent, QLatin1String(name), twipRect(left, top, width, height));
}

// By the palette: a style sheet set again while the window is open gives the label the program's default
// font instead of the window's.
void setColour(QLabel* l, const QColor& colour)
{
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height,
              const QColor& colour)
{
    auto* l = place<QLabel>(parent, name, left, top, width, height);
    l->setText(text);
    setColour(l, colour);
    return l;
}

// Handlers of this window can run inside this call, so a caller must be ready for being entered
// again; the import uses importing_ for that.
void letEventsRun()
{
    QCoreApplication::processEvents();
}

// Lets the window's events run between the files of a long job, but not more often than a screen
// shows frames: painting the progress for every file would take longer than the file itself.
class EventPacer {
public:
    // The clock starts with the object, so the first beat comes after a full frame time and a
    // short job may have none.
    EventPacer() { since_.start(); }
    void between()
    {
        if (due())
            letEventsRun();
    }
    // True once a frame time has passed since the last time it was.
    bool due()
    {
        // Calls at 5, 19 and 23 ms give false, false, true; the next true comes at 43 ms at the
        // earliest.
        if (since_.elapsed() < FrameMs)
            return false;
        since_.restart();
        return true;
    }

private:
    // 20 ms allows at most 50 updates a second.
    static constexpr qint64 FrameMs = 20;
    QElapsedTimer since_;
};

} // namespace

// The window has no parent and deletes itself on closing. settings and archive are not owned and
// must outlive it; archive and mainWindow may be null.
frmTitelEinlesen::frmTitelEinlesen(const QString& importFolder, const Config& settings, ArchivePane* archive,
                                   QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowStaysOnTopHint)
    , ImportFolder(importFolder)
    , settings_(settings)
    , archive_(archive)
{
    setObjectName(QStringLiteral("frmTitelEinlesen"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Titel zum Musikarchiv hinzufügen (*.mp3 und *.ogg)"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(twipRect(0, 0, FormWidth, FormHeight).size());
    buildControls();

    // Load.
    showHourglass(true);
    // Both buttons stay off until the first listing ends, or until opened() finds that none was
    // started.
    Command3->setEnabled(false);
    MyButton1->setEnabled(false);
    if (mainWindow) {
        const QRect main = mainWindow->frameGeometry();
        // A main window at left 100 and 1000 wide puts a window 600 wide at left 100 + 500 - 300 =
        // 300.
        moveFrame(*this, QPoint(main.left() + main.width() / 2 - width() / 2, main.top() + main.height() / 2 - height() / 2));
    }
    // The test reads the disk, which can be slow, so it runs beside the window. It gets a copy of
    // the folder, and opened() carries on with the answer.
    runBeside<bool>(
        *this, [last = ImportFolder] { return isImportFolder(last); }, [this](bool there) { opened(there); },
        kNoDeadline);
}

// The override cursor belongs to the whole application and would outlast the window if it were not
// taken off here.
frmTitelEinlesen::~frmTitelEinlesen()
{
    showHourglass(false); // a window closed while it lists
}

void frmTitelEinlesen::opened(bool lastFolderThere)
{
    // A folder the user chose meanwhile stays chosen; "/", which the tree makes current when it takes the keys, is
    // none of the user's.
    if (!ExplorerTreeView1->hasChoice())
        ExplorerTreeView1->choose(lastFolderThere ? ImportFolder : QCoreApplication::applicationDirPath());
    if (run_ > 0)
        return; // the listing ends the opening as it ends every folder change
    // No listing was started, so nothing else would enable the buttons or remove the hourglass.
    listing_ = false;
    lblCount->setText(QString::number(ListView1->topLevelItemCount()));
    Command3->setEnabled(true);
    MyButton1->setEnabled(true);
    showHourglass(false);
}

void frmTitelEinlesen::showHourglass(bool shown)
{
    // Qt stacks override cursors, and each one set needs one restore. The flag makes repeated
    // calls count once: show, show, hide leaves no hourglass behind.
    if (shown == hourglass_)
        return;
    hourglass_ = shown;
    if (shown)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// work runs beside the window and must not touch its widgets: it gets copies of what it needs,
// reports through the status function and returns a Listed. done runs afterwards with the result
// and may change the window.
void frmTitelEinlesen::listBesideWindow(std::function<Listed(const StatusNews&)> work, std::function<void(Listed)> done)
{
    // Starting a run makes all earlier ones stale. If run 3 is still out when run 4 starts, the
    // status and the result of 3 find run_ at 4 and are dropped.
    const int run = ++run_;
    listing_ = true;
    runBesideWithNews<Listed>(
        *this,
        [this, run, work = std::move(work)](const BesideNews& news) {
            return work([this, run, &news](const QString& status) {
                news([this, run, status] {
                    // Compared when the status is delivered, not when it is sent, so a text
                    // already on its way when a newer run starts is dropped too.
                    if (run == run_)
                        showStatus(status, false);
                });
            });
        },
        [this, run, done = std::move(done)](Listed listed) {
            // A stale run leaves the hourglass and listing_ alone, since both now belong to the
            // newer run.
            if (run != run_)
                return;
            listing_ = false;
            done(std::move(listed));
            // Nothing is out any more: the hourglass of a listing or scan this one cut short goes as well.
            showHourglass(false);
        },
        kNoDeadline);
}

void frmTitelEinlesen::buildControls()
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::black);
    setPalette(background);

    Label5 = place<QLabel>(this, "Label5", 120, 60, 10215, 210);
    Label5->setStyleSheet(QStringLiteral("color: rgb(0,255,0); background: black;"));
    // Sets currentFolder_ as well as the label, so it is never empty before the first choice.
    showFolder(designFolderText);
    Label7 = place<QLabel>(this, "Label7", 120, 360, 10215, 255);
    Label7->setText(QStringLiteral("."));
    Label7->setStyleSheet(QStringLiteral("color: rgb(255,0,0); background: black;"));

    ExplorerTreeView1 = place<FolderTreeView>(this, "ExplorerTreeView1", 120, 720, 3495, 3495);
    ExplorerTreeView1->setStyleSheet(
        QStringLiteral("QTreeView { color: rgb(0,255,0); background: black; } QTreeView::item { height: 17px; }"));
    connect(ExplorerTreeView1, &FolderTreeView::folderChosen, this, &frmTitelEinlesen::folderChosen);

    Picture1 = place<QWidget>(this, "Picture1", 3840, 720, 6495, 3495);
    ListView1 = place<QTreeWidget>(Picture1, "ListView1", 0, 0, 6495, 3495);
    ListView1->setColumnCount(1);
    ListView1->setHeaderLabels({QStringLiteral("Gefundene Dateien")});
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &frmTitelEinlesen::selectionCount);

    MyButton1 = place<QToolButton>(this, "MyButton1", 120, 4320, 3375, 375);
    MyButton1->setText(QStringLiteral("Unterordner mit einbeziehen"));
    // A click on the button itself runs the standard scan; the arrow beside it opens the menu with
    // both kinds.
    MyButton1->setPopupMode(QToolButton::MenuButtonPopup);
    mtest = new QMenu(QStringLiteral("mtest"), this);
    mtest->setObjectName(QStringLiteral("mtest"));
    UStandard = mtest->addAction(QStringLiteral("Unterordner einlesen Standard (schnell)"));
    UStandard->setObjectName(QStringLiteral("UStandard"));
    UAlternativ = mtest->addAction(QStringLiteral("Unterordner einlesen Alternativ (effektiv)"));
    UAlternativ->setObjectName(QStringLiteral("UAlternativ"));
    MyButton1->setMenu(mtest);
    connect(MyButton1, &QToolButton::clicked, this, &frmTitelEinlesen::standardScan);
    connect(UStandard, &QAction::triggered, this, &frmTitelEinlesen::standardScan);
    connect(UAlternativ, &QAction::triggered, this, &frmTitelEinlesen::alternativeScan);

    Label1 = label(this, "Label1", QStringLiteral("0 Titel"), 3600, 4395, 1095, 255, kImportGreen);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4 = label(this, "Label4", QStringLiteral("von"), 4800, 4395, 375, 255, kImportGreen);
    Label4->setAlignment(Qt::AlignCenter);
    lblCount = label(this, "lblCount", QStringLiteral("100000"), 5280, 4395, 615, 255, kImportGreen);

    Command1 = place<QPushButton>(this, "Command1", 6000, 4320, 2535, 375);
    Command1->setText(QStringLiteral("      zum Musikarchiv hinzufügen"));
    Command1->setToolTip(QStringLiteral("Fügt alle ausgewählten MP3-Dateien dem Musikarchiv hinzu"));
    // Enabled by selectionCount as soon as a row is selected.
    Command1->setEnabled(false);
    connect(Command1, &QPushButton::clicked, this, &frmTitelEinlesen::AusgewaehlteTitelEinlesen);
    Command3 = place<QPushButton>(this, "Command3", 8760, 4320, 1575, 375);
    Command3->setText(QStringLiteral("      Alle Auswählen"));
    Command3->setToolTip(QStringLiteral("markiert alle MP3-Dateien in der Liste"));
    Command3->setEnabled(false);
    connect(Command3, &QPushButton::clicked, this, &frmTitelEinlesen::selectAll);
    for (QWidget* button : {static_cast<QWidget*>(MyButton1), static_cast<QWidget*>(Command1),
                            static_cast<QWidget*>(Command3)})
        button->setStyleSheet(QLatin1String(buttonStyle));

    // These three lie at or below the lower edge of the window until an import sets ImportHeight.
    Label2 = label(this, "Label2", QStringLiteral("."), 360, 4800, 9855, 255, kImportGreen);
    Label3 = label(this, "Label3", QStringLiteral("."), 360, 5160, 9495, 255, kImportGreen);
    ProgressBar1 = place<QProgressBar>(this, "ProgressBar1", 360, 5400, 9735, 225);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setStyleSheet(QStringLiteral(
        "QProgressBar { background: black; border: none; } QProgressBar::chunk { background: rgb(0,255,0); }"));
    Label6 = label(this, "Label6", QStringLiteral("Label6"), 240, 5880, 975, 255, Qt::black);
    lblInterpretV1 = label(this, "lblInterpretV1", QStringLiteral("lblInterpretV1"), 1680, 6240, 975, 255, Qt::black);
    // Carriers that are never seen; the list of refused files would leave a sliver of Label6 showing.
    Label6->hide();
    lblInterpretV1->hide();
    // Begins at 6840, where the tallest window height ends, so it stays out of view.
    List1 = place<QListWidget>(this, "List1", 1800, 6840, 5415, 900);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmTitelEinlesen::AusgewaehlteTitelEinlesen);

    // Over Label6 and lblInterpretV1, which are never seen.
    ListAbgelehnt = place<QTreeWidget>(this, "ListAbgelehnt", 360, 5760, 9735, 990);
    ListAbgelehnt->setColumnCount(2);
    ListAbgelehnt->setHeaderLabels({QStringLiteral("Nicht hinzugefügt"), QStringLiteral("Grund")});
    ListAbgelehnt->setColumnWidth(0, twipsToPixels(4800));
    ListAbgelehnt->setRootIsDecorated(false);
    ListAbgelehnt->setUniformRowHeights(true);
    ListAbgelehnt->setStyleSheet(QStringLiteral("QTreeWidget { color: rgb(255,0,0); background: black; }"));
    // It begins at 5760, above ImportHeight, so it would show as an empty strip during an import
    // if it were not hidden.
    ListAbgelehnt->hide();
}

// A row out of range gives an empty path, which the import takes as not selected.
QString frmTitelEinlesen::rowPath(int row) const
{
    return row >= 0 && row < found_.size() ? found_.at(row).path : QString();
}

bool frmTitelEinlesen::rowNameUndecodable(int row) const
{
    return row >= 0 && row < found_.size() && found_.at(row).undecodable;
}

void frmTitelEinlesen::appendRows(QList<FoundFile>& to, const QStringList& paths, bool undecodable)
{
    for (const QString& path : paths)
        to.append({path, undecodable});
}

// Appends to the list and to found_ in the same order. Row r and found_[r] must stay the same
// file, so rows may be added and removed only here and in clearRows, and the list must not be
// sorted.
void frmTitelEinlesen::addRows(const QList<FoundFile>& found)
{
    // All rows in one insertion: the list announces each insertion to its view.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(found.size());
    for (const FoundFile& file : found) {
        // The row shows a text made for display; the path to import comes from found_.
        auto* row = new QTreeWidgetItem({importRowText(file.path)});
        // The hover tooltip: the row's path.
        row->setData(0, Qt::ToolTipRole, plainToolTip(file.path));
        rows << row;
    }
    // found_ grows before the rows appear, so no visible row is without its path.
    found_ << found;
    ListView1->addTopLevelItems(rows);
}

void frmTitelEinlesen::clearRows()
{
    // The reverse of addRows: the rows go first, then their paths.
    ListView1->clear();
    found_.clear();
}

// An empty list hides the table and sets ImportHeight, so the import calls this with nothing to
// open the progress area at its start.
void frmTitelEinlesen::showRefused(const std::vector<RefusedFile>& refused)
{
    ListAbgelehnt->clear();
    for (const RefusedFile& file : refused) {
        auto* row = new QTreeWidgetItem(ListAbgelehnt, {file.path, file.reason});
        row->setData(0, Qt::ToolTipRole, plainToolTip(file.path));
        row->setData(1, Qt::ToolTipRole, plainToolTip(file.reason));
    }
    ListAbgelehnt->setVisible(!refused.empty());
    setFixedHeight(twipsToPixels(refused.empty() ? ImportHeight : RefusedHeight));
}

void frmTitelEinlesen::showStatus(const QString& text, bool rightAligned)
{
    Label7->setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    Label7->setText(text);
}

// Files whose names could not be decoded have rows too and are counted.
void frmTitelEinlesen::showFoundCount()
{
    const int rows = ListView1->topLevelItemCount();
    showStatus(QStringLiteral("%1 kompatible Dateien gefunden").arg(rows), true);
    lblCount->setText(QString::number(rows));
}

// Keeps the label and currentFolder_ the same; the scans start from the latter.
void frmTitelEinlesen::showFolder(const QString& folder)
{
    currentFolder_ = folder;
    Label5->setText(folder);
}

void frmTitelEinlesen::folderChosen(const QString& folder)
{
    Command3->setEnabled(false);
    MyButton1->setEnabled(false);
    Command1->setEnabled(false);
    // Removed by listBesideWindow when the newest run ends.
    showHourglass(true);
    // While the window is disabled no other folder, scan or import can be started from it.
    setEnabled(false);
    showFolder(withTrailingSlash(folder));
    clearRows();
    listBesideWindow(
        [folder = currentFolder_](const StatusNews&) {
            Listed listed;
            QStringList undecodable;
            appendRows(listed.rows, listAudioFiles(folder, &undecodable));
            // Files with undecodable names follow the others and carry the flag that makes the
            // import refuse them.
            appendRows(listed.rows, undecodable, true);
            return listed;
        },
        [this](Listed listed) {
            addRows(listed.rows);
            showFoundCount();
            // The new rows start unselected, so the count and the add button go back to that
            // state.
            Label1->setText(QStringLiteral("0 Titel"));
            Command1->setEnabled(false);
            setEnabled(true);
            Command3->setEnabled(true);
            MyButton1->setEnabled(true);
            // The disabled window let go of the keyboard: the tree takes it back, so the keys go on choosing folders.
            if (isActiveWindow() && !QApplication::focusWidget())
                ExplorerTreeView1->setFocus();
        });
}

void frmTitelEinlesen::standardScan()
{
    // This is the window's own cursor and not the override cursor, so each way out of the scan has
    // to unset it.
    setCursor(Qt::WaitCursor);
    Command3->setEnabled(false);
    MyButton1->setEnabled(false);
    Command1->setEnabled(false);
    clearRows();
    const QString folder = currentFolder_;
    // Before a folder is chosen currentFolder_ holds only the waiting text, which must not reach
    // the scan.
    if (!isScanFolderText(folder)) {
        unsetCursor();
        showStatus(QStringLiteral("Kein gültiger Ordner!"), false);
        return;
    }
    setEnabled(false);
    listBesideWindow(
        [folder](const StatusNews& status) {
            Listed listed;
            QStringList undecodable;
            EventPacer pacer;
            // The status line follows on the pacer's beat: painting it for each of thousands of folders would
            // cost more than reading them.
            const QStringList paths = scanFolderTree(
                folder,
                [&](const QString& entered) {
                    if (pacer.due())
                        status(entered);
                },
                &undecodable);
            // The undecodable names of the whole tree come after all other files, whereas the
            // alternative scan puts them behind the files of their own folder.
            appendRows(listed.rows, paths);
            appendRows(listed.rows, undecodable, true);
            return listed;
        },
        [this](Listed listed) {
            addRows(listed.rows);
            Command1->setEnabled(false);
            // With no rows there is nothing to select, so the button stays off.
            Command3->setEnabled(ListView1->topLevelItemCount() > 0);
            MyButton1->setEnabled(true);
            setEnabled(true);
            showFoundCount();
            unsetCursor();
        });
}

// Collects all folders first and then lists the files of each, reporting every folder and file it
// finds. A folder chosen or a standard scan started meanwhile makes this run stale, and its result
// is dropped.
void frmTitelEinlesen::alternativeScan()
{
    List1->clear();
    showHourglass(true);
    // The window stays usable meanwhile; the list keeps its rows until the scan's rows replace them.
    listBesideWindow(
        [start = currentFolder_](const StatusNews& status) {
            Listed listed;
            // A folder text that names no folder (the design text) yields no folders.
            if (isScanFolderText(start)) {
                listed.folders = scanSubFolders(
                    start, [&](const QString& found) { status(QStringLiteral("Ordner gefunden: ") + found); });
            }
            for (const QString& folder : listed.folders) {
                QStringList undecodable;
                for (const QString& path : listAudioFiles(folder, &undecodable)) {
                    appendRows(listed.rows, {path});
                    status(path);
                }
                appendRows(listed.rows, undecodable, true);
            }
            return listed;
        },
        [this](Listed listed) {
            List1->addItems(listed.folders);
            // The old rows are removed only when the new ones are ready, so they can be used until
            // then.
            clearRows();
            addRows(listed.rows);
            showFoundCount();
        });
}

void frmTitelEinlesen::selectAll()
{
    Command1->setEnabled(true);
    setCursor(Qt::WaitCursor);
    ListView1->selectAll();
    ListView1->setFocus();
    const int rows = ListView1->topLevelItemCount();
    // Scrolls to the last row but one: with 10 rows that is index 8. With a single row the index
    // would be -1, hence the test.
    if (rows >= 2)
        ListView1->scrollToItem(ListView1->topLevelItem(rows - 2));
    lblCount->setText(QString::number(rows));
    Label1->setText(QStringLiteral("%1 Titel").arg(rows));
    unsetCursor();
}

void frmTitelEinlesen::selectionCount()
{
    // Counts selected rows and not cells, so the number stays right whatever the number of
    // columns.
    const auto selected = ListView1->selectionModel()->selectedRows().size();
    Command1->setEnabled(selected > 0);
    Label1->setText(QStringLiteral("%1 Titel").arg(selected));
}

void frmTitelEinlesen::AusgewaehlteTitelEinlesen()
{
    // The loop below lets events run, and one of them could start an import inside this one.
    if (importing_)
        return;
    importing_ = true;
    showRefused({}); // the window at ImportHeight
    Command1->setEnabled(false);
    Command3->setEnabled(false);
    MyButton1->setEnabled(false);
    // The previous import left the label red with the closing hint.
    setColour(Label2, kImportGreen);
    setEnabled(false);
    // Set directly and not through showHourglass, so it needs its own restore at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // The window is disabled, so the selection stays as it is during the run.
    const int rows = ListView1->topLevelItemCount();
    // One entry for each row, so the index of a file is the same in the list, in paths and in the
    // reader. With rows 1 and 3 of four selected, entries 0 and 2 stay empty.
    std::vector<QString> paths(static_cast<size_t>(rows)); // empty for rows not selected
    std::vector<bool> undecodable(static_cast<size_t>(rows));
    int selected = 0;
    for (int r = 0; r < rows; ++r) {
        const QTreeWidgetItem* row = ListView1->topLevelItem(r);
        if (row->isSelected()) {
            paths[static_cast<size_t>(r)] = rowPath(r);
            undecodable[static_cast<size_t>(r)] = rowNameUndecodable(r);
            ++selected;
        }
    }
    TitleImport run(archiveDatabase(), settings_.ArchivPfad, selected);
    if (rows > 0)
        Label3->setText(QStringLiteral("0 von %1 Songs hinzugefügt").arg(selected));
    if (selected > 0) {
        // The tags are read on threads ahead of this loop, which adds the records in the order of the list.
        std::vector<QString> toRead(paths);
        // Files with undecodable names are not read: their entries are emptied here, while paths
        // keeps them so that the loop can refuse them by name.
        for (size_t r = 0; r < toRead.size(); ++r) {
            if (undecodable[r])
                toRead[r].clear();
        }
        // Must come before the reader, which takes toRead over by move.
        run.expect(toRead);
        ImportReader reader(std::move(toRead));
        EventPacer pacer;
        // The bar counts all rows and not just the selected ones, since show() passes it the row
        // number plus one.
        ProgressBar1->setMaximum(rows);
        // The labels and the bar follow on the pacer's beat: painting them for every file would cost
        // more than the file itself.
        const auto show = [&](int r, const QString& path) {
            Label2->setText(path);
            Label3->setText(importSummary(run.counts()));
            ProgressBar1->setValue(r + 1);
            // Lets the labels be painted; the window is disabled, so mouse and keyboard start
            // nothing in it.
            letEventsRun();
        };
        // Keeps the last selected file in the label while the loop passes rows that are not
        // selected.
        QString lastPath;
        for (int r = 0; r < rows; ++r) {
            const QString& path = paths[static_cast<size_t>(r)];
            if (!path.isEmpty()) {
                lastPath = path;
                // Tested first, because the reader was given an empty entry for such a file.
                if (undecodable[static_cast<size_t>(r)]) {
                    run.refuse(path, undecodableNameReason());
                } else if (run.testPath(path)) {
                    Label6->setText(path);
                    // Takes the tags read for this same row, so the records are added in list
                    // order whichever thread finishes first.
                    run.addRead(path, reader.take(static_cast<size_t>(r)));
                }
            }
            if (pacer.due())
                show(r, lastPath);
        }
        // The summary counts what the last commit stored, not what it was given.
        run.finish();
        // Shown regardless of the pacer, so the bar reaches its end and the label gets the final
        // counts.
        show(rows - 1, lastPath);
        if (archive_)
            archive_->Data1->refresh();
    }
    // Runs even with nothing selected: the refused list is then empty and the window keeps
    // ImportHeight.
    showRefused(run.refused());

    // Clicks and keys queued during the run are delivered while the window is still disabled, so
    // they have no effect.
    letEventsRun();
    QApplication::restoreOverrideCursor();
    activateWindow();
    MyButton1->setEnabled(true);
    Command3->setEnabled(true);
    Command1->setEnabled(true);
    setColour(Label2, kImportRed);
    // Replaces the path of the last file, which the final show() left in the label.
    Label2->setText(closingHint);
    setEnabled(true);
    // Cleared last, so a close request that arrives during the steps above is still refused.
    importing_ = false;
}

void frmTitelEinlesen::closeEvent(QCloseEvent* event)
{
    // The window is disabled while it imports; it closes after the run.
    if (importing_) {
        event->ignore();
        return;
    }
    // The folder shown last becomes the import folder and is handed on by the signal below.
    ImportFolder = currentFolder_;
    if (archive_) {
        // The number of records may have grown through imports, so the caption in the archive pane
        // is brought up to date.
        archive_->Label19->setText(archiveCountCaption(archive_->Data1->recordCount()));
        archive_->Label19->repaint();
    }
    event->accept();
    emit importFolderChanged(ImportFolder);
}

} // namespace sonavi
