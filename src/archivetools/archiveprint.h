#pragma once
// ArchivDrucken: prints every record of the archive's current record set, in its order, as a table of the
// columns set in the print dialog: a header line and the bold column headings at the top of every page,
// one line per record. Laid out in printer pixels (600 dpi), a page each turn of the event loop (printjob.h).

#include "archivetools/printsetup.h"

#include <functional>
#include <memory>

class QObject;
class QPrinter;

namespace sonavi {

class ArchiveView;
class PrintJob;
class PrintTarget;

inline constexpr int ArchivePrintDpi = 600;

// The dialog's printer as the print setup sees it.
class PrinterDevice final : public PrintDevice {
public:
    PrinterDevice(QPrinter& printer, QString name)
        : printer_(printer)
        , name_(std::move(name))
    {
    }
    QString name() const override { return name_; }
    void setLandscape(bool landscape) override;
    bool landscape() const override;
    QSize printableArea() const override;

private:
    QPrinter& printer_;
    QString name_;
};

struct ArchivePrintRequest {
    const ArchivePrintSetup* setup = nullptr;
    ArchiveView* records = nullptr;
    // The width of a text in the dialog's font, in twips.
    std::function<double(const QString&)> measureTwips;
    QString notice;
    // The dialog's status line.
    std::function<void(const QString&)> status;
    // The printout has ended, printed or not; the status line has told how.
    std::function<void()> ended;
};

// Starts the printout on target's printer (set up by the dialog, its output chosen), a job of owner's. The status
// line tells the page it has come to and the end: the failure text when the printer did not take the document.
PrintJob* ArchivDrucken(std::shared_ptr<PrintTarget> target, const ArchivePrintRequest& request, QObject* owner);

inline const QString ArchivePrintFailure = QStringLiteral("Fehler, das Daten konnten nicht an den Drucker gesendet "
                                                          "werden!");

} // namespace sonavi
