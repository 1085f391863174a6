#include "cd/burnfigures.h"

#include "core/rounding.h"

namespace sonavi {

namespace {
// A number as text with up to 15 significant digits and the given decimal sign, never in exponent form.
QString burnNumberText(double value, QChar decimal)
{
    QString text = QString::number(value, 'g', 15);
    if (text.contains(u'e'))
        text = QString::number(value, 'f', 0);
    return text.replace(u'.', decimal);
}

// The leading number of text: digits with at most one decimal point; 0 when there is none.
double leadingNumber(const QString& text)
{
    qsizetype end = 0;
    if (end < text.size() && text[end] == u'-')
        ++end;
    bool point = false;
    while (end < text.size() && (text[end].isDigit() || (text[end] == u'.' && !point))) {
        point = point || text[end] == u'.';
        ++end;
    }
    return text.left(end).toDouble();
}
} // namespace

qint64 burnWholeMiB(qint64 bytes)
{
    constexpr qint64 mib = 1048576;
    const qint64 whole = bytes / mib;
    const qint64 rest = bytes % mib;
    if (2 * rest > mib || (2 * rest == mib && whole % 2 != 0))
        return whole + 1;
    return whole;
}

DiscRoom discRoom(qint64 capacityBytes, const QLocale& locale)
{
    const QString shown = burnNumberText(double(capacityBytes) / 1060000.0, locale.decimalPoint().at(0));
    DiscRoom room;
    room.value = leadingNumber(shown);
    room.text = burnNumberText(room.value, locale.decimalPoint().at(0));
    return room;
}

qint64 burnFilesBytes(const QList<qint64>& sizes)
{
    qint64 bytes = 0;
    for (const qint64 size : sizes)
        bytes += inWholeBlocks(size, 2048);
    return bytes;
}

QString burnSpeedText(int kilobytesPerSecond)
{
    return QStringLiteral("%1 KB/s (%2x)").arg(kilobytesPerSecond).arg(kilobytesPerSecond / 176);
}

QString burnDriveOf(const QString& entry)
{
    const qsizetype colon = entry.indexOf(QStringLiteral(": "));
    return colon < 0 ? entry : entry.left(colon);
}

} // namespace sonavi
