#include "core/printtarget.h"

#include "core/leftovernote.h"
#include "core/seams.h"
#include "core/workingfiles.h"
#include "core/writeerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace sonavi {

PrintTarget::PrintTarget(QString noteFolder, int dpi)
    : printer_(seams().printers->defaultPrinter())
    , noteFolder_(std::move(noteFolder))
{
    if (!printer_) {
        pdf_ = true;
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
        printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }
    if (dpi > 0)
        printer_->setResolution(dpi);
}

PrintTarget::~PrintTarget()
{
    giveUp();
}

QString PrintTarget::name() const
{
    return pdf_ ? QStringLiteral("Kein Drucker eingerichtet: Ausgabe in eine PDF-Datei") : printer_->printerName();
}

bool PrintTarget::chooseOutput(QWidget* parent, const QString& caption)
{
    if (!pdf_)
        return true;
    const QString file = seams().dialogs->saveFileName(parent, caption, QDir::homePath(),
                                                       QStringLiteral("PDF-Dateien (*.pdf)"), QStringLiteral("pdf"));
    if (file.isEmpty())
        return false;
    giveUp();
    target_ = file;
    // The user's file is replaced only by a whole PDF: the engine writes beside it.
    note_ = std::make_unique<LeftoverNote>(noteFolder_);
    working_ = createWorkingFile(fileBehindLinks(file), *note_);
    // Where no working file can be made, the printout fails at its start and names the file (a name that cannot be
    // opened, never the user's file itself).
    printer_->setOutputFileName(working_.isEmpty() ? file + QStringLiteral("/") : working_);
    return true;
}

namespace {

// Whether path holds a PDF that was written to its end: the engine writes "%%EOF" last.
bool isWholePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    QByteArray head = file.read(5);
    file.seek(file.size() - 16);
    const QByteArray tail = file.read(16).trimmed();
    return head == "%PDF-" && tail.endsWith("%%EOF");
}

} // namespace

bool PrintTarget::finish(QString* error)
{
    if (!pdf_)
        return true;
    QString reason;
    if (working_.isEmpty() || !isWholePdf(working_)) {
        // The engine says nothing of a failed write.
        reason = whyWriteStopped(working_);
    } else if (replaceByWorkingFile(working_, fileBehindLinks(target_))) {
        working_.clear();
        giveUp(); // the note
        return true;
    } else {
        reason = systemErrorText(errno);
    }
    giveUp();
    if (error) {
        *error = QStringLiteral("Die PDF-Datei \"%1\" konnte nicht gespeichert werden: %2.").arg(target_, reason);
        if (QFileInfo::exists(target_))
            *error += QStringLiteral(" Die bisherige Datei bleibt unverändert.");
    }
    return false;
}

void PrintTarget::giveUp()
{
    // The working file goes while it is the one made, then its note.
    if (note_)
        note_->removeAll();
    note_.reset();
    working_.clear();
}

PrintText::PrintText(QPainter& painter, double unitsPerPoint)
    : painter_(painter)
    , unitsPerPoint_(unitsPerPoint)
{
}

void PrintText::font(double points, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans")); // for Arial
    f.setPixelSize(std::max(1, qRound(points * unitsPerPoint_)));
    f.setBold(bold);
    f.setItalic(false);
    painter_.setFont(f);
    ascent_ = QFontMetrics(f).ascent();
}

void PrintText::text(double x, double top, const QString& text)
{
    painter_.drawText(QPointF(x, top + ascent_), text);
}

QString printNotice()
{
    return QStringLiteral("Ausdruck vom ") + seams().clock->now().date().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace sonavi
