#pragma once

#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "world/MapType.h"

namespace zorvik {

// A plane's landing score class: 1, 2 or 3 points.
enum class PlaneType : std::int32_t { One = 0, Two = 1, Three = 2 };

inline int LandingScore(PlaneType type) { return static_cast<int>(type) + 1; }

// One look of the start platform: the child shown while `type` is the selected map.
struct FirstPlanType {
    MapType type = MapType::Max;
    Ref<GameObject> go;
};

}  // namespace zorvik
