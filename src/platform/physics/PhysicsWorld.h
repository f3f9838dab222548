#pragma once
// PhysicsWorld: the engine module that steps the bodies and reports contacts.
//
// Each fixed step: kinematic bodies take their transforms as they are; dynamic
// bodies integrate gravity, forces and drag and are pushed out of solid
// colliders along the axis of least penetration, losing the velocity along that
// axis. Then a sort-and-sweep broad phase finds the overlapping pairs, and the
// pairs that started or ended since the last step are delivered as enter/exit
// messages after the step, so a callback may destroy or deactivate anything.
//
// What a step costs follows what changed: a step looks only at the colliders that are
// enabled on active objects (a pooled copy waiting hidden costs nothing), told of each
// change by the collider; a collider takes its bounds again only
// when its transform, shape or activation changed; the sweep keeps its order from
// the last step; pairs that can never report never enter the search: two colliders
// of one body, and two solid boxes neither of which the world moves (static or
// kinematic). For that the search runs on groups: the live colliders of one body
// under the box that holds them all (a static collider is a group of its own), and
// only the colliders of two groups whose boxes meet are tested against each other.
// A sliding plane with its items is then one entry of the sweep instead of several
// that all overlap each other.
//
// Which pairs report (the rules of the engines we follow):
//   trigger:   at least one collider is a trigger and at least one has a body
//              (kinematic counts);
//   collision: neither is a trigger and at least one body is dynamic;
//   nothing between colliders of the same body, or between two static colliders.
// Messages go to the behaviours of both colliders' objects and, when a
// collider's body sits on an ancestor, to the body's object as well; like the
// engines we follow, a disabled behaviour on an active object hears them too,
// an inactive object hears nothing.
//
// A contact ends (exit) when the boxes part, when a collider is disabled or its
// object deactivated (reported at the next step), and when a collider is
// destroyed: then at once, while it still exists, and only to the live
// behaviours of the other side. Such a callback must not destroy objects
// immediately (Destroy, which waits for the end of the frame, is fine).

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Float4.h"
#include "platform/math/Geometry.h"
#include "platform/runtime/EngineModule.h"

namespace zorvik {

class Behaviour;
class Collider;
class GameObject;
class Rigidbody;

class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The physics world of the current engine, or null outside one.
    static PhysicsWorld* Current();

    void FixedStep(float dt) override;

    // Contacts going on after the last step, for tests and tools.
    std::size_t contactCount() const { return contacts_.size(); }
    // How many times a collider's bounds were taken again from its transform: only a
    // collider whose transform, shape or activation changed pays for it.
    std::uint64_t boundsRefreshCount() const { return boundsRefreshes_; }
    // The box the last step used for a collider, or null when it took no part.
    const Bounds* SteppedBounds(const Collider& c) const;
    void OverlapBox(const Bounds& box, std::vector<Collider*>& results, bool includeTriggers) const;

private:
    friend class Collider;
    friend class Rigidbody;

    enum class Kind : std::uint8_t { Trigger, Collision };

    struct Proxy {
        Bounds box;
        Float4 centreOffset{};  // the box's centre less its transform's world position
        Rigidbody* body = nullptr;
        std::uint64_t bodyKey = 0;   // 0 for a static collider
        bool live = false;
        bool trigger = false;
        bool dynamic = false;
        // Solid and not moved by the world (static or kinematic): two such never
        // report, so their pairs are never looked at.
        bool passive = false;
    };
    struct Contact {
        std::uint64_t a = 0, b = 0;  // collider handles, a < b
        Kind kind = Kind::Trigger;
        Vector3 point, normal;       // normal from b towards a
        Vector3 relativeVelocity;    // a's body minus b's body
        bool operator<(const Contact& o) const {
            return a != o.a ? a < o.a : (b != o.b ? b < o.b : kind < o.kind);
        }
        bool SamePair(const Contact& o) const { return a == o.a && b == o.b && kind == o.kind; }
    };
    struct SweepEntry {
        float lo, hi;    // along the sweep axis (hi includes the contact skin)
        float lo1, hi1;  // along the other horizontal axis (z, or x when sweeping along z)
        float lo2, hi2;  // along the remaining one (y, or x when sweeping along y)
        int group;
    };
    // The live colliders of one body (or one static collider): members_[first, first + count).
    struct Group {
        int first = 0, count = 0;
        // No trigger and not moved by the world: two such groups never report.
        bool passive = true;
    };
    // The box around a group's members, as the ends of each axis: taken from the members'
    // own ends, so it holds each of them to the bit and the search misses no pair.
    struct GroupBox {
        Vector3 lo, hi;
    };
    struct Event {
        Contact contact;
        bool enter = true;
    };

    void Register(Collider& c);
    void Unregister(Collider& c);
    // The collider's enabled or trigger flag or its object's activation changed: the next
    // step looks at it again.
    void Touch(Collider& c);
    void SetAwake(int slot, bool awake);
    bool IsAwake(std::size_t slot) const { return (awake_[slot / 64] >> (slot % 64)) & 1u; }
    void RegisterBody(Rigidbody& b);
    void UnregisterBody(Rigidbody& b);

    void RefreshProxies();
    void RefreshProxy(std::size_t slot);
    void RefreshBounds(Collider& c, Proxy& p);
    void IntegrateBodies(float dt);
    void MoveDynamicBodies(float dt);
    void ResolveBody(Rigidbody& body);
    void BuildGroups();
    void MeasureGroups();
    void ChooseSweepAxis();
    void BuildSweep();
    template <int kAxis>
    void BuildSweepAlong();
    void FindPairs();
    void AddContactsBetween(const Group& g, const Group& h);
    void AddContactIfTouching(int i, int j);
    void DiffContacts();
    void MoveBody(Rigidbody& body, Vector3 delta);
    void Deliver(const Event& e);
    // onlyLive: when the other side is being destroyed, only live behaviours
    // hear of it (the dying tree has been disabled by then).
    void DeliverSide(const Event& e, bool sideA, bool onlyLive);
    void DeliverTo(ObjectHandle receiver, const Event& e, bool sideA, bool onlyLive);

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Proxy> proxies_;       // parallel to colliders_
    std::vector<Vector3> preVelocity_;  // parallel to bodies_, velocities before resolution
    std::vector<std::uint64_t> awake_;  // a bit per slot: the collider is enabled on an active object
    std::vector<Collider*> touched_;   // colliders to look at again at the next step
    std::vector<int> live_;            // the live proxies of this step, in slot order
    std::vector<int> solid_;           // ... and the solid ones among them
    std::vector<Group> groups_;        // the live colliders by body, while none came, went or changed body
    std::vector<int> members_;         // proxies, group by group
    std::vector<int> groupOfBody_;     // scratch of BuildGroups: the group of each body, by its slot
    std::vector<int> groupOfProxy_;    // ... and of each live proxy, parallel to live_
    std::vector<GroupBox> groupBoxes_;  // parallel to groups_, this step's
    std::vector<int> order_;           // the groups of the last sweep: the active ones in order, then the passive
    std::vector<SweepEntry> activeSweep_;   // groups that may report with anything, in sweep order
    std::vector<SweepEntry> passiveSweep_;  // passive groups, in sweep order
    std::size_t activeCount_ = 0, passiveCount_ = 0;  // how much of each list the last sweep filled
    std::vector<Contact> found_;
    std::vector<Contact> contacts_;    // the pairs in contact after the last step, sorted
    std::vector<Event> events_;
    std::uint64_t bodyVersion_ = 1;
    std::uint64_t boundsRefreshes_ = 0;
    int sweepAxis_ = 0;
    int axisCountdown_ = 0;
    bool orderDirty_ = true;
    bool groupsDirty_ = true;  // a collider came, went, or changed body, trigger or motion
    // A body came, went or changed kinematic: every live collider's body and motion are
    // looked at again, as after a touch.
    bool bodiesChanged_ = true;
    bool delivering_ = false;
    std::size_t deliveryIndex_ = 0;
};

}  // namespace zorvik
