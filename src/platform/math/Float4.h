#pragma once
// Float4: four floats worked on side by side, for the few loops that run for every
// object every frame (world matrices, collider bounds). Each lane does exactly what
// the plain float code would, in the same order, so results are the same to the bit.

#include <cstdint>
#include <cstring>

namespace zorvik {

using Float4 = float __attribute__((vector_size(16)));

inline Float4 LoadFloat4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StoreFloat4(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }

// The sign bit cleared, as std::abs does (-0 becomes +0).
inline Float4 Abs(Float4 v) {
    using Bits = std::uint32_t __attribute__((vector_size(16)));
    Bits b;
    std::memcpy(&b, &v, sizeof b);
    b &= 0x7fffffffu;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

}  // namespace zorvik
