#pragma once
// Rigidbody: makes an object's colliders move as one body.
//
// A kinematic body follows its transform (the game moves it); it pushes dynamic
// bodies and takes part in trigger contacts, but forces do not move it. A
// dynamic body is moved by the physics world each fixed step: gravity, forces,
// drag, then it is pushed out of the solid colliders it sank into.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace zorvik {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass-dependent, spread over the step
    Acceleration,    // mass-independent, spread over the step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // mass-independent, at once
};

// Axes a dynamic body may not move or turn along.
enum RigidbodyConstraints : unsigned {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody final : public Component {
    ZV_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value) { useGravity_ = value; }
    float mass() const { return mass_; }
    void SetMass(float value) { mass_ = value > 1e-7f ? value : 1e-7f; }
    float drag() const { return drag_; }
    void SetDrag(float value) { drag_ = value < 0 ? 0 : value; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value) { angularDrag_ = value < 0 ? 0 : value; }
    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned flags) { constraints_ = flags; }

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v) { velocity_ = v; }
    Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second
    void SetAngularVelocity(Vector3 w) { angularVelocity_ = w; }

    // Impulse and VelocityChange change the velocity at once; Force and
    // Acceleration are applied over the next fixed step. Kinematic bodies ignore forces.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    // The body's world position (its transform's).
    Vector3 position() const;
    void SetPosition(Vector3 p);
    // Moves the body to `p` at the next fixed step.
    void MovePosition(Vector3 p);

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    friend class PhysicsWorld;

    bool isKinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    unsigned constraints_ = kFreezeNone;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 pendingAcceleration_;  // from Force/Acceleration, cleared each step
    Vector3 movePosition_;
    bool movePending_ = false;

    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

}  // namespace zorvik
