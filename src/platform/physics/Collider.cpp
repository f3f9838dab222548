/*
 * Ties a collider's life on its object to the physics world. Attaching registers it and detaching
 * unregisters it, while changes of flags or activation only queue it through Touch, so contacts
 * follow at the next step.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace zorvik {

// A copy (Instantiate) takes the settings, not the registration.
Collider::Collider(const Collider& other) : Component(other), enabled_(other.enabled_), isTrigger_(other.isTrigger_) {}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void Collider::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    if (world_) world_->Touch(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    if (world_) world_->Touch(*this);
}

// When this returns early, world_ stays null and the other methods here skip the world.
void Collider::OnAttached() {
    // Colliders in the template library never take part.
    Scene* scene = gameObject().scene();
    if (!scene || !scene->isLive()) return;
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(*this);
}

void Collider::OnDetached() {
    if (world_) world_->Unregister(*this);
}

void Collider::OnActiveInHierarchyChanged() {
    if (world_) world_->Touch(*this);
}

}  // namespace zorvik
