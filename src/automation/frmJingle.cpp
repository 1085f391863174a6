/*
 * Keeps the scheduled-play entries as text cells twice, in the list widget and in cells_, and
 * changes both through setRowCells. The constructor fills them from the file with loadRows, and
 * closeEvent turns them back into records and writes them. In between the selected row drives the
 * work: its path goes to the pre-listen stream, or the window disables itself and opens the
 * editor, which stores its result through setRowCells. A close by the user passes closeEvent
 * twice, first to start the write and again once the file is written; saving_ and saved_ tell the
 * passes apart.
 */
#include "automation/frmJingle.h"

#include "automation/frmTerminPlay.h"
#include "automation/terminplayfile.h"
#include "automation/terminplaystream.h"
#include "core/config.h"
#include "core/filewrites.h"
#include "core/appinfo.h"
#include "core/placecontrol.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/windowplace.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace sonavi {

namespace {


constexpr int kListWidth = 11175;
constexpr int kListHeight = 4575;
constexpr int kButtonTop = 4680;
constexpr int kButtonHeight = 420;

// Three fixed columns and three for each slot: a row of 18 cells is 3 + 5 * 3, with Uhr1, Mod1 and
// Tag1 at columns 3, 4 and 5.
QStringList listHeaders()
{
    QStringList headers {QString(), QStringLiteral("Sampler"), QStringLiteral("Aktiv")};
    for (int k = 1; k <= TerminPlayRecord::Slots; ++k)
        headers << QStringLiteral("Uhr%1").arg(k) << QStringLiteral("Mod%1").arg(k) << QStringLiteral("Tag%1").arg(k);
    return headers;
}

} // namespace

frmJingle::frmJingle(QWidget* mainWindow, const Config& settings, std::unique_ptr<TerminPlayStream> preListen)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , settings_(settings)
    , preListen_(preListen ? std::move(preListen) : makeAudioTerminPlayStream())
{
    setObjectName(QStringLiteral("frmJingle"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Termin-Play (Jingle)"));
    setFixedSize(twipRect(0, 0, 11205, kButtonTop + kButtonHeight + 90).size());
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#frmJingle { background: black; }"));

    ListView1 = placeControl<QTreeWidget>(this, QStringLiteral("ListView1"), 15, 0, kListWidth, kListHeight);
    ListView1->setRootIsDecorated(false);
    ListView1->setColumnCount(kTerminPlayCells);
    ListView1->setHeaderLabels(listHeaders());
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setColumnWidth(0, twipsToPixels(300));
    ListView1->setColumnWidth(1, twipsToPixels(10140));
    ListView1->setColumnWidth(2, twipsToPixels(600));
    for (int c = 3; c < kTerminPlayCells; ++c)
        ListView1->setColumnHidden(c, true);
    // The tree's mouse events arrive at its viewport, so a filter on ListView1 itself would not
    // see the release.
    ListView1->viewport()->installEventFilter(this);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { Eigenschaften_Click(); });

    Command1 = placeControl<QPushButton>(this, QStringLiteral("Command1"), 120, kButtonTop, 3600, kButtonHeight);
    Command1->setText(QStringLiteral("     Alle Termin-Play's löschen"));
    Command2 = placeControl<QPushButton>(this, QStringLiteral("Command2"), 11205 - 3720, kButtonTop, 3600,
                                         kButtonHeight);
    Command2->setText(QStringLiteral("      Speichern und beenden"));
    Command2->setToolTip(QStringLiteral("Speichert alle Einträge und schließt Termin-Play"));
    connect(Command1, &QPushButton::clicked, this, &frmJingle::cmdClearAll_Click);
    connect(Command2, &QPushButton::clicked, this, &frmJingle::cmdSaveClose_Click);

    MenJingle = new QMenu(this);
    MenJingle->setObjectName(QStringLiteral("MenJingle"));
    Play = MenJingle->addAction(QStringLiteral("Play"));
    Play->setObjectName(QStringLiteral("Play"));
    Stopp = MenJingle->addAction(QStringLiteral("Stop"));
    Stopp->setObjectName(QStringLiteral("Stopp"));
    MenJingle->addSeparator();
    Eigenschaften = MenJingle->addAction(QStringLiteral("Eigenschaften"));
    Eigenschaften->setObjectName(QStringLiteral("Eigenschaften"));
    connect(Play, &QAction::triggered, this, &frmJingle::Play_Click);
    connect(Stopp, &QAction::triggered, this, &frmJingle::Stopp_Click);
    connect(Eigenschaften, &QAction::triggered, this, &frmJingle::Eigenschaften_Click);

    if (mainWindow) {
        const QRect main = mainWindow->frameGeometry();
        moveFrame(*this, QPoint(main.x() + twipsToPixels(1000), main.y() + twipsToPixels(100)));
    }
    loadRows();
}

frmJingle::~frmJingle() = default;

// Defined here because QPointer's conversion to a plain pointer needs the complete frmTerminPlay,
// which the header only declares.
frmTerminPlay* frmJingle::editor() const { return editor_; }

void frmJingle::loadRows()
{
    const auto records = readTerminPlayFile(settings_.DataFolder);
    if (!records)
        seams().dialogs->messageBox(this, QMessageBox::Warning, programName(),
                                    QStringLiteral("Die Termin-Play-Datei kann nicht gelesen werden."),
                                    QMessageBox::Ok, QMessageBox::Ok);
    // A file that cannot be read still gives every row, empty, so row indexes stay valid for the
    // editor and the close. Rows count from 0 and entry numbers from 1: row 0 is entry 1, row 19
    // is entry 20.
    for (int i = 0; i < kTerminPlayEntries; ++i) {
        const QStringList cells = records ? terminPlayCells(records->at(i), i + 1) : emptyTerminPlayCells(i + 1);
        ListView1->addTopLevelItem(new QTreeWidgetItem(cells));
        // Cut or padded to exactly kTerminPlayCells, because setRowCells assigns to cells_[row][c]
        // by index and would run past the end of a shorter list.
        QStringList kept = cells.mid(0, kTerminPlayCells);
        while (kept.size() < kTerminPlayCells)
            kept << QString();
        cells_.append(kept);
    }
}

// An index outside the rows, such as the -1 of selectedRow, gives an empty list, whose value()
// then yields empty strings.
QStringList frmJingle::rowCells(int row) const
{
    return row >= 0 && row < cells_.size() ? cells_.at(row) : QStringList();
}

// The test for the item guards cells_ too, since loadRows adds to both in step. A list shorter
// than a row leaves the remaining cells as they were.
void frmJingle::setRowCells(int row, const QStringList& cells)
{
    QTreeWidgetItem* item = ListView1->topLevelItem(row);
    if (!item)
        return;
    for (int c = 0; c < kTerminPlayCells && c < cells.size(); ++c) {
        item->setText(c, cells.at(c));
        cells_[row][c] = cells.at(c);
    }
}

int frmJingle::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    return selected.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(selected.first());
}

void frmJingle::selectRow(int row)
{
    if (QTreeWidgetItem* item = ListView1->topLevelItem(row)) {
        ListView1->setCurrentItem(item);
        item->setSelected(true);
    }
}

void frmJingle::cmdClearAll_Click()
{
    for (int i = 0; i < kTerminPlayEntries; ++i)
        setRowCells(i, emptyTerminPlayCells(i + 1));
    selectRow(0);
    ListView1->setFocus();
}

void frmJingle::cmdSaveClose_Click()
{
    // close() runs closeEvent before it returns, so the flag marks just this close as the user's.
    // It is reset because the window lives on when the close is refused during the write.
    closeByUser_ = true;
    close();
    closeByUser_ = false;
}

void frmJingle::ListView1_MouseUp(Qt::MouseButtons released, const QPoint& globalPos)
{
    const int row = selectedRow();
    Play->setEnabled(row >= 0 && !rowCells(row).value(1).isEmpty());
    Stopp->setEnabled(preListen_->playing());
    if (released & Qt::RightButton)
        MenJingle->popup(globalPos);
}

void frmJingle::Play_Click()
{
    preListen_->free();
    const int row = selectedRow();
    if (row < 0) {
        showCannotPlay(this);
        return;
    }
    preListen_->start(rowCells(row).value(1), [this](bool played) {
        if (!played)
            showCannotPlay(this);
    });
}

void frmJingle::Stopp_Click() { preListen_->free(); }

void frmJingle::Eigenschaften_Click()
{
    if (editor_ && editor_->isVisible())
        return;
    // The editor plays on this same stream. It has no parent widget, so disabling this window
    // leaves it usable, and its closeEvent enables this window again.
    preListen_->free();
    setEnabled(false);
    editor_ = new frmTerminPlay(this, settings_);
    editor_->show();
}

bool frmJingle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        ListView1_MouseUp(mouse->button(), mouse->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void frmJingle::closeEvent(QCloseEvent* event)
{
    // spontaneous() is true for a close from the window system, such as the title bar's button; a
    // close() from code counts as the user's only under closeByUser_.
    const bool byUser = closeByUser_ || event->spontaneous();
    // During saving_ a further close must not start a second write; once saved_ is set, the
    // close() made by the callback below is accepted here.
    if (saved_ || saving_) {
        // The rows are on their way already; the user's close waits for their answer.
        if (byUser && !saved_)
            event->ignore();
        else
            event->accept();
        return;
    }
    // An open editor is cancelled: the rows stay as they are.
    if (editor_ && editor_->isVisible())
        editor_->cancel();
    preListen_->free();
    QList<TerminPlayRecord> records;
    for (int i = 0; i < kTerminPlayEntries; ++i)
        records.append(terminPlayRecordFromCells(rowCells(i), i + 1));
    writeTerminPlayFile(settings_.DataFolder, records);
    // The program's end waits for the file itself and names a failure.
    if (!byUser) {
        event->accept();
        return;
    }
    // The file is written beside the window; the window closes once it is, and stays for another try when not.
    event->ignore();
    saving_ = true;
    // Comes after the editor's cancel, whose closeEvent enables this window again.
    setEnabled(false);
    whenWritten(*this, {terminPlayPath(settings_.DataFolder)}, [this](const QList<FailedWrite>& failed) {
        // Cleared on both outcomes, so after a failure the next close runs the whole write again
        // with the rows still in place.
        saving_ = false;
        setEnabled(true);
        if (failed.isEmpty()) {
            saved_ = true;
            close();
            return;
        }
        seams().dialogs->messageBox(this, QMessageBox::Warning, programName(),
                                    QStringLiteral("Die Termin-Play-Einträge konnten nicht gespeichert werden."),
                                    QMessageBox::Ok, QMessageBox::Ok);
    });
}

} // namespace sonavi
