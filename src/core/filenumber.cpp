/*
 * Parses numbers so that unusable input comes back as an empty optional; both fileNumber overloads
 * end in the same finiteness and range check, and fileInt builds on the text one.
 */
#include "core/filenumber.h"

#include "core/rounding.h"

#include <cmath>

namespace sonavi {

namespace {
std::optional<double> within(double value, double low, double high)
{
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!std::isfinite(value) || value < low || value > high)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<double> fileNumber(const QString& text, double low, double high)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? within(value, low, high) : std::nullopt;
}

std::optional<double> fileNumber(const QVariant& value, double low, double high)
{
    // Texts take the other overload, which trims them first.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        return fileNumber(value.toString(), low, high);
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? within(number, low, high) : std::nullopt;
}

std::optional<int> fileInt(const QString& text)
{
    const auto value = fileNumber(text);
    return value ? roundedInt(*value) : std::nullopt;
}

} // namespace sonavi
