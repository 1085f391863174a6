#pragma once
// Where a printout goes: the system's default printer, or, where there is none, a PDF file (A4, no margins)
// that the user names through the file dialog when the job starts. The PDF engine writes on the window's thread,
// into one of the program's working files in the data folder (noted there, so that what a killed printout leaves
// goes at the next start); the saving steps, which look at and write into the chosen folder, run beside the window
// and put the whole PDF in the chosen file's place in one rename.

#include <QString>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace sonavi {

class LeftoverNote;

class PrintTarget {
public:
    // noteFolder: where the working file is noted (the data folder). dpi: the resolution the printout lays itself
    // out in; 0 keeps the printer's own.
    explicit PrintTarget(QString noteFolder, int dpi = 0);
    ~PrintTarget();
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    QPrinter& printer() const { return *printer_; }
    bool isPdf() const { return pdf_; }
    // The printer's name, or what stands for the PDF file.
    QString name() const;
    // Asks for the PDF file when there is no printer; false when none was chosen. The printout goes into a
    // working file in the data folder until its save.
    bool chooseOutput(QWidget* parent, const QString& caption);
    // The PDF file chosen; empty for a printer.
    QString fileName() const { return target_; }
    // Why no working file could be made in the data folder for the PDF, for the user; "" when it was made.
    QString workingFailure() const { return workingFailure_; }
    // After the PDF's printout: what its saving steps need (savePdf). The target lets go of its working file and
    // the file's note, which go with the save.
    struct PdfSave {
        QString working;
        QString target;
        QString noteFolder;
        std::shared_ptr<LeftoverNote> note;
    };
    PdfSave takeSave();
    // A printout given up: its working file and the file's note go.
    void giveUp();

private:
    std::unique_ptr<QPrinter> printer_;
    QString noteFolder_;
    bool pdf_ = false;
    QString target_;
    QString working_;
    QString workingFailure_;
    std::shared_ptr<LeftoverNote> note_; // of working_
};

// The saving steps of a PDF printout, beside the window (they look at and write into the chosen folder): puts the
// whole PDF in the chosen file's place in one rename, and removes the working files and their note. "" when saved;
// else why not, for the user, with an earlier file of that name kept as it was, also when the PDF engine did not
// write the PDF whole (it reports no write errors of its own).
QString savePdf(const PrintTarget::PdfSave& save);

// Why a PDF printout into target failed in noteFolder, the data folder where it is laid out, for the user: that
// folder and why (reason, as systemErrorText says it).
QString dataFolderFailureText(const QString& target, const QString& noteFolder, const QString& reason);

// Text of a printout in "Arial" (Liberation Sans), placed by the top of its line as the printouts count.
class PrintText {
public:
    // unitsPerPoint: the painter's units in a typographic point (20 for twips, dpi / 72 for pixels).
    PrintText(QPainter& painter, double unitsPerPoint);
    void font(double points, bool bold);
    void text(double x, double top, const QString& text);

private:
    QPainter& painter_;
    double unitsPerPoint_;
    int ascent_ = 0;
};

// The notice between the page number and the name of a printout's first header line.
QString printNotice();

} // namespace sonavi
