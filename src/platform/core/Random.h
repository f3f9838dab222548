#pragma once
// The one seedable random source. Range(float, float) includes both ends;
// Range(int, int) excludes the upper end.

#include <cstdint>

namespace zorvik {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static float value();                    // in [0, 1]
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);
    static std::uint32_t NextUInt();

private:
    static std::uint64_t state_;
    static std::uint64_t increment_;
};

}  // namespace zorvik
