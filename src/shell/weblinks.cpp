/*
 * Supplies the program's fixed web, mail and help targets and opens them. Everything that is
 * opened passes through openWebTarget, which alone talks to the URL seam.
 */
#include "shell/weblinks.h"

#include "core/seams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

namespace sonavi {

QString homePageAddress() { return QStringLiteral("https://www.sonavi.example"); }

QString contactMailAddress() { return QStringLiteral("autor@sonavi.example"); }

// Built on the home page address, so a change there moves this page too.
QUrl faqUrl() { return QUrl(homePageAddress() + QStringLiteral("/modules.php?name=FAQ")); }

QUrl chartsUrl() { return QUrl(QStringLiteral("https://charts.example.net/aktuell")); }

QUrl mailToAuthorUrl()
{
    return QUrl(QStringLiteral("mailto:") + contactMailAddress() + QStringLiteral("?subject=Sonavi"));
}

QString helpFilePath()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString beside = folder + QStringLiteral("/sonavi.html");
    // A page beside the program wins over the one in the share folder.
    if (QFileInfo::exists(beside))
        return beside;
    return QFileInfo(folder + QStringLiteral("/../share/sonavi/sonavi.html")).absoluteFilePath();
}

void openWebTarget(const QUrl& url)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    seams().urls->openUrl(url);
    // Takes back exactly the cursor set above, leaving an outer override in place.
    QApplication::restoreOverrideCursor();
}

// fromLocalFile adds the file scheme and keeps characters such as # part of the path.
void openHelp() { openWebTarget(QUrl::fromLocalFile(helpFilePath())); }

} // namespace sonavi
