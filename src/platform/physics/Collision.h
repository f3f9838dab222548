#pragma once
// What a behaviour is told about a collision: the other side of the contact.
// The pointers are valid for the duration of the callback only; keep a Ref to
// hold on to anything across frames.

#include "platform/math/Vector.h"

namespace zorvik {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;    // middle of the overlap of the two boxes
    Vector3 normal;   // unit axis pointing from the other collider towards this one
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, or null for a static one
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // its transform
    Vector3 relativeVelocity;          // this side's velocity minus the other's, before the contact was resolved
    ContactPoint contact;
};

}  // namespace zorvik
