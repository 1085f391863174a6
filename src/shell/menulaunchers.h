#pragma once
// What the main window's menus open and close: the web pages, the mail form and the help page, all
// handed to the desktop through the URL seam (never to a shell), and the closing of every window.

#include <QString>
#include <QUrl>
#include <optional>

class QWidget;

namespace sonavi {

class ArchiveView;

// "&Auto DJ": the absolute position of the archive's current record, which the Auto DJ window returns to
// when it closes; with no titles in the archive query the message and none.
std::optional<int> AutoDj_Click(const ArchiveView& data1, QWidget* parent);

// Closes every other window of the program, hidden ones included, in the order they were made; the main
// window itself is left to its own closing.
void UnloadAllForms(QWidget* mainWindow);

// The maker's addresses and the charts page, fixed texts of the program.
QString homePageAddress();
QString contactMailAddress();
QUrl faqUrl();
QUrl chartsUrl();
// A new mail to the maker with the subject "Sonavi".
QUrl mailToAuthorUrl();
// The help page the program ships: "sonavi.html" in the program folder, else in share/sonavi beside it.
QString helpFilePath();

// Hands url to the desktop under the hourglass; a failure (no browser, no mail program) is not reported.
void openWebTarget(const QUrl& url);
// Opens the help page at its start; a missing page is not reported.
void openHelp();

} // namespace sonavi
