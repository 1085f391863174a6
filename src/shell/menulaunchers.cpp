/*
 * Serves the menu commands that need no window of their own: closing the other windows, checking
 * the archive before Auto DJ, and opening pages. The page functions build a QUrl and pass it
 * through openWebTarget to the URL seam.
 */
#include "shell/menulaunchers.h"

#include "archive/archiveview.h"
#include "core/appinfo.h"
#include "core/seams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace sonavi {

void UnloadAllForms(QWidget* mainWindow)
{
    // The list is taken before the first close, and its guarded pointers turn null when a window
    // is deleted meanwhile.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != mainWindow)
            windows.append(w);
    // A window's own closing may close others; those are skipped.
    for (const QPointer<QWidget>& w : windows)
        if (w)
            w->close();
}

std::optional<int> AutoDj_Click(const ArchiveView& data1, QWidget* parent)
{
    // An unknown record count is treated like an empty archive.
    if (data1.recordCount().value_or(0) == 0) {
        seams().dialogs->messageBox(
            parent, QMessageBox::NoIcon, programName(),
            QStringLiteral("Sie müssen erst Titel zum Musikarchiv hinzufügen bevor Sie Auto DJ starten können"),
            QMessageBox::Ok, QMessageBox::Ok);
        return std::nullopt;
    }
    return data1.absolutePosition();
}

QString homePageAddress() { return QStringLiteral("https://www.sonavi.example"); }

QString contactMailAddress() { return QStringLiteral("autor@sonavi.example"); }

QUrl faqUrl() { return QUrl(homePageAddress() + QStringLiteral("/modules.php?name=FAQ")); }

QUrl chartsUrl() { return QUrl(QStringLiteral("https://charts.example.net/aktuell")); }

QUrl mailToAuthorUrl()
{
    // The subject travels as the query part of the mailto address.
    return QUrl(QStringLiteral("mailto:") + contactMailAddress() + QStringLiteral("?subject=Sonavi"));
}

QString helpFilePath()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString beside = folder + QStringLiteral("/sonavi.html");
    if (QFileInfo::exists(beside))
        return beside;
    // The fallback is returned without a check that it exists: a program in /usr/bin gets
    // /usr/share/sonavi/sonavi.html.
    return QFileInfo(folder + QStringLiteral("/../share/sonavi/sonavi.html")).absoluteFilePath();
}

void openWebTarget(const QUrl& url)
{
    // Override cursors stack, so each set needs its restore; a return in between would leave the
    // hourglass on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    seams().urls->openUrl(url);
    QApplication::restoreOverrideCursor();
}

void openHelp() { openWebTarget(QUrl::fromLocalFile(helpFilePath())); }

} // namespace sonavi
