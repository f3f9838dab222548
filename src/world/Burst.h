#pragma once
// The short particle burst shown where an item or a decoration was taken or broken.

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace zorvik {

class GameObject;

// Creates `burstTemplate` at `position`, turned -90 degrees about x, plays it and
// destroys it a second later. Nothing happens without a template.
void ShowBurst(const Ref<GameObject>& burstTemplate, Vector3 position);

}  // namespace zorvik
