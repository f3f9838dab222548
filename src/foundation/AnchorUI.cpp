#include "foundation/AnchorUI.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace zorvik {

void AnchorUI::Start() {
    cam = Camera::main();
    rectTransform = RectTransform::Of(gameObject());
}

void AnchorUI::LateUpdate() {
    Transform* target = objectToFollow.Get();
    // A marker kept across a retry outlives the camera it found first.
    if (!cam) cam = Camera::main();
    Camera* camera = cam.Get();
    if (!target || !camera || !rectTransform) return;
    Vector3 screen = camera->WorldToScreenPoint(target->position());
    // A UI object's Transform position is its pivot in screen pixels; its layout
    // folds the move into the anchored position.
    Transform& self = transform();
    self.SetPosition({screen.x + offset.x, screen.y + offset.y, self.position().z});
}

}  // namespace zorvik
