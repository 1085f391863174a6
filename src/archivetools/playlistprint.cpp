#include "archivetools/playlistprint.h"

#include "core/appinfo.h"
#include "core/printtarget.h"
#include "core/seams.h"
#include "core/waitcursor.h"

#include <QPainter>
#include <QPrinter>

namespace sonavi {

namespace {

constexpr int PlaylistTwipsPerInch = 1440;
constexpr int PlaylistHeadingsY = 500;
constexpr int PlaylistFirstRowY = 900;
constexpr int PlaylistRowHeight = 250;
constexpr int PlaylistRowsPerPage = 60;
constexpr int PlaylistColumnX[3] = {600, 5100, 10100};

void playlistHeadings(PrintText& page)
{
    page.font(8, true);
    page.text(PlaylistColumnX[0], PlaylistHeadingsY, QStringLiteral("Interpret"));
    page.text(PlaylistColumnX[1], PlaylistHeadingsY, QStringLiteral("Titel"));
    page.text(PlaylistColumnX[2], PlaylistHeadingsY, QStringLiteral("Zeit"));
    page.font(8, false);
}

const QString playlistPrintTitle = QStringLiteral("Datensatz drucken");

void tellPlaylistPrintFailure(QWidget* parent, const QString& reason)
{
    seams().dialogs->messageBox(parent, QMessageBox::Warning, playlistPrintTitle,
                                QStringLiteral("Die Datensätze konnten nicht zum Drucker gesendet werden.\n%1")
                                    .arg(reason),
                                QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace

int playlistPrintPages(int rows) { return 1 + rows / PlaylistRowsPerPage; }

bool paintPlaylist(QPrinter& printer, const QList<PlaylistPrintRow>& rows, int list, const QString& notice,
                   QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (printer.outputFormat() == QPrinter::PdfFormat)
            return fail(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(printer.outputFileName()));
        return fail(QStringLiteral("Der Drucker \"%1\" ist nicht bereit.").arg(printer.printerName()));
    }
    const double scale = double(printer.resolution()) / PlaylistTwipsPerInch;
    painter.scale(scale, scale);
    PrintText page(painter, 20);
    int pageNumber = 1;
    page.font(8, false);
    page.text(0, 0, QStringLiteral("Seite %1   %2 - Wiedergabeliste %3").arg(pageNumber).arg(notice).arg(list));
    playlistHeadings(page);
    int rowOffset = 0;
    int lineCounter = 1;
    for (const PlaylistPrintRow& row : rows) {
        if (++lineCounter > PlaylistRowsPerPage) {
            lineCounter = 1;
            if (!printer.newPage()) {
                painter.end();
                return fail(QStringLiteral("Der Drucker hat die Seite %1 nicht angenommen.").arg(pageNumber + 1));
            }
            ++pageNumber;
            page.font(8, false);
            page.text(0, 0, QStringLiteral("Seite %1").arg(pageNumber));
            playlistHeadings(page);
            rowOffset = 0;
        }
        const int y = PlaylistFirstRowY + rowOffset;
        page.text(PlaylistColumnX[0], y, row.interpret);
        page.text(PlaylistColumnX[1], y, row.titel);
        page.text(PlaylistColumnX[2], y, row.zeit);
        rowOffset += PlaylistRowHeight;
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return fail(QStringLiteral("Der Druckauftrag konnte nicht abgeschlossen werden."));
    return true;
}

void WLDrucken_Click(QWidget* parent, const QList<PlaylistPrintRow>& rows, int list)
{
    const int n = static_cast<int>(rows.size());
    const auto answer = seams().dialogs->messageBox(
        parent, QMessageBox::Question, programName(),
        QStringLiteral("Sollen %1 Titel auf %2 Seiten ausgedruckt werden?").arg(n).arg(playlistPrintPages(n)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    PrintTarget target;
    if (!target.chooseOutput(parent, QStringLiteral("Kein Drucker gefunden - Wiedergabeliste als PDF-Datei speichern"))) {
        tellPlaylistPrintFailure(parent, QStringLiteral("Es ist kein Drucker eingerichtet, und es wurde keine PDF-Datei gewählt."));
        return;
    }
    QString error;
    bool printed = false;
    {
        const WaitCursor wait;
        target.printer().setDocName(QStringLiteral("Sonavi Wiedergabeliste %1").arg(list));
        printed = paintPlaylist(target.printer(), rows, list, printNotice(), &error) && target.finish(&error);
    }
    if (!printed) {
        tellPlaylistPrintFailure(parent, error);
        return;
    }
    seams().dialogs->messageBox(parent, QMessageBox::Information, playlistPrintTitle,
                                QStringLiteral("Datensätze erfolgreich zum Drucker gesendet"), QMessageBox::Ok,
                                QMessageBox::Ok);
}

} // namespace sonavi
