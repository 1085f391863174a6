/*
 * Prints the records of the archive's record set as a table, one line each, through a PrintJob.
 * ArchivDrucken sets the orientation, goes to the first record and hands the job an ArchivePages,
 * which takes over the column choices, positions and widths at the start. The cell texts are read
 * from the live record set while the job asks for rows, and each row moves the set on. Rows must
 * therefore be asked for once each and in order, and nothing else may move the set meanwhile.
 */
#include "archivetools/archiveprint.h"

#include "archive/archiveview.h"
#include "core/printjob.h"
#include "core/printtarget.h"

#include <QPrinter>
#include <array>

namespace sonavi {

void PrinterDevice::setLandscape(bool landscape)
{
    printer_.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool PrinterDevice::landscape() const { return printer_.pageLayout().orientation() == QPageLayout::Landscape; }

QSize PrinterDevice::printableArea() const { return printer_.pageLayout().paintRectPixels(printer_.resolution()).size(); }

namespace {

// The records of the record set from its current one on, a line each, in the columns as the dialog had them at
// the start.
class ArchivePages final : public PrintPages {
public:
    // The record set is kept by reference and must outlive the job; the callbacks and the notice
    // are copied, and the setup is read only here.
    ArchivePages(const QPrinter& printer, const ArchivePrintRequest& request, int count)
        : records_(*request.records)
        , measureTwips_(request.measureTwips)
        , notice_(request.notice)
        , status_(request.status)
        , resolution_(printer.resolution())
        , count_(count)
        // The row limit follows the orientation the printer reports, the rest the check box.
        , rowLimit_(printer.pageLayout().orientation() == QPageLayout::Portrait ? 64 : 41)
    {
        const ArchivePrintSetup& setup = *request.setup;
        const bool landscape = setup.landscapeTicked();
        const double divisor = landscape ? 1.36 : 1.96;
        top_ = landscape ? 250 : 0;
        // The first column takes its border unscaled, or 40 when it is 0. Later columns start at
        // the scaled border before them: a border of 980 gives 500 in portrait and about 721 in
        // landscape.
        columnX_[1] = setup.border(0) == 0 ? 40 : setup.border(0);
        for (int k = 1; k <= ArchivePrintSetup::Columns; ++k) {
            const auto at = static_cast<size_t>(k);
            choice_[at] = setup.choice(k);
            cellWidth_[at] = leadingNumber(setup.widthText(k)) * 2.1;
            if (k > 1)
                columnX_[at] = setup.border(k - 1) / divisor;
        }
    }

    double unitsPerInch() const override { return resolution_; }
    int rows() const override { return count_; }

    // In portrait the first 64 calls answer false and the 65th opens a page. The row that opens it
    // is not counted, so the next page comes 65 calls later. Resetting rowOffset_ puts that row at
    // the top again.
    bool opensPage(int) override
    {
        if (++rowsOnPage_ <= rowLimit_)
            return false;
        rowsOnPage_ = 0;
        rowOffset_ = 0;
        return true;
    }

    void head(PrintText& page, int number) override
    {
        pageNumber_ = number;
        page.font(8, false);
        // The notice is appended after arg has run, so a "%1" inside it is printed as it stands.
        page.text(40, 0, QStringLiteral("Seite %1   ").arg(number) + notice_ + QStringLiteral(" - Musikarchiv"));
        page.font(8, true);
        for (int k = 1; k <= ArchivePrintSetup::Columns; ++k)
            if (active(k))
                page.text(columnX_[static_cast<size_t>(k)], top_ + 100, choice_[static_cast<size_t>(k)]);
    }

    void row(PrintText& page, int) override
    {
        page.font(8, false);
        for (int k = 1; k <= ArchivePrintSetup::Columns; ++k) {
            const auto at = static_cast<size_t>(k);
            if (!active(k))
                continue;
            // The chosen column name serves as the field to read. When nothing comes back for the
            // width, the cell stays blank and the other columns keep their places.
            const std::optional<QString> cell =
                FitTextToWidth(records_.value(QStringView(choice_[at])), cellWidth_[at], measureTwips_);
            if (cell)
                page.text(columnX_[at], top_ + 200 + rowOffset_, *cell);
        }
        // Reports once a page, at its first row, as head has just changed pageNumber_.
        if (told_ != pageNumber_) {
            status_(QStringLiteral("Seite %1 wurde an den Drucker gesendet...").arg(pageNumber_));
            told_ = pageNumber_;
        }
        rowOffset_ += 100;
        // Must follow the reading of the cells, since the row index the job passes is ignored and
        // the current record decides what is printed.
        records_.moveNext();
    }

private:
    bool active(int k) const { return choice_[static_cast<size_t>(k)] != Deaktiviert; }

    ArchiveView& records_;
    std::function<double(const QString&)> measureTwips_;
    QString notice_;
    std::function<void(const QString&)> status_;
    double resolution_;
    int count_;
    int rowLimit_;
    int top_ = 0;
    // Indexed by column number from 1 to Columns; slot 0 stays unused in these three arrays.
    std::array<QString, ArchivePrintSetup::Columns + 1> choice_ {};
    std::array<double, ArchivePrintSetup::Columns + 1> columnX_ {};
    std::array<double, ArchivePrintSetup::Columns + 1> cellWidth_ {};
    int pageNumber_ = 0;
    int told_ = 0; // the page the status line names
    int rowsOnPage_ = 0;
    int rowOffset_ = 0;
};

} // namespace

PrintJob* ArchivDrucken(std::shared_ptr<PrintTarget> target, const ArchivePrintRequest& request, QObject* owner)
{
    request.status(QStringLiteral("Druckvorbereitung..."));
    QPrinter& printer = target->printer();
    // Must precede the making of ArchivePages, which reads the orientation back from the printer
    // for its row limit.
    printer.setPageOrientation(request.setup->landscapeTicked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    ArchiveView& data1 = *request.records;
    // A count that cannot be had is taken as 0 rows, and the job is started all the same.
    const int count = data1.recordCount().value_or(0);
    data1.moveFirst();
    auto pages = std::make_unique<ArchivePages>(printer, request, count);
    // The callback holds copies of status and ended, so it does not depend on the request living
    // until the job ends. The status text is set before ended runs; ended may be empty, status may
    // not.
    return PrintJob::start(std::move(target), std::move(pages), owner,
                           [status = request.status, ended = request.ended](const PrintOutcome& outcome) {
                               switch (outcome.kind) {
                               case PrintOutcome::Kind::Printed:
                                   status(QStringLiteral("Daten wurden erfolgreich an den Drucker gesendet."));
                                   break;
                               case PrintOutcome::Kind::PrinterFailed:
                                   status(ArchivePrintFailure);
                                   break;
                               case PrintOutcome::Kind::NotSaved:
                                   status(outcome.error);
                                   break;
                               }
                               if (ended)
                                   ended();
                           });
}

} // namespace sonavi
