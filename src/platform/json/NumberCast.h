#pragma once
// Narrowing a parsed JSON number without undefined behaviour. The library's own
// get<int>() on 1e300 or get<std::int64_t>() on 2^64-1 converts out of range (a
// float) or wraps (an unsigned); outside input must be checked first.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace zorvik {

// Values beyond float's range become infinities, as IEEE arithmetic would give.
inline float ToFloatSaturated(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// `j` as an `Int` when it is an integer (written without a fraction or an
// exponent) within [low, high]; nullopt for anything else, a float such as 3.0 included.
template <class Int, class Json>
std::optional<Int> JsonInteger(const Json& j, Int low = std::numeric_limits<Int>::min(),
                               Int high = std::numeric_limits<Int>::max()) {
    if (j.is_number_unsigned()) {
        const auto v = j.template get<std::uint64_t>();
        if (std::cmp_less(v, low) || std::cmp_greater(v, high)) return std::nullopt;
        return static_cast<Int>(v);
    }
    if (j.is_number_integer()) {
        const auto v = j.template get<std::int64_t>();
        if (std::cmp_less(v, low) || std::cmp_greater(v, high)) return std::nullopt;
        return static_cast<Int>(v);
    }
    return std::nullopt;
}

}  // namespace zorvik
