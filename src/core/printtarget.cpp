#include "core/printtarget.h"

#include "core/seams.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace sonavi {

PrintTarget::PrintTarget(int dpi)
    : printer_(seams().printers->defaultPrinter())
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

PrintTarget::~PrintTarget() = default;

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
    printer_->setOutputFileName(file);
    return true;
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
