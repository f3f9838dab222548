/*
 * Produces repeatable random numbers for the shared Random sequence and for separate RandomStream
 * objects. Both run the same helpers on their own state and increment, so equal seeds and equal
 * calls give equal results.
 */
#include "platform/core/Random.h"

namespace zorvik {

// PCG32: small, fast and the same on every platform and standard library.
std::uint64_t Random::state_ = 0x853c49e6748fea9bULL;
std::uint64_t Random::increment_ = 0xda3e39cb94b95bdbULL;
std::uint64_t Random::seed_ = 0;

namespace {

std::uint32_t Step(std::uint64_t& state, std::uint64_t increment) {
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // A rotation to the right by rot. The mask turns the left shift into 0 when rot is 0, as
    // shifting 32 bits by 32 is undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void Seed(std::uint64_t& state, std::uint64_t& increment, std::uint64_t seed) {
    state = 0;
    // The increment must be odd for the generator to run through its full period.
    increment = (seed << 1u) | 1u;
    Step(state, increment);
    state += seed ^ 0x9E3779B97F4A7C15ULL;
    Step(state, increment);
}

// 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come up.
float Unit(std::uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }

// Rejection keeps every value equally likely.
template <class Next>
int IntIn(int minInclusive, int maxExclusive, Next next) {
    // An empty or reversed range draws nothing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because the distance between two ints can overflow an int.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // This is 2^32 mod span. For span 10 it is 6: draws 0 to 5 are rejected, and the 4294967290
    // left divide evenly by 10.
    std::uint32_t threshold = (0u - span) % span;
    std::uint32_t r;
    do {
        r = next();
    } while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % span);
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed) { Seed(state_, increment_, seed); }
std::uint32_t RandomStream::NextUInt() { return Step(state_, increment_); }
float RandomStream::value() { return Unit(NextUInt()); }
float RandomStream::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}
int RandomStream::Range(int minInclusive, int maxExclusive) {
    return IntIn(minInclusive, maxExclusive, [this] { return NextUInt(); });
}

void Random::InitState(std::uint64_t seed) {
    // Kept apart from state_, which moves with every draw, so that Stream gives the same result
    // for a salt however many numbers have been drawn.
    seed_ = seed;
    Seed(state_, increment_, seed);
}

RandomStream Random::Stream(std::uint64_t salt) {
    // Mixed so that nearby salts give unrelated streams.
    std::uint64_t z = seed_ + 0x9E3779B97F4A7C15ULL * (salt + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return RandomStream(z ^ (z >> 31));
}

std::uint32_t Random::NextUInt() { return Step(state_, increment_); }

float Random::value() { return Unit(NextUInt()); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // The int range may take more than one draw, since rejected values are drawn again.
    return IntIn(minInclusive, maxExclusive, [] { return NextUInt(); });
}

}  // namespace zorvik
