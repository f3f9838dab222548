#pragma once
// Narrowing a parsed JSON number to float without undefined behaviour: values
// beyond float's range become infinities, as IEEE arithmetic would give.

#include <cmath>
#include <limits>

namespace zorvik {

inline float ToFloatSaturated(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

}  // namespace zorvik
