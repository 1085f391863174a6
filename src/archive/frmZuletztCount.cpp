/*
 * Empties one column for the records of the archive view's current query, then puts the view back
 * on its record. showWindow builds and shows the window, and the constructor has already started
 * the timer whose first tick does all the work in Timer1_Timer. That work blocks the window's
 * thread, so the delay gives the event loop time to paint the window first.
 */
#include "archive/frmZuletztCount.h"

#include "archive/archivedatabase.h"
#include "archive/archiveview.h"
#include "core/appinfo.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/windowplace.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>

namespace sonavi {

frmZuletztCount::frmZuletztCount(ArchiveView& data1, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , data1_(data1)
    , mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmZuletztCount"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Einträge in Spalte \"Zuletzt Gespielt\" werden gelöscht . . "));
    setFixedSize(twipRect(0, 0, 5175, 630).size());
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar knows just two states, 0 and 100, because the clearing is a single call that reports
    // no progress.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setGeometry(twipRect(120, 120, 4935, 375));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &frmZuletztCount::Timer1_Timer);
    moveFrameTopRight(*this);
    // The tick needs the event loop, so it cannot come before showWindow has called show().
    Timer1->start();
}

// The window deletes itself on closing, so the returned pointer must not be used after that.
frmZuletztCount* frmZuletztCount::showWindow(ArchiveView& data1, QWidget* mainWindow)
{
    auto* window = new frmZuletztCount(data1, mainWindow);
    window->show();
    return window;
}

void frmZuletztCount::Timer1_Timer()
{
    // A QTimer repeats by default; without the stop, the message box's event loop below could
    // start a second clearing.
    Timer1->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    // One statement over the query the grid shows, so a filtered archive loses only the shown entries.
    ArchiveDatabase& database = data1_.database();
    // With the database closed clearField is skipped and cleared stays false, which leads to the
    // message below.
    const bool cleared = database.isOpen() && database.clearField(data1_.recordSource(), Field::Extra2);
    ProgressBar1->setValue(100);
    // Read before refresh and set again after it, so the view returns to the same record; 0 stands
    // for none and is not restored.
    const qint64 current = data1_.bookmark();
    data1_.refresh();
    if (current)
        data1_.setBookmark(current);
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    // Pairs with setOverrideCursor above; a return added in between would leave the wait cursor on
    // and the main window locked.
    QApplication::restoreOverrideCursor();
    if (!cleared) {
        seams().dialogs->messageBox(mainWindow_, QMessageBox::Warning, programName(),
                                    QStringLiteral("Die Einträge in \"Zuletzt Gespielt\" konnten nicht gelöscht "
                                                   "werden:\n%1")
                                        .arg(database.isOpen() ? database.lastError()
                                                               : QStringLiteral("Das Musikarchiv ist nicht geöffnet.")),
                                    QMessageBox::Ok, QMessageBox::Ok);
    }
    close();
}

} // namespace sonavi
