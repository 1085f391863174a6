#pragma once

#include <cmath>
#include <cstdint>

namespace sonavi {

// Computed numbers that become integers (volumes, sample rates, byte positions, seconds) round
// to the nearest integer, halves to the even neighbour.
inline std::int64_t roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    std::int64_t result = static_cast<std::int64_t>(floor);
    if (diff > 0.5 || (diff == 0.5 && (result % 2 != 0)))
        ++result;
    return result;
}

inline int roundToInt(double value) { return static_cast<int>(roundHalfEven(value)); }

} // namespace sonavi
