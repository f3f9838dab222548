/*
 * Holds a body's settings and motion for the physics world to step. Continuous forces and
 * requested moves wait here for the next fixed step, while impulses and direct placement act at
 * once.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace zorvik {

// A copy (Instantiate) takes the settings and the motion, not the registration.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      constraints_(other.constraints_),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_) {}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        // Calls add up until the step: 10 on a mass of 2 adds 5. SetMass keeps the divisor above
        // zero.
        case ForceMode::Force: pendingAcceleration_ += force / mass_; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: velocity_ += force / mass_; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
}

void Rigidbody::SetIsKinematic(bool value) {
    if (value == isKinematic_) return;
    isKinematic_ = value;
    // Proxies cache whether their body is dynamic, so without this flag contacts would follow the
    // old kind.
    if (world_) world_->bodiesChanged_ = true;
}

Vector3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::SetPosition(Vector3 p) {
    // Drops a waiting MovePosition, which would otherwise override this placement at the next
    // step.
    movePending_ = false;
    transform().SetPosition(p);
}

void Rigidbody::MovePosition(Vector3 p) {
    // With no world, no step would carry out the move.
    if (!world_) {
        transform().SetPosition(p);
        return;
    }
    movePosition_ = p;
    movePending_ = true;
}

void Rigidbody::OnAttached() {
    Scene* scene = gameObject().scene();
    if (!scene || !scene->isLive()) return;
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RegisterBody(*this);
}

void Rigidbody::OnDetached() {
    if (world_) world_->UnregisterBody(*this);
}

}  // namespace zorvik
