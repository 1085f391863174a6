/*
 * Turns a duration into clock text, rounding before it splits: 3599.6 becomes 3600 and gives
 * "01:00:00", and negative durations give "00:00".
 */
#include "cd/cdtime.h"

#include <cmath>

namespace sonavi {

QString Seconds2HMS(double seconds)
{
    const qint64 total = std::max<qint64>(0, qint64(std::nearbyint(seconds)));
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const qint64 h = total / 3600;
    const QString ms = two(total / 60 % 60) + QLatin1Char(':') + two(total % 60);
    return h > 0 ? two(h) + QLatin1Char(':') + ms : ms;
}

} // namespace sonavi
