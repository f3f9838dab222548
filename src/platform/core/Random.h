#pragma once
// The one seedable random source. Range(float, float) includes both ends;
// Range(int, int) excludes the upper end.
//
// RandomStream is a source of its own, seeded from the launch's seed and a salt:
// a part that draws only now and then (the map selector's deal), or whose draws
// change nothing in play (which ad network shows, which jump voice sounds, when a
// light flickers), takes its numbers there, so its draws leave the main sequence,
// and every seeded run that follows it, exactly as they were; a seeded launch still
// deals the same.

#include <cstdint>

namespace zorvik {

class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed);
    float value();  // in [0, 1]
    float Range(float minInclusive, float maxInclusive);
    int Range(int minInclusive, int maxExclusive);
    std::uint32_t NextUInt();

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

class Random {
public:
    static void InitState(std::uint64_t seed);
    static float value();                    // in [0, 1]
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);
    static std::uint32_t NextUInt();
    // A stream of its own for `salt`, derived from the last InitState seed.
    static RandomStream Stream(std::uint64_t salt);

private:
    static std::uint64_t state_;
    static std::uint64_t increment_;
    static std::uint64_t seed_;
};

}  // namespace zorvik
