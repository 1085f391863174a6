/*
 * Reads play lengths into seconds with one loop for one to three parts, and writes seconds back as
 * text.
 */
#include "core/playlength.h"

#include "core/rounding.h"

#include <QStringList>

namespace sonavi {

std::optional<qint64> playLength(const QString& text)
{
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() > 3)
        return std::nullopt;
    qint64 seconds = 0;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        bool ok = false;
        // An empty text still splits into one empty part, which fails here: it gives none, not 0.
        const qint64 value = parts[k].toLongLong(&ok);
        // Every part after the first counts up to 59.
        if (!ok || value < 0 || parts[k].startsWith(u'+') || (k > 0 && value > 59))
            return std::nullopt;
        // "1:02:03" runs through 1, 62 and 3723.
        seconds = addSaturated(multiplySaturated(seconds, 60), value);
    }
    return seconds;
}

qint64 playLengthSeconds(const QString& text) { return playLength(text).value_or(0); }

QString playingTimeText(qint64 seconds)
{
    // 3725 gives 1, 2 and 5, so "01:02:05"; from 100 hours on the first part grows wider.
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds - 3600 * h) / 60;
    const qint64 s = seconds - 3600 * h - 60 * m;
    const auto part = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return part(h) + u':' + part(m) + u':' + part(s);
}

} // namespace sonavi
