/*
 * Prints the rows of the charts viewer as pages of fixed columns, measured in twips. The entry
 * function opens a print target, asks for consent with a page count worked out from the printable
 * height, has the target settle its output, then hands a page layout to the print job. The layout
 * keeps the vertical position of the next row between calls: drawing a row moves it down, opening
 * a page sets it back to 0. The count in the question and the layout's own page test use the same
 * limits and must be changed together.
 */
#include "automation/chartsprint.h"

#include "core/appinfo.h"
#include "core/printjob.h"
#include "core/printtarget.h"
#include "core/seams.h"

#include <QDir>
#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <memory>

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
// Entry c prints cells[c] of a ChartsPrintRow, so both arrays keep the same order and length.
constexpr PrintColumn kPrintColumns[8] = {
    {"Platz", 500, 0},   {"Interpret", 1000, 25}, {"Titel", 3000, 35}, {"Player1", 6000, 0},
    {"Player2", 6700, 0}, {"Archiv", 7400, 0},     {"Gesamt", 8100, 0}, {"Zuletzt Gespielt", 8800, 0},
};

int printableHeightTwips(const QPrinter& printer)
{
    // A point is 20 twips: a printable height of 800 points gives 16000.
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
    // Here 2 * kBottomMargin stands for kFirstRowY + kBottomMargin, which are both 1200. A height
    // of 15000 gives 12600 / 250 = 50, plus 1 for the row at kFirstRowY itself, so 51. The lower
    // limit of 1 keeps chartsPageCount from dividing by 0.
    return std::max(1, (pageHeightTwips - 2 * kBottomMargin) / kRowHeight + 1);
}

int chartsPageCount(int rows, int rowsPerPage)
{
    if (rows <= 0)
        return 1;
    // Rounds up: 52 rows at 51 a page give (52 + 50) / 51 = 2.
    return (rows + rowsPerPage - 1) / rowsPerPage;
}

QString chartsFirstPageHeader(const QDate& date)
{
    return QStringLiteral("Seite 1   Die meistgespielten Titel - Sonavi Charts vom ") +
           QLocale().toString(date, QLocale::ShortFormat);
}

namespace {

// The viewer's rows in fixed columns, in twips; a page takes rows while they end above its bottom margin.
class ChartsPages final : public PrintPages {
public:
    ChartsPages(QList<ChartsPrintRow> rows, const QDate& date, int pageHeightTwips)
        : rows_(std::move(rows))
        , date_(date)
        , pageHeight_(pageHeightTwips)
    {
    }

    double unitsPerInch() const override { return kTwipsPerInch; }
    int rows() const override { return int(rows_.size()); }

    bool opensPage(int) override
    {
        // At height 15000 the limit is 13800: the 51st row starts at 13700 and stays, the 52nd
        // would start at 13950 and opens a page.
        if (kFirstRowY + y_ <= pageHeight_ - kBottomMargin)
            return false;
        y_ = 0;
        return true;
    }

    void head(PrintText& page, int number) override
    {
        page.font(kFontPoints, false);
        page.text(0, 0, number == 1 ? chartsFirstPageHeader(date_) : QStringLiteral("Seite %1").arg(number));
        chartsHeadings(page);
    }

    void row(PrintText& page, int i) override
    {
        const ChartsPrintRow& row = rows_[i];
        for (int c = 0; c < 8; ++c) {
            const PrintColumn& column = kPrintColumns[c];
            // Width 0 prints the whole cell; an artist of 30 characters is cut to its first 25.
            page.text(column.x, kFirstRowY + y_, column.width ? row.cells[c].left(column.width) : row.cells[c]);
        }
        y_ += kRowHeight;
    }

private:
    QList<ChartsPrintRow> rows_;
    QDate date_;
    int pageHeight_;
    int y_ = 0;
};

} // namespace

void ChartsDrucken(QWidget* parent, const QList<ChartsPrintRow>& rows, const QString& noteFolder)
{
    auto target = std::make_shared<PrintTarget>(noteFolder);
    QPrinter* printer = &target->printer();
    const bool toPdf = target->isPdf();
    // Comes before the height is measured, since the orientation decides how many rows a page
    // holds.
    printer->setPageOrientation(QPageLayout::Portrait);
    const int n = static_cast<int>(rows.size());
    const int pages = chartsPageCount(n, chartsRowsPerPage(printableHeightTwips(*printer)));
    const auto answer = seams().dialogs->messageBox(
        parent, QMessageBox::Question, programName(),
        QStringLiteral("Sollen %1 Titel auf %2 Seiten ausgedruckt werden?").arg(n).arg(pages),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    if (!target->chooseOutput(parent, QStringLiteral("Kein Drucker gefunden - Charts als PDF-Datei speichern"))) {
        tellFailure(parent, QStringLiteral("Es ist kein Drucker eingerichtet, und es wurde keine PDF-Datei gewählt."));
        return;
    }
    printer->setDocName(QStringLiteral("Sonavi Charts"));
    // Built only after chooseOutput, where the PDF's name is settled.
    const QString done = toPdf ? QStringLiteral("Charts erfolgreich als PDF-Datei gespeichert:\n%1")
                                     .arg(QDir::toNativeSeparators(target->fileName()))
                               : QStringLiteral("Charts erfolgreich zum Drucker gesendet");
    // The height is read again from the printer as chooseOutput left it. The layout holds its own
    // list, so the caller's rows may go once this returns.
    auto layout = std::make_unique<ChartsPages>(rows, seams().clock->now().date(), printableHeightTwips(*printer));
    PrintJob::start(std::move(target), std::move(layout), parent, [parent, done](const PrintOutcome& outcome) {
        if (outcome.kind != PrintOutcome::Kind::Printed) {
            tellFailure(parent, outcome.error);
            return;
        }
        seams().dialogs->messageBox(parent, QMessageBox::Information, printTitle(), done, QMessageBox::Ok,
                                    QMessageBox::Ok);
    });
}

} // namespace sonavi
