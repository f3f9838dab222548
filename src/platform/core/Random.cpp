#include "platform/core/Random.h"

namespace zorvik {

// PCG32: small, fast and the same on every platform and standard library.
std::uint64_t Random::state_ = 0x853c49e6748fea9bULL;
std::uint64_t Random::increment_ = 0xda3e39cb94b95bdbULL;

void Random::InitState(std::uint64_t seed) {
    state_ = 0;
    increment_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += seed ^ 0x9E3779B97F4A7C15ULL;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come up.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    std::uint32_t threshold = (0u - span) % span;
    std::uint32_t r;
    do {
        r = NextUInt();
    } while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % span);
}

}  // namespace zorvik
