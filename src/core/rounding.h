#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

namespace sonavi {

// Computed numbers that become integers (volumes, sample rates, byte positions, seconds) round
// to the nearest integer, halves to the even neighbour. A value beyond the 64-bit range saturates and
// NaN gives 0, so that no cast is ever undefined; numbers from files go through roundedInt instead.
inline std::int64_t roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775807.0)
        return INT64_MAX;
    if (value <= -9223372036854775808.0)
        return INT64_MIN;
    const double floor = std::floor(value);
    const double diff = value - floor;
    std::int64_t result = static_cast<std::int64_t>(floor);
    if (diff > 0.5 || (diff == 0.5 && (result % 2 != 0)))
        ++result;
    return result;
}

// The rounded value, or nullopt when it is not finite or does not fit an int.
inline std::optional<int> roundedInt(double value)
{
    if (!(value > INT_MIN - 1.0 && value < INT_MAX + 1.0))
        return std::nullopt;
    const std::int64_t r = roundHalfEven(value);
    if (r < INT_MIN || r > INT_MAX)
        return std::nullopt;
    return static_cast<int>(r);
}

// The bytes a length takes in whole blocks of a volume; a block of 0 (unknown) takes the length as it is.
inline std::int64_t inWholeBlocks(std::int64_t bytes, std::int64_t block)
{
    return block > 0 ? (bytes + block - 1) / block * block : bytes;
}

// Counts that add up (seconds, bytes) stop at the 64-bit range rather than wrap.
inline std::int64_t addSaturated(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? (b > 0 ? INT64_MAX : INT64_MIN) : sum;
}
inline std::int64_t multiplySaturated(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? ((a < 0) == (b < 0) ? INT64_MAX : INT64_MIN) : product;
}

// Saturates at the int range (NaN gives 0).
inline int roundToInt(double value)
{
    const std::int64_t r = roundHalfEven(value);
    return static_cast<int>(r < INT_MIN ? INT_MIN : r > INT_MAX ? INT_MAX : r);
}

} // namespace sonavi
