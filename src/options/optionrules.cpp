/*
 * Holds stateless rules that turn setting texts into numbers and back, and reads and writes the
 * chart files. The functions can be called in any order; the three crossfade functions share one
 * table, so captions and intervals agree.
 */
#include "options/optionrules.h"

#include "automation/charts.h"
#include "core/valuelist.h"
#include "core/filewrites.h"
#include "core/recordfile.h"
#include "core/writewholefile.h"
#include "core/appinfo.h"

#include <QFile>
#include <QStringList>

namespace sonavi {

namespace {

constexpr int kMaximumScanSeconds = 60;

struct OptionsFadeSpeed {
    const char* text;
    int intervalMs;
};

// Searched in both directions with the first match winning, so captions and intervals must each
// stay unique.
constexpr OptionsFadeSpeed kOptionsFadeSpeeds[] = {
    {"sehr langsam", 60}, {"langsam", 45}, {"mittel", 30}, {"schnell", 15}, {"sehr schnell", 5},
};

} // namespace

QString scanIntervalRule(const QString& text)
{
    if (text.isEmpty())
        return text;
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts; the limit of 128 leaves only 0 to 9.
    while (digits < text.size() && text[digits].isDigit() && text[digits].unicode() < 128)
        ++digits;
    bool ok = false;
    const long long seconds = text.left(digits).toLongLong(&ok);
    // "12abc" gives "12" and "007" gives "7", while "abc", "61" and a number too long for long
    // long give "6". "0" stays "0".
    if (!ok || seconds > kMaximumScanSeconds)
        return QStringLiteral("6");
    return QString::number(seconds);
}

const QStringList& crossfadeSpeedTexts()
{
    // Built once at the first call and kept, so the returned reference stays valid.
    static const QStringList texts = [] {
        QStringList list;
        for (const OptionsFadeSpeed& speed : kOptionsFadeSpeeds)
            list << QString::fromUtf8(speed.text);
        return list;
    }();
    return texts;
}

std::optional<int> crossfadeIntervalFor(const QString& speed)
{
    for (const OptionsFadeSpeed& s : kOptionsFadeSpeeds)
        if (speed == QLatin1String(s.text))
            return s.intervalMs;
    return std::nullopt;
}

QString crossfadeSpeedFor(int intervalMs)
{
    for (const OptionsFadeSpeed& s : kOptionsFadeSpeeds)
        if (s.intervalMs == intervalMs)
            return QString::fromUtf8(s.text);
    return {};
}

int chartTitleCount(const QString& path)
{
    // Comes first so that the count finds a file even where none existed.
    createChartsFile(path);
    return RecordFile(path, ChartRecord::Length).count();
}

QByteArray chartLimitBytes(const QString& limit)
{
    // A null text would be written as an empty value, without the quotes.
    return formatValueList({QVariant(limit.isNull() ? QStringLiteral("") : limit)});
}

void writeChartLimit(const QString& path, const QString& limit) { writeWholeFileBeside(path, chartLimitBytes(limit)); }

QString chartLimitText(const QVariant& Titelbegrenzung)
{
    const QString limit = Titelbegrenzung.toString();
    return limit.isEmpty() ? QStringLiteral("200") : limit;
}

QString installedVersionText()
{
    QStringList parts = programVersion().split(u'.');
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    for (QString& part : parts)
        part = QString::number(part.toInt());
    return parts.mid(0, 3).join(u'.');
}

std::optional<int> fontPointSize(const QString& fontSizeName)
{
    static const std::pair<const char*, int> sizes[] = {{"klein", 8}, {"mittel", 10}, {"groß", 12}};
    // Compared as UTF-8, because "groß" holds a character outside ASCII.
    for (const auto& [name, points] : sizes)
        if (fontSizeName == QString::fromUtf8(name))
            return points;
    return std::nullopt;
}

} // namespace sonavi
