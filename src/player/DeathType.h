#pragma once

#include <cstdint>

namespace zorvik {

// How a run ended.
enum class DeathType : std::int32_t { Damage = 0, Fall = 1, OutOfView = 2 };

const char* DeathTypeName(DeathType type);

}  // namespace zorvik
