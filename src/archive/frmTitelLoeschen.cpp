/*
 * Asks before one archive title is deleted, then removes its record and, if ticked, its file.
 * showFor is the way in: it turns down a view without a current record, gets the window from its
 * opener's OpenWindow, has fill copy the record's number and path, and shows it. Both buttons end
 * in close(), Löschen after working on these copies rather than on the record current at the
 * click. Message boxes and the removal of the file go through seams().
 */
#include "archive/frmTitelLoeschen.h"

#include "archive/archivedatabases.h"
#include "archive/archiveview.h"
#include "core/appinfo.h"
#include "core/placecontrol.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/utilities.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace sonavi {

namespace {

// Coordinates are in twips (1440 to the inch), like the window's own 6330 x 1935. The colour is
// style sheet text such as "rgb(255,0,0)"; the transparent background lets the window's black show
// through.
QLabel* deleteWindowLabel(QWidget* window, const char* name, const QString& text, double left, double top,
                          double width, double height, const char* colour)
{
    auto* label = placeControl<QLabel>(window, QString::fromLatin1(name), left, top, width, height);
    label->setText(text);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
    return label;
}

} // namespace

// The title bar carries no close button, so the way out is through the two push buttons. data1 is
// held by reference and label19 as a plain pointer: both must outlive the window.
frmTitelLoeschen::frmTitelLoeschen(ArchiveView& data1, QLabel* label19, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , data1_(data1)
    , label19_(label19)
    , mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmTitelLoeschen"));
    // Closing destroys the window, so the next opening builds a new one with Check1 unticked.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Titel aus Musikarchiv löschen"));
    setFixedSize(twipRect(0, 0, 6330, 1935).size());
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);

    lblTitel = deleteWindowLabel(this, "lblTitel", QString(), 240, 120, 5895, 495, "rgb(255,0,0)");
    lblTitel->setWordWrap(true);
    Label1 = deleteWindowLabel(this, "Label1", QStringLiteral("Diesen Titel aus dem Musikarchiv löschen?"), 240, 600,
                               5895, 255, "rgb(0,255,255)");
    // Stays hidden and only mirrors path_; the deletion reads path_, not this label.
    lblPfad = deleteWindowLabel(this, "lblPfad", QString(), 240, 720, 6015, 255, "rgb(0,255,255)");
    lblPfad->hide();
    Check1 = placeControl<QCheckBox>(this, QStringLiteral("Check1"), 240, 960, 3975, 255);
    Check1->setText(QStringLiteral("Titel auch von der Festplatte löschen"));
    Check1->setToolTip(QStringLiteral("Die zum Titel gehörige Mp3-Datei auf Ihrem PC wird unwiderruflich gelöscht"));
    // Coloured by the palette: a style sheet would draw the box black on the black window.
    QPalette cyan = Check1->palette();
    cyan.setColor(QPalette::WindowText, QColor(0, 255, 255));
    Check1->setPalette(cyan);
    Command1 = placeControl<QPushButton>(this, QStringLiteral("Command1"), 240, 1440, 1695, 375);
    Command1->setText(QStringLiteral("      Abbrechen"));
    Command1->setToolTip(QStringLiteral("Abbrechen"));
    Command2 = placeControl<QPushButton>(this, QStringLiteral("Command2"), 4440, 1440, 1695, 375);
    Command2->setText(QStringLiteral("      Löschen"));
    Command2->setToolTip(QStringLiteral("Löschen"));
    connect(Command1, &QPushButton::clicked, this, &frmTitelLoeschen::Abbrechen);
    connect(Command2, &QPushButton::clicked, this, &frmTitelLoeschen::ArchivTitelLoeschen);
    // Must follow setFixedSize, as the centring uses the window's own width and height.
    centreOverMainWindow();
}

frmTitelLoeschen* frmTitelLoeschen::showFor(OpenWindow<frmTitelLoeschen>& one, ArchiveView& data1, QLabel* label19,
                                            QWidget* mainWindow)
{
    // Tested before ensure, so that no empty window is built; a window already open keeps its
    // title.
    if (!data1.hasCurrent())
        return nullptr;
    // Filled before it is shown, for a new window and an open one alike, so it appears with the
    // right title.
    one.ensure([&] { return new frmTitelLoeschen(data1, label19, mainWindow); })->fill();
    return one.show();
}

void frmTitelLoeschen::fill()
{
    const ArchiveRecord record = data1_.current();
    nr_ = record.nr;
    path_ = record.value(Field::Pfad);
    lblTitel->setText(record.value(Field::Interpret) + QStringLiteral(" - ") + record.value(Field::Titel));
    lblPfad->setText(path_);
}

// Puts the window's middle on the middle of the main window's frame: with a main window at left
// 100, 800 wide, and this one 420 wide, x is 100 + 400 - 210 = 290. Without a main window the
// position is left alone.
void frmTitelLoeschen::centreOverMainWindow()
{
    if (!mainWindow_)
        return;
    const QRect main = mainWindow_->frameGeometry();
    move(main.left() + main.width() / 2 - width() / 2, main.top() + main.height() / 2 - height() / 2);
}

void frmTitelLoeschen::Abbrechen() { close(); }

// A nr_ of 0 means no record was taken; deleteRecord is then not called and the case is reported
// like a failed deletion.
void frmTitelLoeschen::ArchivTitelLoeschen()
{
    // The record first, the file only once the record is gone: a file that cannot go leaves the record
    // deleted all the same, and a record that cannot go (the archive locked) keeps its file.
    const bool recordDeleted = nr_ != 0 && data1_.deleteRecord(nr_);
    // Done after a failed deletion too, so the label shows the view's present count. repaint draws
    // it at once, before a message box can hold this method up.
    if (label19_) {
        label19_->setText(archiveCountCaption(data1_.recordCount()));
        label19_->repaint();
    }
    const QString& path = path_;
    if (!recordDeleted) {
        // The second sentence appears only with Check1 ticked, to tell the user that the file was
        // kept as well; otherwise %1 becomes empty.
        seams().dialogs->messageBox(this, QMessageBox::Warning, programName(),
                                    QStringLiteral("Der Titel konnte nicht aus dem Musikarchiv gelöscht werden, das "
                                                   "Musikarchiv wird von einem anderen Programm benutzt oder ist "
                                                   "schreibgeschützt.%1")
                                        .arg(Check1->isChecked()
                                                 ? QStringLiteral("\nDie Datei wurde nicht von der Festplatte gelöscht.")
                                                 : QString()),
                                    QMessageBox::Ok, QMessageBox::Ok);
    } else if (Check1->isChecked() && !path.isEmpty()) {
        QString reason;
        // Looked up first so that the message can tell a missing file from one that could not be
        // removed; for a missing file remove is not called.
        const bool missing = !DateiExistiert(path);
        if (missing || !seams().files->remove(path, &reason)) {
            const QString text = missing ? QStringLiteral("Titel konnte nicht von der Festplatte gelöscht werden, die "
                                                          "Datei ist nicht vorhanden:\n%1")
                                                 .arg(path)
                                         : QStringLiteral("Titel konnte nicht von der Festplatte gelöscht werden, "
                                                          "Zugriff verweigert:\n%1")
                                                 .arg(path);
            seams().dialogs->messageBox(this, QMessageBox::Information, programName(), text, QMessageBox::Ok,
                                        QMessageBox::Ok);
        }
    }
    // Reached on every outcome, after any message box, which has this window as its parent. To try
    // again the user has to open the window anew.
    close();
}

} // namespace sonavi
