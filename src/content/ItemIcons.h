#pragma once
// The flat icons of the two stocked items, drawn into small textures: a blue
// shield with a light rim and cross, and a red horseshoe magnet with silver tips.

#include "platform/ui/Image.h"

namespace zorvik::ItemIcons {

Sprite Shield();
Sprite Magnet();

}  // namespace zorvik::ItemIcons
