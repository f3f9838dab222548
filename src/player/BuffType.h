#pragma once
// The kinds of timed power-up the player can carry.

#include <cstdint>

namespace zorvik {

enum class BuffType : std::int32_t { None = 0, Shield = 1, Magnet = 2 };

}  // namespace zorvik
