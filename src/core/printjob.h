#pragma once
// A printout laid out a page at a time, one page each turn of the event loop, on the window's thread (a real
// printer takes its pages there only): the window answers and shows the progress while a long printout runs. A
// PDF's saving steps, in the chosen folder, run beside the window. The program's end gives a printout under way up,
// its working file removed, instead of waiting for its pages; it waits a while for saving steps under way.

#include <QObject>
#include <QPainter>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

namespace sonavi {

class PrintTarget;
class PrintText;
class WaitCursor;

// What a printout puts on its pages: its rows in order, and each page's head above them.
class PrintPages {
public:
    virtual ~PrintPages() = default;
    // The painter's units in an inch: the printer's resolution for printer pixels, 1440 for twips.
    virtual double unitsPerInch() const = 0;
    virtual int rows() const = 0;
    // Whether row opens a new page; asked once for each row, in order.
    virtual bool opensPage(int row) = 0;
    // The head of the page numbered number (the first is 1).
    virtual void head(PrintText& page, int number) = 0;
    virtual void row(PrintText& page, int row) = 0;
};

struct PrintOutcome {
    enum class Kind {
        Printed,
        PrinterFailed, // the printer did not take the document or a page
        NotSaved, // the PDF was not saved: its working file in the data folder or the chosen file failed
    };
    Kind kind = Kind::Printed;
    QString error; // why not, for the user
};

class PrintJob : public QObject {
    Q_OBJECT
public:
    // Prints pages on target's printer (whose output is chosen), a page each turn of the event loop from the next
    // turn on, with the hourglass pointer; done gets the outcome once, unless the job is given up first. The job
    // deletes itself after done; parent's end gives it up.
    static PrintJob* start(std::shared_ptr<PrintTarget> target, std::unique_ptr<PrintPages> pages, QObject* parent,
                           std::function<void(const PrintOutcome&)> done);
    // Gives up a printout still under way: no more pages; a PDF's working file goes, unless its saving steps run,
    // which end on their own. Nothing is reported.
    ~PrintJob() override;

private:
    PrintJob(std::shared_ptr<PrintTarget> target, std::unique_ptr<PrintPages> pages, QObject* parent,
             std::function<void(const PrintOutcome&)> done);
    void step();
    // The next page, up to the next page break; false when the printer did not take it.
    bool layOutPage();
    // The PDF's saving steps beside the window; the outcome when they have answered.
    void saveBeside();
    void end(PrintOutcome outcome);

    std::shared_ptr<PrintTarget> target_;
    std::unique_ptr<PrintPages> pages_;
    std::function<void(const PrintOutcome&)> done_;
    std::unique_ptr<WaitCursor> wait_;
    QTimer turns_;
    QPainter painter_;
    std::unique_ptr<PrintText> text_;
    int next_ = 0; // the next row
    int page_ = 0; // the page being laid out; 0 before the first
    bool breakDue_ = false; // the next row opens a page
};

// Gives up every printout under way (the program's end), as a job's end does.
void giveUpPrintouts();
// How many printouts are under way.
int printoutsUnderWay();
// A test's hold: printouts lay out no page from page on (the first is 1, 0 lifts the hold) and stay under way, the
// window answering, each looking again at its next turn. The program holds nothing.
void holdPrintoutsFrom(int page);

} // namespace sonavi
