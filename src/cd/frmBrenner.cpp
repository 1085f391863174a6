/*
 * Runs the burner dialog: it follows the chosen writer, keeps a running total of the listed files
 * and drives a burn through the control. A drive choice or a tray move refills the speeds and
 * checks the disc, which sets discBytes_ and the start button. File sizes arrive later than the
 * rows, through looks that end in countRows. A burn goes from cmdBurn_Click through FileAdd and
 * FilesGet to Burn, and the control's signals then update the status, the progress and the
 * buttons.
 */
#include "cd/frmBrenner.h"

#include "cd/burnercontrol.h"
#include "cd/burnfigures.h"
#include "core/appinfo.h"
#include "core/placecontrol.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/waitcursor.h"

#include <QHideEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace sonavi {

namespace {
QLabel* brennerLabel(QWidget* parent, const QString& text, double left, double top, double width)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    placeTwips(label, left, top, width, 255);
    return label;
}

QPushButton* brennerButton(QWidget* parent, const QString& name, const QString& text, double left, double top,
                           double width)
{
    auto* button = placeControl<QPushButton>(parent, name, left, top, width, 420);
    button->setText(text);
    return button;
}
} // namespace

// cDiscwright1 is declared before control_ and so initialised first, while control still holds the
// pointer. With the members in the other order get() would run after the move and give null.
frmBrenner::frmBrenner(std::unique_ptr<BurnerControl> control, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      cDiscwright1(control.get()), control_(std::move(control))
{
    setObjectName(QStringLiteral("frmBrenner"));
    setWindowTitle(QStringLiteral("Sonavi CD-Brenner"));
    setFixedSize(twipRect(0, 0, 8535, 8040).size());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(106, 130, 219));
    setPalette(colours);
    cDiscwright1->setObjectName(QStringLiteral("cDiscwright1"));

    auto* drives = placeControl<QGroupBox>(this, QStringLiteral("Frame1"), 120, 120, 8295, 2280);
    drives->setTitle(QStringLiteral(" Eigenschaften Brenner"));
    brennerLabel(drives, QStringLiteral("Laufwerk:"), 240, 360, 3000);
    cboDrv = placeControl<QComboBox>(drives, QStringLiteral("cboDrv"), 240, 620, 5160, 330);
    brennerLabel(drives, QStringLiteral("Brenngeschwindigkeit:"), 240, 1080, 3000);
    cboSpeed = placeControl<QComboBox>(drives, QStringLiteral("cboSpeed"), 240, 1340, 5160, 330);
    cmdOpenCD = brennerButton(drives, QStringLiteral("cmdOpenCD"), QStringLiteral("CD-Fach öffnen"), 5640, 580, 2415);
    cmdClose = brennerButton(drives, QStringLiteral("cmdClose"), QStringLiteral("CD-Fach schliessen"), 5640, 1300,
                             2415);
    brennerLabel(drives, QStringLiteral("Beschreibbar:"), 240, 1860, 1500);
    lblDisc = placeControl<QLabel>(drives, QStringLiteral("lblDisc"), 1800, 1860, 2400, 255);
    lblDisc->setText(QStringLiteral("0"));
    brennerLabel(drives, QStringLiteral("MB"), 4260, 1860, 600);

    auto* list = placeControl<QGroupBox>(this, QStringLiteral("Frame2"), 120, 2520, 8295, 3960);
    list->setTitle(QStringLiteral(" Dateien welche auf CD gebrannt werden sollen"));
    lstFiles = placeControl<QTreeView>(list, QStringLiteral("lstFiles"), 240, 360, 7815, 3000);
    lstFiles->setModel(&files);
    lstFiles->setRootIsDecorated(false);
    // One line a row: the view need not measure each of thousands of rows.
    lstFiles->setUniformRowHeights(true);
    lstFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstFiles->setColumnWidth(BurnFileList::ColImage, twipsToPixels(500));
    lstFiles->setColumnWidth(BurnFileList::ColName, twipsToPixels(5400));
    brennerLabel(list, QStringLiteral("Dateigrösse:"), 240, 3540, 1300);
    lblSize = placeControl<QLabel>(list, QStringLiteral("lblSize"), 1560, 3540, 1200, 255);
    brennerLabel(list, QStringLiteral("MB"), 2800, 3540, 600);
    brennerLabel(list, QStringLiteral("Anzahl Dateien:"), 4200, 3540, 1700);
    lblAnzahl = placeControl<QLabel>(list, QStringLiteral("lblAnzahl"), 5940, 3540, 1200, 255);

    auto* run = placeControl<QGroupBox>(this, QStringLiteral("Frame3"), 120, 6600, 8295, 1020);
    run->setTitle(QStringLiteral(" Brennvorgang"));
    prg = placeControl<QProgressBar>(run, QStringLiteral("prg"), 240, 420, 4560, 360);
    prg->setRange(0, 100);
    prg->setValue(0);
    cmdBurn = brennerButton(run, QStringLiteral("cmdBurn"), QStringLiteral("Starten"), 5040, 390, 1440);
    cmdBurn->setToolTip(QStringLiteral("Brennvorgang starten"));
    cmdCancel = brennerButton(run, QStringLiteral("cmdCancel"), QStringLiteral("Abbrechen"), 6600, 390, 1440);
    cmdCancel->setToolTip(QStringLiteral("Brennvorgang abbrechen"));
    // Without a ready disc there is nothing to start or cancel.
    cmdBurn->setEnabled(false);
    cmdCancel->setEnabled(false);

    sbar = placeControl<QStatusBar>(this, QStringLiteral("sbar"), 0, 7710, 8535, 330);
    sbar->setSizeGripEnabled(false);
    sbar->setAutoFillBackground(true);
    sbar->setPalette(QApplication::palette());

    // activated fires on the user's choice only, not on setCurrentIndex; FillDriveList therefore
    // calls chooseDrive itself.
    connect(cboDrv, &QComboBox::activated, this, &frmBrenner::chooseDrive);
    connect(cmdOpenCD, &QPushButton::clicked, this, &frmBrenner::cmdOpenTray_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmBrenner::cmdCloseTray_Click);
    connect(cmdBurn, &QPushButton::clicked, this, &frmBrenner::cmdBurn_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBrenner::cmdCancel_Click);
    // Rows added count once each: a list of thousands is not summed again for every row.
    connect(&files, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // Gives each new row a 0 at the same index, so rowBytes_ stays parallel to the rows and
        // the total is unchanged until a look answers.
        rowBytes_.insert(first, last - first + 1, 0);
        showFileTotals();
        // If row 5 starts a look and rows 6 to 9 arrive before its answer, 6 is kept in
        // unlookedFrom_ and one further look covers 6 to 9.
        if (!lookingAtNewRows_)
            lookAtNewRows(first);
        else if (unlookedFrom_ < 0)
            unlookedFrom_ = first;
    });
    // Connected before Init below, so that whatever the control reports while it starts already
    // reaches the window.
    connect(cDiscwright1, &BurnerControl::StartBurning, this, &frmBrenner::Burner_StartBurning);
    connect(cDiscwright1, &BurnerControl::BurnProgress, this, &frmBrenner::Burner_BurnProgress);
    connect(cDiscwright1, &BurnerControl::ClosingSession, this, &frmBrenner::Burner_ClosingSession);
    connect(cDiscwright1, &BurnerControl::Finished, this, &frmBrenner::Burner_Finished);
    connect(cDiscwright1, &BurnerControl::Error, this, &frmBrenner::Burner_Error);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    cDiscwright1->Init();
    FillDriveList();
    UpdateFileTotals();
}

// Defined here because deleting control_ needs the complete BurnerControl, which the header only
// declares.
frmBrenner::~frmBrenner() = default;

// adding_ covers the stretch of cmdBurn_Click before Burn is called, when the control need not be
// busy yet.
bool frmBrenner::burning() const { return adding_ || cDiscwright1->isBusy(); }

bool frmBrenner::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        UpdateFileTotals();
    return QDialog::event(event);
}

void frmBrenner::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Hidden by the system (a minimised main window) is not closed.
    if (event->spontaneous())
        return;
    // The burn runs inside the control; it ends at its next chunk, and the window goes only after that.
    if (burning())
        cancelBurn();
    // Reached by every hide that does not come from the window system, and only after a running
    // burn has been told to stop.
    emit closed();
}

// The combo box index points into drives_, and the entry is cut at its first ": ", so "X: A B C"
// gives "X". Without a writer the result is an empty string.
QString frmBrenner::drive() const
{
    const int index = cboDrv->currentIndex();
    return index >= 0 && index < drives_.size() ? burnDriveOf(drives_[index]) : QString();
}

int frmBrenner::speed() const
{
    const int index = cboSpeed->currentIndex();
    return index >= 0 && index < speeds_.size() ? speeds_[index] : kBurnMaxSpeed;
}

void frmBrenner::setStatus(const QString& text) { sbar->showMessage(text); }

void frmBrenner::setTrayButtons(bool enabled)
{
    cmdOpenCD->setEnabled(enabled);
    cmdClose->setEnabled(enabled);
}

void frmBrenner::FillDriveList()
{
    drives_ = cDiscwright1->GetCds();
    cboDrv->clear();
    cboDrv->addItems(drives_);
    // Without a writer no disc is checked, and the start and cancel buttons stay disabled as the
    // constructor left them.
    if (!drives_.isEmpty()) {
        cboDrv->setCurrentIndex(0);
        chooseDrive();
    }
}

void frmBrenner::chooseDrive()
{
    FillSpeedList();
    CheckDiscReady();
}

void frmBrenner::FillSpeedList()
{
    speeds_ = cDiscwright1->GetSpeeds(drive());
    cboSpeed->clear();
    for (const int s : std::as_const(speeds_))
        cboSpeed->addItem(burnSpeedText(s));
    // Added after the loop, which would otherwise list it as "65535 KB/s (372x)". It keeps speeds_
    // and the combo box at equal indexes.
    speeds_ << kBurnMaxSpeed;
    cboSpeed->addItem(QStringLiteral("Max."));
    // The last entry is "Max.", so each refill goes back to the fastest speed.
    cboSpeed->setCurrentIndex(cboSpeed->count() - 1);
}

void frmBrenner::CheckDiscReady()
{
    WaitCursor hourglass;
    const QString id = drive();
    const bool ready = cDiscwright1->IsDriveReady(id);
    const qint32 used = cDiscwright1->DiskSize(id);
    // Only a ready drive whose disc has nothing on it counts as having room; a negative capacity
    // becomes 0. The exact bytes are kept for the check in cmdBurn_Click: 737280000 bytes show as
    // 695 under a locale with a decimal comma.
    discBytes_ = ready && used == 0 ? std::max(0, cDiscwright1->DiskCapacity(id)) : 0;
    const DiscRoom room = ready && used == 0 ? discRoom(discBytes_) : DiscRoom {0, "0"};
    lblDisc->setText(room.text);
    setStatus(ready && used == 0 ? QStringLiteral("Bereit")
                                 : QStringLiteral("CD-Brenner nicht bereit, oder keine beschreibbare CD im Laufwerk"));
    cmdBurn->setEnabled(ready && used == 0);
    cmdCancel->setEnabled(ready && used == 0);
}

void frmBrenner::UpdateFileTotals()
{
    showFileTotals();
    // The figures known so far are shown at once. The look starts at row 0, so its answer renews
    // each row that was listed when it began.
    totalsLook_.look(files.paths(), [this](QList<PathLook> looks) { countRows(0, looks); });
}

void frmBrenner::lookAtNewRows(int first)
{
    lookingAtNewRows_ = true;
    lookBeside(*this, files.paths(first, files.rowCount() - 1), [this, first](QList<PathLook> looks) {
        countRows(first, looks);
        lookingAtNewRows_ = false;
        // The mark is reset before the next look starts, so rows that arrive during that look are
        // noted afresh.
        if (unlookedFrom_ >= 0)
            lookAtNewRows(std::exchange(unlookedFrom_, -1));
    });
}

void frmBrenner::countRows(int first, const QList<PathLook>& looks)
{
    for (int i = 0; i < looks.size() && first + i < rowBytes_.size(); ++i) {
        const qint64 bytes = looks[i].isFile() ? looks[i].size : 0;
        // Only the difference goes into the total, so looking at a row again does not count it
        // twice. A row that held 100 bytes and now has 250 adds 150; if its file is gone it takes
        // 100 off.
        filesBytes_ += bytes - rowBytes_[first + i];
        rowBytes_[first + i] = bytes;
    }
    showFileTotals();
}

void frmBrenner::showFileTotals()
{
    // Halves go to the even number: 1.5 MiB shows as 2, and so does 2.5 MiB.
    filesMiB_ = burnWholeMiB(filesBytes_);
    lblSize->setText(QString::number(filesMiB_));
    lblAnzahl->setText(QString::number(files.rowCount()));
}

// Checks that there is data and that it fits, then hands the files over and starts the burn. For
// the fit each file counts in whole sectors: 1000 files of one byte need 2048000 bytes. Both
// refusals return before the start button is disabled, so the user can try again.
void frmBrenner::cmdBurn_Click()
{
    // Less than half a MiB shows as 0, but it is data.
    if (filesBytes_ == 0) {
        seams().dialogs->messageBox(this, QMessageBox::NoIcon, programName(),
                                    QStringLiteral("Es sind keine MP3-Daten vorhanden, oder diese wurden verschoben"),
                                    QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // In bytes: the figures shown are rounded. What the image adds of its own the control checks before it writes.
    if (discBytes_ < burnFilesBytes(rowBytes_)) {
        seams().dialogs->messageBox(this, QMessageBox::NoIcon, programName(),
                                    QStringLiteral("Die zu brennenden Dateien sind für diese CD zu gross"),
                                    QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // One burn at a time: a tray action or a drive choice allows the next.
    cmdBurn->setEnabled(false);
    WaitCursor hourglass;
    // The control looks at each file beside the window, which answers meanwhile: a cancel or a close from here on
    // starts no burn.
    adding_ = true;
    setStatus(QStringLiteral("Dateien werden eingelesen, bitte warten..."));
    // Lets the status text appear and takes waiting clicks before the first file is added.
    QCoreApplication::processEvents();
    for (const QString& path : files.paths()) {
        // A refused file is reported and left out; the loop goes on with the others.
        if (!cDiscwright1->FileAdd(path))
            seams().dialogs->messageBox(this, QMessageBox::Warning, QStringLiteral("Error"),
                                        QStringLiteral("Diese Datei konnte nicht hinzugefügt werden: ") + path,
                                        QMessageBox::Ok, QMessageBox::Ok);
    }
    // Takes the clicks still waiting while adding_ is set. Were adding_ cleared first, a cancel
    // among them would not set addingCancelled_, and the burn would start after it.
    QCoreApplication::processEvents();
    adding_ = false;
    // Reading the flag also clears it, so this cancel does not stop the next burn.
    if (std::exchange(addingCancelled_, false))
        return;
    cDiscwright1->FilesGet();
    cDiscwright1->setVolumeID(QStringLiteral("Sonavi_CD-Brenner"));
    cDiscwright1->setSystemID(QStringLiteral("CDFS"));
    cDiscwright1->setPublisherID(QStringLiteral("3"));
    cDiscwright1->setAppID(QStringLiteral("4"));
    cDiscwright1->setEjectAfterWrite(true);
    cDiscwright1->Burn(drive(), speed());
}

// Before Burn is called there is no burn for the control to stop, so the flag makes cmdBurn_Click
// return early. Cancel is called in both cases.
void frmBrenner::cancelBurn()
{
    if (adding_)
        addingCancelled_ = true;
    cDiscwright1->Cancel();
}

void frmBrenner::cmdCancel_Click()
{
    cancelBurn();
    // Set after the cancel, so it replaces any status the control's signals set during that call.
    setStatus(QStringLiteral("Brennvorgang wurde abgebrochen!"));
}

void frmBrenner::moveTray(const QString& status, bool open)
{
    WaitCursor hourglass;
    setStatus(status);
    if (open)
        cDiscwright1->OpenDrive(drive());
    else
        cDiscwright1->CloseDrive(drive());
    // The tray move may have changed the disc, so speeds and readiness are asked again.
    // CheckDiscReady replaces the waiting text with the result and enables the start button again
    // if the disc is blank.
    FillSpeedList();
    CheckDiscReady();
}

void frmBrenner::cmdOpenTray_Click() { moveTray(QStringLiteral("CD-Fach wird geöffnet, bitte warten..."), true); }

void frmBrenner::cmdCloseTray_Click()
{
    moveTray(QStringLiteral("CD-Fach wird geschlossen, bitte warten..."), false);
}

void frmBrenner::Burner_StartBurning()
{
    // The tray stays locked until Finished, or until an error arrives when no burn is running any
    // more.
    setTrayButtons(false);
    cmdBurn->setEnabled(false);
    setStatus(QStringLiteral("Brennvorgang gestartet, bitte warten..."));
}

void frmBrenner::Burner_BurnProgress(int nPercent) { prg->setValue(nPercent); }

void frmBrenner::Burner_ClosingSession() { setStatus(QStringLiteral("Brennen abschliessen, bitte warten...")); }

void frmBrenner::Burner_Finished()
{
    setTrayButtons(true);
    // The start button stays off after a burn until CheckDiscReady finds a blank disc.
    cmdBurn->setEnabled(false);
    cmdCancel->setEnabled(false);
    setStatus(QStringLiteral("Brennen beendet"));
}

void frmBrenner::Burner_Error(qint32 ErrNum, const QString& ErrDescription)
{
    Q_UNUSED(ErrNum)
    setStatus(ErrDescription);
    // A burn that failed ends without Finished: the tray must not stay locked.
    if (!burning())
        setTrayButtons(true);
}

} // namespace sonavi
