/*
 * Converts cue points between text and float seconds, trying the default locale first and C
 * notation second when reading.
 */
#include "core/cuetext.h"

#include <QLocale>

namespace sonavi {

std::optional<float> cueSeconds(const QString& text)
{
    bool ok = false;
    float seconds = QLocale().toFloat(text.trimmed(), &ok);
    if (!ok)
        seconds = QLocale::c().toFloat(text.trimmed(), &ok);
    return ok ? std::optional<float>(seconds) : std::nullopt;
}

QString cueText(float seconds)
{
    QLocale locale;
    // Otherwise 1234.5 would gain a group separator, "1.234,5" in German.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(seconds, 'g', 7);
}

} // namespace sonavi
