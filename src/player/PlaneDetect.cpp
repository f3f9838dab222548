#include "player/PlaneDetect.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"
#include "world/DecoController.h"

namespace zorvik {

PlaneDetect::PlaneDetect() {
    // A row holds a handful of planes; a pending warp sees each pass a few times.
    plans.reserve(32);
    scratch_.reserve(32);
    cached_.reserve(32);
    safe_.reserve(32);
}

void PlaneDetect::OnTriggerEnter(Collider& other) {
    // A landing surface only: not the player, items, decorations or the start platform.
    if (!other.enabled() || !other.CompareTag("Plane") || other.isTrigger()) return;
    if (!other.gameObject().GetComponentInChildren<DecoController>()) return;
    plans.emplace_back(other.gameObject());
}

GameObject* PlaneDetect::plane() {
    if (_plane) return _plane.Get();
    _plane = GetClosetPlane(plans);
    return _plane.Get();
}

GameObject* PlaneDetect::GetClosetPlane(const std::vector<Ref<GameObject>>& Collect) {
    scratch_.clear();
    for (const Ref<GameObject>& r : Collect) {
        GameObject* go = r.Get();
        scratch_.push_back(go && go->activeInHierarchy() ? go : nullptr);
    }
    Vector3 from = playerController ? playerController->transform().position() : transform().position();
    return GameManager::NearestPlane(scratch_, from, cached_, safe_);
}

void PlaneDetect::ClearPlane() {
    _plane.Reset();
    plans.clear();
}

}  // namespace zorvik
