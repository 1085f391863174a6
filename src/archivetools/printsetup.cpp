/*
 * Turns the user's picks, button ticks and check boxes into the column choices, border positions,
 * width texts and page figures of an archive printout. choose goes through select into
 * choiceHandling, which may call select again for other lists until the choices settle. press
 * picks the column that narrowStep and widenStep then move, and both go through setPosition so
 * that name and width text follow the border. UpdatePrintArea sets the printer's orientation
 * first, then reads back the figures.
 */
#include "archivetools/printsetup.h"

#include "core/twips.h"

namespace sonavi {

namespace {

constexpr double PrintRefusedFrom = 9230;
constexpr double PrintWidestBorder = 8800;
constexpr double PrintNarrowestGap = 460;
// The index is the border's number. Entry 0 only fills its place: UpdatePrintArea sets border 0
// from the margin.
const std::array<double, 7> printOpeningPositions {0, 2200, 4400, 5400, 6400, 7400, 8400};

} // namespace

ArchivePrintSetup::ArchivePrintSetup(int titles, PrintDevice& printer, const QLocale& locale)
    : printer_(printer)
    , locale_(locale)
    , titles_(titles)
{
    locale_.setNumberOptions(QLocale::OmitGroupSeparator);
    pages_ = 1 + titles_ / 65;
    UpdatePrintArea();
    // The lists: list 1 names a field, the others are switched off; the shown borders follow them.
    for (int c = 1; c <= Columns; ++c) {
        at(choice_, c) = c == 1 ? QStringLiteral("Interpret") : Deaktiviert;
        at(nameText_, c) = at(choice_, c);
        const bool active = c == 1;
        if (c <= 5)
            at(buttons_, c) = active;
        at(widthEnabled_, c) = active;
        at(nameShown_, c) = active;
        at(lineShown_, c) = active;
    }
    // Left to right, since setPosition takes a column's name position and width from the border
    // before it.
    for (int c = 1; c <= Columns; ++c)
        setPosition(c, printOpeningPositions[static_cast<size_t>(c)]);
    status_ = QStringLiteral(" Bereit ...");
}

QStringList ArchivePrintSetup::items(int c)
{
    QStringList list {QStringLiteral("Interpret"), QStringLiteral("Titel"), QStringLiteral("Jahr"),
                      QStringLiteral("Stil"),      QStringLiteral("Bewertung"), QStringLiteral("Zeit")};
    // List 1 lacks the off item, so select refuses to switch column 1 off and one column stays to
    // print.
    if (c >= 2)
        list << Deaktiviert;
    return list;
}

void ArchivePrintSetup::choose(int c, const QString& item)
{
    if (c < 1 || c > Columns)
        return;
    select(c, item);
}

void ArchivePrintSetup::select(int c, const QString& item)
{
    // The second test ends the nesting: a list that already shows the item runs no handling again.
    if (!items(c).contains(item) || at(choice_, c) == item)
        return;
    at(choice_, c) = item;
    choiceHandling(c);
}

void ArchivePrintSetup::choiceHandling(int c)
{
    // A border that the widening of the columns to its left has carried past the preview keeps the column off.
    if (border(c) >= PrintRefusedFrom) {
        // select stores the item before it calls choiceHandling again, so the nested run finds the
        // list already off and goes no deeper.
        select(c, Deaktiviert);
        at(lineShown_, c) = false;
        setPosition(c, border(c) - 10);
        return;
    }
    // Columns are filled from the left: with list 2 off, a pick in list 3 goes straight back to
    // off.
    if (c >= 2 && choice(c - 1) == Deaktiviert)
        select(c, Deaktiviert);
    if (choice(c) == Deaktiviert) {
        for (int i = c + 1; i <= Columns; ++i) {
            select(i, Deaktiviert);
            at(lineShown_, i) = false;
            at(nameShown_, i) = false;
        }
    }
    for (int i = 1; i <= Columns; ++i) {
        const bool active = choice(i) != Deaktiviert;
        if (i <= 5) {
            at(buttons_, i) = active;
            at(lineShown_, i) = active;
        }
        at(widthEnabled_, i) = active;
        at(nameShown_, i) = active;
    }
    at(nameText_, c) = choice(c);
    status_ = QStringLiteral(" Bereit ...");
}

void ArchivePrintSetup::setPosition(int c, double x)
{
    at(x_, c) = x;
    at(nameLeft_, c) = border(c - 1) + 40;
    at(widthText_, c) = columnWidthText(c);
}

// Portrait at the opening positions gives column 2 (4400 - 2200) / 1.98, about 1111.1. Column 1
// takes border 0 off undivided, so with the margin on it has 2200 / 1.98 - 400, about 711.1.
// Column 6 ends at the preview's edge, not at a border.
QString ArchivePrintSetup::columnWidthText(int c) const
{
    const double f = landscape_ ? 1.3 : 1.98;
    double width = 0;
    if (c == 1)
        width = border(1) / f - border(0);
    else if (c <= 5)
        width = (border(c) - border(c - 1)) / f;
    else
        width = (PreviewWidth - border(5)) / f;
    return widthTextOf(width, locale_);
}

void ArchivePrintSetup::setLandscape(bool ticked)
{
    if (landscape_ == ticked)
        return;
    landscape_ = ticked;
    UpdatePrintArea();
}

void ArchivePrintSetup::setMargin(bool ticked)
{
    if (margin_ == ticked)
        return;
    margin_ = ticked;
    UpdatePrintArea();
}

void ArchivePrintSetup::press(int c)
{
    indexX_ = c;
    status_ = QStringLiteral(" Bereit ...");
}

void ArchivePrintSetup::narrowStep()
{
    const int c = indexX_;
    // Tested before the step, so the gap can end at 450: 460 still passes and loses 10. The
    // borders to the right move along, which keeps the widths of the columns between them.
    if (static_cast<float>(border(c) - border(c - 1)) < PrintNarrowestGap)
        return;
    for (int k = c; k <= Columns; ++k)
        setPosition(k, border(k) - 10);
}

void ArchivePrintSetup::widenStep()
{
    // The limit applies to the last shown border, the one before the first hidden: with only
    // column 1 on that is border 1, which stops at 8800.
    int firstHidden = Columns + 1;
    for (int k = 1; k <= Columns; ++k) {
        if (!borderShown(k)) {
            firstHidden = k;
            break;
        }
    }
    if (border(firstHidden - 1) >= PrintWidestBorder)
        return;
    for (int k = indexX_; k <= Columns; ++k)
        setPosition(k, border(k) + 10);
}

void ArchivePrintSetup::UpdatePrintArea()
{
    printerName_ = printer_.name();
    printer_.setLandscape(landscape_);
    status_ = landscape_ ? QStringLiteral(" Querformat ...") : QStringLiteral(" Hochformat ...");
    pages_ = 1 + titles_ / (landscape_ ? 42 : 65);
    const QSize area = printer_.printableArea();
    dimensions_ = QStringLiteral("Druckbereich:  Breite = %1 [Pixel]  Höhe = %2 [Pixel]")
                      .arg(area.width() - Rand)
                      .arg(area.height());
    if (!printer_.landscape()) {
        pagePicture_ = QRect(1320, 220, 255, 375);
        at(x_, 0) = margin_ ? Rand : 0;
    } else {
        // The margin is for portrait pages only.
        if (margin_) {
            // Cleared before the nested call, which therefore does not nest again.
            margin_ = false;
            UpdatePrintArea();
        }
        at(x_, 0) = 0;
        pagePicture_ = QRect(1320, 280, 375, 255);
    }
    at(nameLeft_, 1) = border(0) + 45;
    for (int c = 1; c <= Columns; ++c)
        at(widthText_, c) = columnWidthText(c);
}

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    while (i < text.size() && text[i].isDigit())
        ++i;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].isDigit())
            ++i;
    }
    // An exponent counts only when digits follow it.
    if (i + 1 < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (text[j] == u'-' || text[j] == u'+')
            ++j;
        if (j < text.size() && text[j].isDigit()) {
            while (j < text.size() && text[j].isDigit())
                ++j;
            i = j;
        }
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0;
}

QString widthTextOf(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // With a decimal comma 1111.11 is written 1111,11, read back as 1111 and shown so.
    return plain.toString(leadingNumber(plain.toString(value, 'g', 15)), 'g', 15);
}

std::optional<QString> FitTextToWidth(const QString& text, double widthTwips,
                                      const std::function<double(const QString&)>& measureTwips)
{
    const auto available = static_cast<float>(widthTwips - 5 * kTwipsPerPixel);
    // Most texts fit whole: one measure.
    if (measureTwips(text) <= available)
        return text;
    qsizetype fitting = 0;
    // Stops at the first start that is too wide, which relies on longer starts not measuring
    // narrower. With 7 of 10 characters fitting, the result is the first 4 and the dots.
    for (qsizetype i = 1; i <= text.size(); ++i) {
        if (measureTwips(text.left(i)) > available)
            break;
        fitting = i;
    }
    // Reached with an empty text when even that measures wider than the room: 0 equals 0, and the
    // empty text comes back instead of none.
    if (fitting == text.size())
        return text;
    if (fitting < 3)
        return std::nullopt;
    return text.left(fitting - 3) + QStringLiteral("...");
}

} // namespace sonavi
