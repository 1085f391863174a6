/*
 * Turns stored setting texts into flags and choices and back. Of the three tests for 1, " 1" fails
 * only isExactlyOne, and "01" passes only isWholeNumberOne.
 */
#include "core/config.h"

#include "core/filenumber.h"

namespace sonavi {

KeptFlag KeptFlag::read(const QString& text)
{
    KeptFlag flag;
    flag.on_ = isOneTrimmed(text);
    flag.text_ = text;
    return flag;
}

QString KeptFlag::flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

bool isExactlyOne(const QString& text) { return text == QLatin1String("1"); }

bool isOneTrimmed(const QString& text) { return isExactlyOne(text.trimmed()); }

bool isWholeNumberOne(const QString& text) { return text.toInt() == 1; }

EqualizerSwitch equalizerSwitch(const QString& text)
{
    const std::optional<double> number = fileNumber(text);
    // An empty optional equals no number, so unreadable text falls through both comparisons to
    // Neither, as "2" does.
    if (number == 1.0)
        return EqualizerSwitch::On;
    return number == 0.0 ? EqualizerSwitch::Off : EqualizerSwitch::Neither;
}

bool isBigButtons(const QString& text) { return text == QLatin1String("gross"); }

QString buttonSizeText(bool big) { return big ? QStringLiteral("gross") : QStringLiteral("klein"); }

} // namespace sonavi
