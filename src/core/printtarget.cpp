#include "core/printtarget.h"

#include "core/leftovernote.h"
#include "core/seams.h"
#include "core/workingfiles.h"
#include "core/writewholefile.h"
#include "core/writeerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <cerrno>
#include <utility>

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
    // The user's file is replaced only by a whole PDF, through a working file beside it that the save makes: the
    // engine writes into one of the data folder's, on the window's thread.
    note_ = std::make_shared<LeftoverNote>(noteFolder_);
    errno = 0;
    if (!noteFolder_.isEmpty())
        working_ = createWorkingFile(noteFolder_ + QLatin1Char('/') + QFileInfo(file).fileName(), *note_);
    // Where no working file can be made, the printout fails at its start and says why (the engine is given a name
    // in the data folder that cannot be opened, never the user's file itself).
    workingFailure_ = working_.isEmpty() ? dataFolderFailureText(target_, noteFolder_,
                                                                 createErrorText(errno ? errno : EIO, noteFolder_))
                                         : QString();
    printer_->setOutputFileName(working_.isEmpty() ? noteFolder_ + QStringLiteral("/") : working_);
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

PrintTarget::PdfSave PrintTarget::takeSave()
{
    PdfSave save {std::exchange(working_, QString()), target_, noteFolder_, std::move(note_)};
    if (!save.note)
        save.note = std::make_shared<LeftoverNote>(QString());
    return save;
}

QString dataFolderFailureText(const QString& target, const QString& noteFolder, const QString& reason)
{
    return QStringLiteral("Die PDF-Datei \"%1\" konnte nicht im Datenordner \"%2\" vorbereitet werden: %3.")
        .arg(target, noteFolder, reason);
}

QString savePdf(const PrintTarget::PdfSave& save)
{
    QString reason;
    bool inDataFolder = true; // where it failed: the working file, or the chosen file
    if (save.working.isEmpty() || !isWholePdf(save.working)) {
        // The engine says nothing of a failed write.
        reason = whyWriteStopped(save.working);
    } else {
        QFile pdf(save.working);
        const QByteArray bytes = pdf.open(QIODevice::ReadOnly) ? pdf.readAll() : QByteArray();
        if (pdf.error() != QFileDevice::NoError || bytes.size() != pdf.size()) {
            reason = fileErrorText(pdf);
        } else {
            inDataFolder = false;
            writeWholeFileThroughWorkingFile(save.target, bytes, save.noteFolder, &reason);
        }
    }
    save.note->removeAll(); // the working file in the data folder, and its note
    if (reason.isEmpty())
        return {};
    QString error = inDataFolder ? dataFolderFailureText(save.target, save.noteFolder, reason)
                                 : QStringLiteral("Die PDF-Datei \"%1\" konnte nicht gespeichert werden: %2.")
                                       .arg(save.target, reason);
    if (QFileInfo::exists(save.target))
        error += QStringLiteral(" Die bisherige Datei bleibt unverändert.");
    return error;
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
