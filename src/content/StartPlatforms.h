#pragma once
// The start platform's looks: one per map, made of coloured primitives after the
// map's `startPlatform` in content/maps.json (its shape and its two colours).
// Every look stands on the same landing box, 2.4 wide and 2.0 deep, with its top
// face at the platform's origin, so the shape changes what a player sees and
// nothing of where the character stands.

#include "platform/core/GameObject.h"
#include "world/MapLook.h"

namespace zorvik {

// Builds `look` under `parent` as a scene object named `look.object`; a shape the
// looks' reader would refuse builds a plain slab.
GameObject& BuildStartPlatform(const StartPlatformLook& look, Transform& parent);

}  // namespace zorvik
