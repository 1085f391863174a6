#pragma once
// The one way a number read from a file (settings, state files, value lists) becomes a value: a text that is
// no number, a value that is not finite or one outside the range the caller can hold counts as missing, and
// the caller's default applies.

#include <QString>
#include <QVariant>
#include <cfloat>
#include <optional>

namespace sonavi {

// Twips of window and column geometry: whatever fits an int.
inline constexpr double kTwipLow = -2147483648.0;
inline constexpr double kTwipHigh = 2147483647.0;

// The number in C notation (blanks around it ignored), when it is finite and within low..high.
std::optional<double> fileNumber(const QString& text, double low = -DBL_MAX, double high = DBL_MAX);
// A value-list value: a number, or a text holding one.
std::optional<double> fileNumber(const QVariant& value, double low = -DBL_MAX, double high = DBL_MAX);
// The number rounded half to even, when it is finite and fits an int.
std::optional<int> fileInt(const QString& text);

} // namespace sonavi
