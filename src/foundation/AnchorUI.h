#pragma once
// AnchorUI: keeps a UI element over an object of the 3D scene (the markers
// above decorations). After all other per-frame work, so the followed object
// and the camera have already moved this frame, the element's pivot is put at
// the object's screen point plus `offset`.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace zorvik {

class Camera;
class RectTransform;

class AnchorUI : public Behaviour {
    ZV_COMPONENT(AnchorUI)
public:
    Ref<Transform> objectToFollow;   // none: the element stays where it is
    Vector2 offset;                  // screen pixels
    Ref<RectTransform> rectTransform;
    Ref<Camera> cam;

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace zorvik
