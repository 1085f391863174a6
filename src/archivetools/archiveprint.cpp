#include "archivetools/archiveprint.h"

#include "archive/archiveview.h"
#include "core/printtarget.h"

#include <QPainter>
#include <QPrinter>

namespace sonavi {


void PrinterDevice::setLandscape(bool landscape)
{
    printer_.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool PrinterDevice::landscape() const { return printer_.pageLayout().orientation() == QPageLayout::Landscape; }

QSize PrinterDevice::printableArea() const { return printer_.pageLayout().paintRectPixels(printer_.resolution()).size(); }

bool ArchivDrucken(QPrinter& printer, const ArchivePrintRequest& request)
{
    const ArchivePrintSetup& setup = *request.setup;
    ArchiveView& data1 = *request.records;
    request.status(QStringLiteral("Druckvorbereitung..."));
    std::array<double, 7> cellWidth {};
    for (int k = 1; k <= ArchivePrintSetup::Columns; ++k)
        cellWidth[static_cast<size_t>(k)] = leadingNumber(setup.widthText(k)) * 2.1;

    const bool landscape = setup.landscapeTicked();
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const double divisor = landscape ? 1.36 : 1.96;
    const int top = landscape ? 250 : 0;
    std::array<double, 7> columnX {};
    columnX[1] = setup.border(0) == 0 ? 40 : setup.border(0);
    for (int k = 2; k <= ArchivePrintSetup::Columns; ++k)
        columnX[static_cast<size_t>(k)] = setup.border(k - 1) / divisor;
    const auto active = [&setup](int k) { return setup.choice(k) != Deaktiviert; };

    QPainter painter;
    if (!painter.begin(&printer)) {
        request.status(ArchivePrintFailure);
        return false;
    }
    PrintText page(painter, printer.resolution() / 72.0);
    int pageNumber = 1;
    const auto pageHead = [&] {
        page.font(8, false);
        QString header = QStringLiteral("Seite %1   ").arg(pageNumber);
        if (!request.notice.isEmpty())
            header += request.notice;
        page.text(40, 0, header + QStringLiteral(" - Musikarchiv"));
        page.font(8, true);
        for (int k = 1; k <= ArchivePrintSetup::Columns; ++k)
            if (active(k))
                page.text(columnX[static_cast<size_t>(k)], top + 100, setup.choice(k));
    };

    const int count = data1.recordCount().value_or(0);
    data1.moveFirst();
    pageHead();
    int rowsOnPage = 0;
    int rowOffset = 0;
    // The row limit follows the orientation the printer reports.
    const bool portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    bool taken = true;
    for (int i = 0; i < count && taken; ++i) {
        ++rowsOnPage;
        if ((rowsOnPage > 64 && portrait) || (rowsOnPage > 41 && !portrait)) {
            taken = printer.newPage();
            rowsOnPage = 0;
            rowOffset = 0;
            ++pageNumber;
            pageHead();
        }
        page.font(8, false);
        for (int k = 1; k <= ArchivePrintSetup::Columns; ++k) {
            if (!active(k))
                continue;
            const std::optional<QString> cell =
                FitTextToWidth(data1.value(QStringView(setup.choice(k))), cellWidth[static_cast<size_t>(k)],
                               request.measureTwips);
            if (cell)
                page.text(columnX[static_cast<size_t>(k)], top + 200 + rowOffset, *cell);
        }
        request.status(QStringLiteral("Seite %1 wurde an den Drucker gesendet...").arg(pageNumber));
        rowOffset += 100;
        data1.moveNext();
    }
    if (!painter.end() || !taken || printer.printerState() == QPrinter::Error) {
        request.status(ArchivePrintFailure);
        return false;
    }
    if (QString error; request.finish && !request.finish(&error)) {
        request.status(error);
        return false;
    }
    request.status(QStringLiteral("Daten wurden erfolgreich an den Drucker gesendet."));
    return true;
}

} // namespace sonavi
