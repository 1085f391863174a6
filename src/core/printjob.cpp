#include "core/printjob.h"

#include "core/besidework.h"
#include "core/endingwork.h"
#include "core/leftovernote.h"
#include "core/printtarget.h"
#include "core/waitcursor.h"
#include "core/writeerror.h"

#include <QDir>
#include <QPrinter>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace sonavi {

namespace {

std::vector<PrintJob*>& jobsUnderWay()
{
    static std::vector<PrintJob*> jobs;
    return jobs;
}

int heldFrom = 0; // holdPrintoutsFrom

void forget(PrintJob* job)
{
    std::vector<PrintJob*>& jobs = jobsUnderWay();
    jobs.erase(std::remove(jobs.begin(), jobs.end(), job), jobs.end());
}

} // namespace

PrintJob* PrintJob::start(std::shared_ptr<PrintTarget> target, std::unique_ptr<PrintPages> pages, QObject* parent,
                          std::function<void(const PrintOutcome&)> done)
{
    return new PrintJob(std::move(target), std::move(pages), parent, std::move(done));
}

PrintJob::PrintJob(std::shared_ptr<PrintTarget> target, std::unique_ptr<PrintPages> pages, QObject* parent,
                   std::function<void(const PrintOutcome&)> done)
    : QObject(parent)
    , target_(std::move(target))
    , pages_(std::move(pages))
    , done_(std::move(done))
    , wait_(std::make_unique<WaitCursor>())
{
    jobsUnderWay().push_back(this);
    turns_.setInterval(0);
    connect(&turns_, &QTimer::timeout, this, &PrintJob::step);
    turns_.start();
}

PrintJob::~PrintJob()
{
    if (!wait_)
        return; // ended
    forget(this);
    if (painter_.isActive()) {
        // Where the printer's engine can, nothing of the document goes out; a PDF's working file goes below.
        target_->printer().abort();
        painter_.end();
    }
    target_->giveUp();
}

void PrintJob::step()
{
    if (heldFrom > 0 && (page_ == 0 || breakDue_) && page_ + 1 >= heldFrom)
        return;
    if (!layOutPage())
        return;
    if (next_ < pages_->rows())
        return; // the next page is the next turn's
    QPrinter& printer = target_->printer();
    if (!painter_.end() || printer.printerState() == QPrinter::Error) {
        end({PrintOutcome::Kind::PrinterFailed, QStringLiteral("Der Druckauftrag konnte nicht abgeschlossen werden.")});
        return;
    }
    if (!target_->isPdf()) {
        end({});
        return;
    }
    saveBeside();
}

void PrintJob::saveBeside()
{
    turns_.stop();
    // The program's end waits a while for the saving steps, counted from here: it gives up the pages, but not a
    // PDF on its way into the chosen file's place.
    auto ending = std::make_shared<std::optional<EndingWork>>(std::in_place);
    const PrintTarget::PdfSave save = target_->takeSave();
    runBeside<std::optional<QString>>(
        *this,
        [save, ending]() -> std::optional<QString> {
            const QString error = savePdf(save);
            ending->reset();
            return error;
        },
        [this, save](const std::optional<QString>& error) {
            if (!error) {
                // No worker to be had: nothing beside the chosen file was made.
                save.note->removeAll();
                end({PrintOutcome::Kind::NotSaved,
                     QStringLiteral("Die PDF-Datei \"%1\" konnte nicht gespeichert werden: %2.")
                         .arg(save.target, systemErrorText(EAGAIN))});
                return;
            }
            if (error->isEmpty())
                end({});
            else
                end({PrintOutcome::Kind::NotSaved, *error});
        },
        kNoDeadline);
}

bool PrintJob::layOutPage()
{
    QPrinter& printer = target_->printer();
    if (page_ == 0) {
        // A PDF without its working file fails before the engine is asked, and says why.
        if (target_->isPdf() && !target_->workingFailure().isEmpty()) {
            end({PrintOutcome::Kind::NotSaved, target_->workingFailure()});
            return false;
        }
        if (!painter_.begin(&printer)) {
            // A PDF's file is its working file in the data folder.
            end({PrintOutcome::Kind::PrinterFailed,
                 printer.outputFormat() == QPrinter::PdfFormat
                     ? QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.")
                           .arg(QDir::toNativeSeparators(printer.outputFileName()))
                     : QStringLiteral("Der Drucker \"%1\" ist nicht bereit.").arg(printer.printerName())});
            return false;
        }
        const double scale = printer.resolution() / pages_->unitsPerInch();
        painter_.scale(scale, scale);
        text_ = std::make_unique<PrintText>(painter_, pages_->unitsPerInch() / 72.0);
        pages_->head(*text_, ++page_);
    } else if (breakDue_) {
        if (!printer.newPage()) {
            painter_.end();
            end({PrintOutcome::Kind::PrinterFailed,
                 QStringLiteral("Der Drucker hat die Seite %1 nicht angenommen.").arg(page_ + 1)});
            return false;
        }
        breakDue_ = false;
        pages_->head(*text_, ++page_);
        pages_->row(*text_, next_++);
    }
    while (next_ < pages_->rows()) {
        if (pages_->opensPage(next_)) {
            breakDue_ = true;
            return true;
        }
        pages_->row(*text_, next_++);
    }
    return true;
}

void PrintJob::end(PrintOutcome outcome)
{
    turns_.stop();
    forget(this);
    wait_.reset();
    if (outcome.kind != PrintOutcome::Kind::Printed)
        target_->giveUp();
    deleteLater();
    // The job may go while done runs (a message's event loop): done is held here.
    const std::function<void(const PrintOutcome&)> done = std::move(done_);
    if (done)
        done(outcome);
}

void giveUpPrintouts()
{
    while (!jobsUnderWay().empty())
        delete jobsUnderWay().back();
}

int printoutsUnderWay() { return int(jobsUnderWay().size()); }

void holdPrintoutsFrom(int page) { heldFrom = page; }

} // namespace sonavi
