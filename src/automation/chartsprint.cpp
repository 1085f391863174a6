#include "automation/chartsprint.h"

#include "core/appinfo.h"
#include "core/printtarget.h"
#include "core/seams.h"
#include "core/waitcursor.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace sonavi {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kHeadingsY = 900;
constexpr int kFirstRowY = 1200;
constexpr int kRowHeight = 250;
constexpr int kBottomMargin = 1200;
constexpr int kPointTwips = 20;
constexpr int kFontPoints = 8;

struct PrintColumn {
    const char* heading;
    int x;
    int width; // characters printed; 0 = all
};
constexpr PrintColumn kPrintColumns[8] = {
    {"Platz", 500, 0},   {"Interpret", 1000, 25}, {"Titel", 3000, 35}, {"Player1", 6000, 0},
    {"Player2", 6700, 0}, {"Archiv", 7400, 0},     {"Gesamt", 8100, 0}, {"Zuletzt Gespielt", 8800, 0},
};

int printableHeightTwips(const QPrinter& printer)
{
    return qRound(printer.pageLayout().paintRect(QPageLayout::Point).height() * kPointTwips);
}

void chartsHeadings(PrintText& page)
{
    page.font(kFontPoints, true);
    for (const PrintColumn& c : kPrintColumns)
        page.text(c.x, kHeadingsY, QString::fromLatin1(c.heading));
    page.font(kFontPoints, false);
}

// The question's title, the result's title and texts.
QString printTitle() { return QStringLiteral("Charts drucken"); }

void tellFailure(QWidget* parent, const QString& reason)
{
    seams().dialogs->messageBox(parent, QMessageBox::Warning, printTitle(),
                                QStringLiteral("Die Charts wurden nicht gedruckt.\n%1").arg(reason), QMessageBox::Ok,
                                QMessageBox::Ok);
}

} // namespace

int chartsRowsPerPage(int pageHeightTwips)
{
    return std::max(1, (pageHeightTwips - 2 * kBottomMargin) / kRowHeight + 1);
}

int chartsPageCount(int rows, int rowsPerPage)
{
    if (rows <= 0)
        return 1;
    return (rows + rowsPerPage - 1) / rowsPerPage;
}

QString chartsFirstPageHeader(const QDate& date)
{
    return QStringLiteral("Seite 1   Die meistgespielten Titel - Sonavi Charts vom ") +
           QLocale().toString(date, QLocale::ShortFormat);
}

bool paintCharts(QPrinter& printer, const QList<ChartsPrintRow>& rows, const QDate& date, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    printer.setPageOrientation(QPageLayout::Portrait);
    const int pageHeight = printableHeightTwips(printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (printer.outputFormat() == QPrinter::PdfFormat)
            return fail(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.")
                            .arg(QDir::toNativeSeparators(printer.outputFileName())));
        return fail(QStringLiteral("Der Drucker \"%1\" ist nicht bereit.").arg(printer.printerName()));
    }
    const double scale = double(printer.resolution()) / kTwipsPerInch;
    painter.scale(scale, scale);
    PrintText page(painter, kPointTwips);

    int pageNumber = 1;
    page.font(kFontPoints, false);
    page.text(0, 0, chartsFirstPageHeader(date));
    chartsHeadings(page);
    int y = 0;
    for (const ChartsPrintRow& row : rows) {
        if (kFirstRowY + y > pageHeight - kBottomMargin) {
            if (!printer.newPage()) {
                painter.end();
                return fail(QStringLiteral("Der Drucker hat die Seite %1 nicht angenommen.").arg(pageNumber + 1));
            }
            ++pageNumber;
            page.font(kFontPoints, false);
            page.text(0, 0, QStringLiteral("Seite %1").arg(pageNumber));
            chartsHeadings(page);
            y = 0;
        }
        for (int c = 0; c < 8; ++c) {
            const PrintColumn& column = kPrintColumns[c];
            page.text(column.x, kFirstRowY + y, column.width ? row.cells[c].left(column.width) : row.cells[c]);
        }
        y += kRowHeight;
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return fail(QStringLiteral("Der Druckauftrag konnte nicht abgeschlossen werden."));
    return true;
}

void ChartsDrucken(QWidget* parent, const QList<ChartsPrintRow>& rows)
{
    PrintTarget target;
    QPrinter* printer = &target.printer();
    const bool toPdf = target.isPdf();
    printer->setPageOrientation(QPageLayout::Portrait);
    const int n = static_cast<int>(rows.size());
    const int pages = chartsPageCount(n, chartsRowsPerPage(printableHeightTwips(*printer)));
    const auto answer = seams().dialogs->messageBox(
        parent, QMessageBox::Question, programName(),
        QStringLiteral("Sollen %1 Titel auf %2 Seiten ausgedruckt werden?").arg(n).arg(pages),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    if (!target.chooseOutput(parent, QStringLiteral("Kein Drucker gefunden - Charts als PDF-Datei speichern"))) {
        tellFailure(parent, QStringLiteral("Es ist kein Drucker eingerichtet, und es wurde keine PDF-Datei gewählt."));
        return;
    }
    QString error;
    bool printed = false;
    {
        WaitCursor wait;
        printer->setDocName(QStringLiteral("Sonavi Charts"));
        printed = paintCharts(*printer, rows, seams().clock->now().date(), &error) && target.finish(&error);
    }
    if (!printed) {
        tellFailure(parent, error);
        return;
    }
    const QString done = toPdf ? QStringLiteral("Charts erfolgreich als PDF-Datei gespeichert:\n%1")
                                     .arg(QDir::toNativeSeparators(target.fileName()))
                               : QStringLiteral("Charts erfolgreich zum Drucker gesendet");
    seams().dialogs->messageBox(parent, QMessageBox::Information, printTitle(), done, QMessageBox::Ok,
                                QMessageBox::Ok);
}

} // namespace sonavi
