#pragma once
// The maker's web pages, the mail form and the help page: fixed targets of the program, handed to the
// desktop through the URL seam (never to a shell).

#include <QString>
#include <QUrl>

namespace sonavi {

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
