#pragma once
// ArchivDrucken: prints every record of the archive's current record set, in its order, as a table of the
// columns set in the print dialog: a header line and the bold column headings at the top of every page,
// one line per record. Laid out in printer pixels (600 dpi).

#include "archivetools/printsetup.h"

#include <functional>

class QPrinter;

namespace sonavi {

class ArchiveView;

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
    // Ends the printout once the printer has it (a PDF gets its place); false and the reason when it cannot.
    std::function<bool(QString* error)> finish;
};

// Prints on printer (set up by the dialog); false, with the status line's failure text, when the printer
// did not take the document.
bool ArchivDrucken(QPrinter& printer, const ArchivePrintRequest& request);

inline const QString ArchivePrintFailure = QStringLiteral("Fehler, das Daten konnten nicht an den Drucker gesendet "
                                                          "werden!");

} // namespace sonavi
