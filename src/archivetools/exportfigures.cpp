/*
 * Turns playlist rows and file lengths into the numbers and texts of an export. Rows are copied
 * out of the playlist first; a walk then adds up durations and lengths through a look the caller
 * supplies, and the sums feed the need, gauge and space functions. Shown figures are rounded,
 * while the space check compares whole bytes. Only the totals keep state between calls.
 */
#include "archivetools/exportfigures.h"

#include "core/playlength.h"
#include "core/rounding.h"
#include "playlists/Playlist.h"

#include <QFileInfo>
#include <cmath>

namespace sonavi {

namespace {

// A number with a fixed count of decimals in the user's format, halves away from zero.
QString exportFixed(double value, int decimals, const QLocale& locale)
{
    const double scale = std::pow(10.0, decimals);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // A tiny nudge keeps 4.7625 from printing as 4.7 because of its binary form.
    return plain.toString(std::round(value * scale * (1 + 1e-12)) / scale, 'f', decimals);
}

} // namespace

QString exportPlayTime(qint64 seconds)
{
    // 3725 seconds split into 1, 2 and 5, giving 01:02:05; the width of 2 is a minimum, so 100
    // hours keep three digits.
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds - 3600 * hours) / 60;
    const qint64 rest = seconds - 3600 * hours - 60 * minutes;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(rest, 2, 10, QLatin1Char('0'));
}

double exportWavNeedMb(qint64 seconds)
{
    // 250 seconds make 42.5, cut to 42; exportWavNeedBytes keeps the half, as 45687500 bytes.
    return std::floor(static_cast<double>(seconds) * 0.17);
}

QString exportWavNeed(qint64 seconds, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(static_cast<qint64>(exportWavNeedMb(seconds))) + QStringLiteral(" MB");
}

double exportMp3NeedMb(qint64 bytes)
{
    return static_cast<double>(bytes) / 1000000.0 * 0.9525;
}

QString exportMp3Need(qint64 bytes, const QLocale& locale)
{
    return exportFixed(exportMp3NeedMb(bytes), 1, locale) + QStringLiteral(" MB");
}

double exportDriveMb(qint64 bytes)
{
    return static_cast<double>(bytes) / 1075000.0;
}

QString exportDriveFigure(qint64 bytes, const QLocale& locale)
{
    return exportFixed(exportDriveMb(bytes), 2, locale) + QStringLiteral(" MB");
}

qint64 exportMp3NeedBytes(const std::vector<qint64>& lengths, qint64 block)
{
    qint64 need = 0;
    // Rounded file by file, not as a sum: two files of 5000 bytes on blocks of 4096 take 16384,
    // where their total would round to 12288.
    for (const qint64 length : lengths)
        need += inWholeBlocks(length, block);
    return need;
}

qint64 exportWavNeedBytes(qint64 seconds)
{
    return multiplySaturated(seconds, 182750); // 0.17 x 1075000
}

bool exportTooLittleSpace(qint64 needBytes, qint64 freeBytes)
{
    // A full volume fails even a need of 0, which the comparison alone would let pass.
    return freeBytes <= 0 || needBytes > freeBytes;
}

QString exportBurnSize(qint64 bytes, const QLocale& locale)
{
    return exportFixed(static_cast<double>(bytes) / 1048576.0, 4, locale) + QStringLiteral(" MB");
}

std::vector<ExportTitle> exportTitles(const Playlist& playlist)
{
    std::vector<ExportTitle> titles;
    const int rows = playlist.count();
    titles.reserve(size_t(std::max(rows, 0)));
    for (int row = 1; row <= rows; ++row) {
        const std::optional<PlaylistEntry> entry = playlist.entry(row);
        if (!entry)
            break;
        titles.push_back({entry->Zeit, entry->Pfad});
    }
    return titles;
}

ExportFileFacts exportFileFacts(const QString& path)
{
    // One status read answers both.
    const QFileInfo file(path);
    ExportFileFacts facts;
    facts.there = !path.isEmpty() && file.exists() && !file.isDir();
    // A device is there but gets no length, so a walk counts the last known length for it.
    if (file.isFile())
        facts.length = file.size();
    return facts;
}

bool ExportTotals::walk(const std::vector<ExportTitle>& titles, const ExportFileLook& look)
{
    for (const ExportTitle& title : titles) {
        // A row without a readable duration adds the last one again: 200 and then an unreadable
        // text make 400.
        if (const std::optional<qint64> duration = playLength(title.zeit))
            lastSeconds = *duration;
        seconds = addSaturated(seconds, lastSeconds);
        const ExportFileFacts file = look(title.path);
        if (file.length)
            lastBytes = *file.length;
        bytes += lastBytes;
        lengths.push_back(lastBytes);
        // Tested after the sums, so the missing title is already counted in them.
        if (!file.there)
            return false;
    }
    return true;
}

ExportGauge exportGauge(double free, double need, int widthTwips)
{
    ExportGauge gauge;
    // Nothing free leaves the length at 0 and avoids the division. With 200 free, 50 needed and a
    // width of 4000 the bar is 1000 long.
    if (free != 0)
        gauge.lengthTwips = std::clamp(roundToInt(need / free * widthTwips), 0, widthTwips);
    gauge.colour = free > need ? QColor(0, 255, 0) : QColor(255, 0, 0);
    if (free == 0)
        gauge.colour = Qt::black;
    return gauge;
}

QString exportTargetFolder(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

QString exportWavName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // "a.b.mp3" becomes "a.b.wav"; a name without a dot just gains the ending.
    return (dot < 0 ? fileName : fileName.left(dot)) + QStringLiteral(".wav");
}

} // namespace sonavi
