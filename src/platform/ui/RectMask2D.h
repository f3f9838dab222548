#pragma once
// RectMask2D: clips drawing and hit testing of everything below it to its own
// rectangle (a scroll view's viewport).

#include "platform/core/Component.h"

namespace zorvik {

class RectMask2D : public Component {
    ZV_COMPONENT(RectMask2D)
};

}  // namespace zorvik
