#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"

namespace zorvik {
namespace {

std::uint64_t Key(ObjectHandle h) { return (static_cast<std::uint64_t>(h.index) << 32) | h.generation; }
ObjectHandle FromKey(std::uint64_t k) {
    return {static_cast<std::uint32_t>(k >> 32), static_cast<std::uint32_t>(k & 0xFFFFFFFFu)};
}
template <class T>
T* ResolveKey(std::uint64_t k) {
    return ObjectCast<T>(Object::Resolve(FromKey(k)));
}

// Solid boxes closer than this still count as touching, so a body resting on a
// floor does not flicker in and out of contact through rounding.
constexpr float kContactSkin = 1e-3f;

// Steps between two counts of the candidate pairs along each axis: a layout changes its
// spread over seconds, and a count costs three sorts.
constexpr int kAxisCheckEvery = 256;

bool Overlaps(const Bounds& a, const Bounds& b, float skin) {
    Vector3 a0 = a.min(), a1 = a.max(), b0 = b.min(), b1 = b.max();
    return a0.x <= b1.x + skin && a1.x + skin >= b0.x && a0.y <= b1.y + skin && a1.y + skin >= b0.y &&
           a0.z <= b1.z + skin && a1.z + skin >= b0.z;
}

// Depth of the overlap of two boxes along each axis (negative: apart).
Vector3 OverlapDepth(const Bounds& a, const Bounds& b) {
    Vector3 mn = Vector3::Max(a.min(), b.min()), mx = Vector3::Min(a.max(), b.max());
    return mx - mn;
}

// The axis of least penetration and its unit direction from b towards a.
Vector3 SeparatingNormal(const Bounds& a, const Bounds& b, Vector3 depth, int* axisOut = nullptr) {
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (depth[k] < depth[axis]) axis = k;
    Vector3 n;
    n[axis] = a.center[axis] >= b.center[axis] ? 1.0f : -1.0f;
    if (axisOut) *axisOut = axis;
    return n;
}

// Calls f(x, y) once for every pair of entries that overlap along the sweep axis,
// except pairs of two passive entries. Both lists are sorted by their low end; an
// entry's `hi` already holds the contact skin.
template <class Entry, class F>
void SweepCandidates(const Entry* active, std::size_t na, const Entry* passive, std::size_t np, F&& f) {
    for (std::size_t i = 0; i < na; ++i)
        for (std::size_t j = i + 1; j < na && active[j].lo <= active[i].hi; ++j) f(active[i], active[j]);
    // Active against passive: in order of their low ends, each entry meets the
    // entries of the other list that start after it and before its end. A pair is
    // met once, by whichever of the two starts first.
    std::size_t i = 0, j = 0;
    while (i < na && j < np) {
        if (active[i].lo <= passive[j].lo) {
            for (std::size_t k = j; k < np && passive[k].lo <= active[i].hi; ++k) f(active[i], passive[k]);
            ++i;
        } else {
            for (std::size_t k = i; k < na && active[k].lo <= passive[j].hi; ++k) f(passive[j], active[k]);
            ++j;
        }
    }
}

void Report(const Behaviour& b, const char* what, const std::exception& e) {
    Debug::LogError(std::string(b.TypeName()) + "." + what + ": " + e.what(), &b);
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    // A new engine starts with the default gravity, whatever the last one left.
    Physics::gravity_ = Physics::kDefaultGravity;
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        c->HearActivation(false);
        c->world_ = nullptr;
        c->slot_ = -1;
        c->touched_ = false;
    }
    for (Rigidbody* b : bodies_) {
        b->world_ = nullptr;
        b->slot_ = -1;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<PhysicsWorld>() : nullptr;
}

// ---- Registration -------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.slot_ = static_cast<int>(colliders_.size());
    c.cachedBody_ = nullptr;
    c.lineageVersion_ = Collider::kNoBounds;
    c.bodyVersion_ = 0;
    c.boundsVersion_ = c.linearVersion_ = Collider::kNoBounds;
    colliders_.push_back(&c);
    proxies_.emplace_back();  // not live yet: the next step takes it in
    // A step's lists hold at most one entry per collider (its contacts, which need a body
    // on one side, seldom come near that): their room is made here, as colliders come,
    // so a step that sees more at once than any before it does not grow them.
    if (live_.capacity() < colliders_.capacity()) {
        const std::size_t room = colliders_.capacity();
        for (std::vector<int>* list : {&live_, &solid_, &members_, &groupOfProxy_, &order_}) list->reserve(room);
        touched_.reserve(room);
        awake_.reserve(room / 64 + 1);
        groups_.reserve(room);
        groupBoxes_.reserve(room);
        activeSweep_.reserve(room);
        passiveSweep_.reserve(room);
        found_.reserve(room);
        contacts_.reserve(room);
        events_.reserve(2 * room);
    }
    if (awake_.size() * 64 < colliders_.size()) awake_.push_back(0);
    c.HearActivation(true);
    Touch(c);
}

void PhysicsWorld::Touch(Collider& c) {
    if (c.touched_) return;
    c.touched_ = true;
    touched_.push_back(&c);
}

void PhysicsWorld::SetAwake(int slot, bool awake) {
    const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    std::uint64_t& word = awake_[static_cast<std::size_t>(slot / 64)];
    word = awake ? word | bit : word & ~bit;
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.world_ != this) return;
    // The contacts of a collider that goes away end now, while it still exists:
    // the other side hears of it from a collider it can still look at.
    const std::uint64_t key = Key(c.Handle());
    std::vector<Event> exits;
    std::size_t w = 0;
    for (std::size_t r = 0; r < contacts_.size(); ++r) {
        if (contacts_[r].a == key || contacts_[r].b == key)
            exits.push_back({contacts_[r], false});
        else
            contacts_[w++] = contacts_[r];
    }
    contacts_.resize(w);

    std::size_t slot = static_cast<std::size_t>(c.slot_);
    const std::size_t last = colliders_.size() - 1;
    SetAwake(static_cast<int>(slot), IsAwake(last));
    SetAwake(static_cast<int>(last), false);
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = static_cast<int>(slot);
    colliders_.pop_back();
    proxies_[slot] = proxies_.back();
    proxies_.pop_back();
    if (c.touched_) {
        touched_.erase(std::find(touched_.begin(), touched_.end(), &c));
        c.touched_ = false;
    }
    c.HearActivation(false);
    c.world_ = nullptr;
    c.slot_ = -1;
    groupsDirty_ = true;  // a slot moved

    for (const Event& e : exits) {
        // A pair whose enter is still waiting in this step's delivery was never announced.
        bool unannounced = false;
        if (delivering_)
            for (std::size_t i = deliveryIndex_ + 1; i < events_.size() && !unannounced; ++i)
                unannounced = events_[i].enter && events_[i].contact.SamePair(e.contact);
        if (unannounced) continue;
        bool survivorIsA = e.contact.a != key;
        DeliverSide(e, survivorIsA, true);
    }
}

void PhysicsWorld::RegisterBody(Rigidbody& b) {
    if (b.world_) return;
    b.world_ = this;
    b.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    ++bodyVersion_;
    bodiesChanged_ = true;
}

void PhysicsWorld::UnregisterBody(Rigidbody& b) {
    if (b.world_ != this) return;
    std::size_t slot = static_cast<std::size_t>(b.slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = static_cast<int>(slot);
    bodies_.pop_back();
    b.world_ = nullptr;
    b.slot_ = -1;
    ++bodyVersion_;
    bodiesChanged_ = true;
    // Proxies may still name the body until the next refresh; forget it now.
    for (Proxy& p : proxies_)
        if (p.body == &b) {
            p.body = nullptr;
            p.live = false;
            groupsDirty_ = true;
        }
}

// ---- The step -------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    IntegrateBodies(dt);
    RefreshProxies();
    MoveDynamicBodies(dt);
    FindPairs();
    DiffContacts();
    delivering_ = true;
    for (deliveryIndex_ = 0; deliveryIndex_ < events_.size(); ++deliveryIndex_) Deliver(events_[deliveryIndex_]);
    delivering_ = false;
    events_.clear();
}

void PhysicsWorld::IntegrateBodies(float dt) {
    const Vector3 g = Physics::gravity_;
    if (preVelocity_.size() < bodies_.size()) preVelocity_.resize(bodies_.size());
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& b = *bodies_[i];
        preVelocity_[i] = b.velocity_;
        Vector3 accel = b.pendingAcceleration_;
        b.pendingAcceleration_ = {};
        if (b.isKinematic_ && !b.movePending_) continue;  // the common case: nothing to do
        if (!b.gameObject().activeInHierarchy()) continue;
        Transform& t = b.transform();
        if (b.isKinematic_) {
            // Kinematic bodies are where their transforms say; only a requested move applies.
            if (b.movePending_) t.SetPosition(b.movePosition_);
            b.movePending_ = false;
            continue;
        }
        Vector3 v = b.velocity_;
        if (b.useGravity_) v += g * dt;
        v += accel * dt;
        if (b.drag_ > 0) v *= 1.0f / (1.0f + b.drag_ * dt);
        const unsigned c = b.constraints_;
        if (c & kFreezePositionX) v.x = 0;
        if (c & kFreezePositionY) v.y = 0;
        if (c & kFreezePositionZ) v.z = 0;
        b.velocity_ = v;
        preVelocity_[i] = v;
        // The move along the velocity happens in MoveDynamicBodies, in pieces small enough not to tunnel.
        if (b.movePending_) t.SetPosition(b.movePosition_);
        b.movePending_ = false;

        Vector3 w = b.angularVelocity_;
        if (c & kFreezeRotationX) w.x = 0;
        if (c & kFreezeRotationY) w.y = 0;
        if (c & kFreezeRotationZ) w.z = 0;
        if (b.angularDrag_ > 0) w *= 1.0f / (1.0f + b.angularDrag_ * dt);
        b.angularVelocity_ = w;
        float speed = w.Magnitude();
        if (speed > 1e-6f)
            t.SetRotation(Quaternion::AngleAxis(speed * dt * Mathf::Rad2Deg, w / speed) * t.rotation());
    }
}

void PhysicsWorld::RefreshProxies() {
    if (touched_.empty() && !bodiesChanged_ && !groupsDirty_) {
        // The common step: the same colliders as the last, with the same bodies and
        // flags; only what moved takes its bounds again.
        for (int i : live_) {
            Collider& c = *colliders_[static_cast<std::size_t>(i)];
            if (c.transform().version() != c.boundsVersion_) RefreshBounds(c, proxies_[static_cast<std::size_t>(i)]);
        }
        return;
    }
    bodiesChanged_ = false;
    for (Collider* c : touched_) {
        c->touched_ = false;
        const bool awake = c->enabled_ && c->gameObject().activeInHierarchy();
        SetAwake(c->slot_, awake);
        Proxy& p = proxies_[static_cast<std::size_t>(c->slot_)];
        if (!awake && p.live) {
            p.live = false;
            groupsDirty_ = true;
        }
    }
    touched_.clear();
    live_.clear();
    solid_.clear();
    // The awake colliders in slot order, a word of the bit set at a time.
    for (std::size_t w = 0; w < awake_.size(); ++w)
        for (std::uint64_t bits = awake_[w]; bits; bits &= bits - 1) {
            const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            RefreshProxy(i);
        }
}

void PhysicsWorld::RefreshProxy(std::size_t i) {
    Collider& c = *colliders_[i];
    Proxy& p = proxies_[i];
    const Transform& t = c.transform();
    if (c.bodyVersion_ != bodyVersion_) {
        c.cachedBody_ = c.attachedRigidbody();
        c.lineageVersion_ = t.lineageVersion();
        c.bodyVersion_ = bodyVersion_;
    }
    if (t.version() != c.boundsVersion_) RefreshBounds(c, p);
    Rigidbody* body = c.cachedBody_;
    const bool trigger = c.isTrigger_, dynamic = body && !body->isKinematic_;
    if (!p.live || p.body != body || p.trigger != trigger || p.dynamic != dynamic) {
        groupsDirty_ = true;
        p.live = true;
        p.trigger = trigger;
        p.body = body;
        p.bodyKey = body ? Key(body->Handle()) : 0;
        p.dynamic = dynamic;
        p.passive = !trigger && !dynamic;
    }
    live_.push_back(static_cast<int>(i));
    if (!trigger) solid_.push_back(static_cast<int>(i));
}

inline void PhysicsWorld::RefreshBounds(Collider& c, Proxy& p) {
    const Transform& t = c.transform();
    // A new parent may have brought another body: it is looked up again only then.
    if (t.lineageVersion() != c.lineageVersion_) {
        c.cachedBody_ = c.attachedRigidbody();
        c.lineageVersion_ = t.lineageVersion();
        Rigidbody* body = c.cachedBody_;
        if (body != p.body) {
            groupsDirty_ = true;
            p.body = body;
            p.bodyKey = body ? Key(body->Handle()) : 0;
            p.dynamic = body && !body->isKinematic_;
            p.passive = !p.trigger && !p.dynamic;
        }
    }
    // Most colliders ride on a sliding plane: moved, never turned or scaled.
    const Matrix4x4& m = t.localToWorldMatrix();
    if (t.linearVersion() == c.linearVersion_) {
        const Float4 centre = p.centreOffset + LoadFloat4(m.m[3]);
        p.box.center = {centre[0], centre[1], centre[2]};
    } else {
        p.box = c.BoundsAndOffset(p.centreOffset);
        c.linearVersion_ = t.linearVersion();
    }
    c.boundsVersion_ = t.version();  // read after the world matrix was brought up to date
    ++boundsRefreshes_;
}

void PhysicsWorld::MoveBody(Rigidbody& body, Vector3 delta) {
    Transform& t = body.transform();
    t.SetPosition(t.position() + delta);
    for (int i : live_) {
        Proxy& p = proxies_[static_cast<std::size_t>(i)];
        if (p.body == &body) p.box.center += delta;
    }
}

void PhysicsWorld::MoveDynamicBodies(float dt) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& body = *bodies_[i];
        if (body.isKinematic_ || !body.gameObject().activeInHierarchy()) continue;
        // A body never moves more than half its smallest solid size at a time,
        // so a fast fall still meets a thin floor.
        float smallest = Mathf::Infinity;
        for (int j : solid_) {
            const Proxy& p = proxies_[static_cast<std::size_t>(j)];
            if (p.body == &body) smallest = std::min({smallest, p.box.extents.x, p.box.extents.y, p.box.extents.z});
        }
        float travel = body.velocity_.Magnitude() * dt;
        if (travel <= 0) {
            ResolveBody(body);
            continue;
        }
        int pieces = 1;
        if (smallest < Mathf::Infinity && smallest > 1e-4f)
            pieces = std::clamp(static_cast<int>(std::ceil(travel / smallest)), 1, 16);
        const float slice = dt / static_cast<float>(pieces);
        for (int k = 0; k < pieces; ++k) {
            // The velocity is read again each piece: a contact may have stopped part of it.
            MoveBody(body, body.velocity_ * slice);
            ResolveBody(body);
        }
    }
}

void PhysicsWorld::ResolveBody(Rigidbody& body) {
    // A few passes settle a body pressed between several boxes. Only solid boxes push,
    // met in the order of their slots.
    for (int pass = 0; pass < 4; ++pass) {
        bool moved = false;
        for (int i : solid_) {
            if (proxies_[static_cast<std::size_t>(i)].body != &body) continue;
            for (int j : solid_) {
                const Proxy& p = proxies_[static_cast<std::size_t>(i)];
                const Proxy& q = proxies_[static_cast<std::size_t>(j)];
                if (q.bodyKey == p.bodyKey) continue;
                Vector3 d = p.box.center - q.box.center, e = p.box.extents + q.box.extents;
                if (std::abs(d.x) >= e.x || std::abs(d.y) >= e.y || std::abs(d.z) >= e.z) continue;
                Vector3 depth = OverlapDepth(p.box, q.box);
                if (depth.x <= 0 || depth.y <= 0 || depth.z <= 0) continue;
                int axis = 0;
                Vector3 normal = SeparatingNormal(p.box, q.box, depth, &axis);
                float push = depth[axis];
                Rigidbody* other = q.dynamic ? q.body : nullptr;
                if (other) {
                    // Two dynamic bodies share the way out.
                    MoveBody(body, normal * (push * 0.5f));
                    MoveBody(*other, normal * (-push * 0.5f));
                    float vn = Vector3::Dot(other->velocity_, normal);
                    if (vn > 0) other->velocity_ -= normal * vn;
                } else {
                    MoveBody(body, normal * push);
                }
                float vn = Vector3::Dot(body.velocity_, normal);
                if (vn < 0) body.velocity_ -= normal * vn;
                moved = true;
            }
        }
        if (!moved) break;
    }
}

void PhysicsWorld::BuildGroups() {
    // The live colliders by body, in slot order within each group; a static collider
    // stands alone. Counted first, so the members of a group sit side by side.
    groups_.clear();
    groupOfBody_.assign(bodies_.size(), -1);
    std::vector<int>& groupOf = groupOfProxy_;
    groupOf.clear();
    for (int i : live_) {
        const Proxy& p = proxies_[static_cast<std::size_t>(i)];
        int g = -1;
        if (p.body) {
            int& ofBody = groupOfBody_[static_cast<std::size_t>(p.body->slot_)];
            if (ofBody < 0) {
                ofBody = static_cast<int>(groups_.size());
                groups_.emplace_back();
            }
            g = ofBody;
        } else {
            g = static_cast<int>(groups_.size());
            groups_.emplace_back();
        }
        Group& group = groups_[static_cast<std::size_t>(g)];
        ++group.count;
        group.passive = group.passive && p.passive;
        groupOf.push_back(g);
    }
    int next = 0;
    for (Group& g : groups_) {
        g.first = next;
        next += g.count;
        g.count = 0;
    }
    members_.resize(static_cast<std::size_t>(next));
    for (std::size_t k = 0; k < live_.size(); ++k) {
        Group& g = groups_[static_cast<std::size_t>(groupOf[k])];
        members_[static_cast<std::size_t>(g.first + g.count++)] = live_[k];
    }
    groupBoxes_.resize(groups_.size());
    groupsDirty_ = false;
    orderDirty_ = true;
}

void PhysicsWorld::MeasureGroups() {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const Group& group = groups_[g];
        const int* m = members_.data() + group.first;
        // The same sums as each member's own min() and max().
        const Bounds& first = proxies_[static_cast<std::size_t>(m[0])].box;
        Vector3 lo = first.center - first.extents, hi = first.center + first.extents;
        for (int k = 1; k < group.count; ++k) {
            const Bounds& b = proxies_[static_cast<std::size_t>(m[k])].box;
            lo = Vector3::Min(lo, b.center - b.extents);
            hi = Vector3::Max(hi, b.center + b.extents);
        }
        groupBoxes_[g] = {lo, hi};
    }
}

void PhysicsWorld::ChooseSweepAxis() {
    // Sweep along the axis that gives the fewest candidate pairs. Counting them
    // for real (a sort per axis) now and then beats guessing from the spread:
    // rows of planes share their x layout, and one body far away (a player
    // falling out of the field) says nothing about the rest.
    std::size_t work[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        activeSweep_.clear();
        passiveSweep_.clear();
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            const GroupBox& b = groupBoxes_[g];
            (groups_[g].passive ? passiveSweep_ : activeSweep_)
                .push_back({b.lo[k], b.hi[k] + kContactSkin, 0, 0, 0, 0, static_cast<int>(g)});
        }
        auto byLow = [](const SweepEntry& x, const SweepEntry& y) { return x.lo < y.lo; };
        std::sort(activeSweep_.begin(), activeSweep_.end(), byLow);
        std::sort(passiveSweep_.begin(), passiveSweep_.end(), byLow);
        SweepCandidates(activeSweep_.data(), activeSweep_.size(), passiveSweep_.data(), passiveSweep_.size(),
                        [&](const SweepEntry&, const SweepEntry&) { ++work[k]; });
    }
    int best = sweepAxis_;
    for (int k = 0; k < 3; ++k)
        if (work[k] * 5 < work[best] * 4) best = k;  // a clear gain only, so the order stays warm
    if (best != sweepAxis_) {
        sweepAxis_ = best;
        orderDirty_ = true;
    }
}

void PhysicsWorld::BuildSweep() {
    // The axis is fixed for the whole build, so each of its values has its own loop.
    switch (sweepAxis_) {
        case 0: BuildSweepAlong<0>(); break;
        case 1: BuildSweepAlong<1>(); break;
        default: BuildSweepAlong<2>(); break;
    }
}

template <int kAxis>
void PhysicsWorld::BuildSweepAlong() {
    // The other two axes, the vertical last: the field is laid out flat, so boxes that
    // meet along the sweep are told apart by height least often, and the pair test
    // stops at the first axis that separates them.
    constexpr int kAxis1 = kAxis == 2 ? 0 : 2, kAxis2 = kAxis == 1 ? 0 : 1;
    // Room for every group, in each list; the lists never shrink, so a warm world
    // writes into the same memory step after step.
    if (activeSweep_.size() < groups_.size()) activeSweep_.resize(groups_.size());
    if (passiveSweep_.size() < groups_.size()) passiveSweep_.resize(groups_.size());
    std::size_t na = 0, np = 0;
    auto add = [&](int g) {
        const GroupBox& b = groupBoxes_[static_cast<std::size_t>(g)];
        SweepEntry& s = groups_[static_cast<std::size_t>(g)].passive ? passiveSweep_[np++] : activeSweep_[na++];
        s = {b.lo[kAxis],  b.hi[kAxis] + kContactSkin,  b.lo[kAxis1], b.hi[kAxis1] + kContactSkin,
             b.lo[kAxis2], b.hi[kAxis2] + kContactSkin, g};
    };
    auto byLow = [](const SweepEntry& x, const SweepEntry& y) { return x.lo < y.lo; };
    if (orderDirty_) {
        // The groups were made again or the axis changed: start from scratch.
        for (std::size_t g = 0; g < groups_.size(); ++g) add(static_cast<int>(g));
        std::sort(activeSweep_.begin(), activeSweep_.begin() + static_cast<std::ptrdiff_t>(na), byLow);
        std::sort(passiveSweep_.begin(), passiveSweep_.begin() + static_cast<std::ptrdiff_t>(np), byLow);
        orderDirty_ = false;
    } else {
        // Last step's order: the groups moved a little since, so the order is nearly
        // right and the insertion sort is about one comparison a group.
        for (int g : order_) add(g);
        for (auto [v, count] : {std::pair{activeSweep_.data(), na}, std::pair{passiveSweep_.data(), np}}) {
            for (std::size_t i = 1; i < count; ++i) {
                if (!(v[i].lo < v[i - 1].lo)) continue;
                SweepEntry e = v[i];
                std::size_t j = i;
                while (j > 0 && e.lo < v[j - 1].lo) {
                    v[j] = v[j - 1];
                    --j;
                }
                v[j] = e;
            }
        }
    }
    activeCount_ = na;
    passiveCount_ = np;
    order_.resize(na + np);
    for (std::size_t k = 0; k < na; ++k) order_[k] = activeSweep_[k].group;
    for (std::size_t k = 0; k < np; ++k) order_[na + k] = passiveSweep_[k].group;
}

void PhysicsWorld::FindPairs() {
    if (groupsDirty_) BuildGroups();
    MeasureGroups();
    // The axis is counted again now and then, not at each new set of groups: bullets
    // come and go every few steps while the layout's spread changes over seconds.
    if (axisCountdown_-- <= 0) {
        axisCountdown_ = kAxisCheckEvery - 1;
        ChooseSweepAxis();
    }
    BuildSweep();
    found_.clear();
    SweepCandidates(activeSweep_.data(), activeCount_, passiveSweep_.data(), passiveCount_,
                    [&](const SweepEntry& se, const SweepEntry& te) {
        if (te.lo1 > se.hi1 || se.lo1 > te.hi1 || te.lo2 > se.hi2 || se.lo2 > te.hi2) return;
        AddContactsBetween(groups_[static_cast<std::size_t>(se.group)], groups_[static_cast<std::size_t>(te.group)]);
    });
}

void PhysicsWorld::AddContactsBetween(const Group& g, const Group& h) {
    for (int a = g.first; a < g.first + g.count; ++a)
        for (int b = h.first; b < h.first + h.count; ++b)
            AddContactIfTouching(members_[static_cast<std::size_t>(a)], members_[static_cast<std::size_t>(b)]);
}

void PhysicsWorld::AddContactIfTouching(int i, int j) {
    const Proxy& p = proxies_[static_cast<std::size_t>(i)];
    const Proxy& q = proxies_[static_cast<std::size_t>(j)];
    if (p.bodyKey != 0 && p.bodyKey == q.bodyKey) return;
    Kind kind;
    if (p.trigger || q.trigger) {
        if (p.bodyKey == 0 && q.bodyKey == 0) return;
        kind = Kind::Trigger;
        if (!p.box.Intersects(q.box)) return;
    } else {
        if (!p.dynamic && !q.dynamic) return;
        kind = Kind::Collision;
        if (!Overlaps(p.box, q.box, kContactSkin)) return;
    }
    std::uint64_t ki = Key(colliders_[static_cast<std::size_t>(i)]->Handle());
    std::uint64_t kj = Key(colliders_[static_cast<std::size_t>(j)]->Handle());
    // The contact reads the same whichever side the search met first.
    const Proxy& pa = ki < kj ? p : q;
    const Proxy& pb = ki < kj ? q : p;
    Contact c;
    c.a = std::min(ki, kj);
    c.b = std::max(ki, kj);
    c.kind = kind;
    Vector3 depth = OverlapDepth(pa.box, pb.box);
    c.normal = SeparatingNormal(pa.box, pb.box, depth);
    c.point = (Vector3::Max(pa.box.min(), pb.box.min()) + Vector3::Min(pa.box.max(), pb.box.max())) * 0.5f;
    Vector3 va = pa.body ? preVelocity_[static_cast<std::size_t>(pa.body->slot_)] : Vector3{};
    Vector3 vb = pb.body ? preVelocity_[static_cast<std::size_t>(pb.body->slot_)] : Vector3{};
    c.relativeVelocity = va - vb;
    found_.push_back(c);
}

void PhysicsWorld::DiffContacts() {
    std::sort(found_.begin(), found_.end());
    events_.clear();
    std::size_t i = 0, j = 0;
    while (i < found_.size() || j < contacts_.size()) {
        if (j == contacts_.size() || (i < found_.size() && found_[i] < contacts_[j])) {
            events_.push_back({found_[i++], true});
        } else if (i == found_.size() || contacts_[j] < found_[i]) {
            events_.push_back({contacts_[j++], false});
        } else {
            ++i;
            ++j;
        }
    }
    contacts_.swap(found_);
}

// ---- Delivery ---------------------------------------------------------------------

void PhysicsWorld::Deliver(const Event& e) {
    DeliverSide(e, true, false);
    DeliverSide(e, false, false);
}

void PhysicsWorld::DeliverSide(const Event& e, bool sideA, bool onlyLive) {
    const std::uint64_t selfKey = sideA ? e.contact.a : e.contact.b;
    Collider* self = ResolveKey<Collider>(selfKey);
    if (!self || !ResolveKey<Collider>(sideA ? e.contact.b : e.contact.a)) return;
    ObjectHandle own = self->gameObject().Handle();
    Rigidbody* body = self->attachedRigidbody();
    ObjectHandle bodyObject = body && &body->gameObject() != &self->gameObject() ? body->gameObject().Handle()
                                                                                  : ObjectHandle{};
    DeliverTo(own, e, sideA, onlyLive);
    if (bodyObject.generation != 0) DeliverTo(bodyObject, e, sideA, onlyLive);
}

void PhysicsWorld::DeliverTo(ObjectHandle receiver, const Event& e, bool sideA, bool onlyLive) {
    const std::uint64_t otherKey = sideA ? e.contact.b : e.contact.a;
    // Index walk with fresh look-ups: a callback may add components or destroy anything.
    for (std::size_t i = 0;; ++i) {
        auto* go = ObjectCast<GameObject>(Object::Resolve(receiver));
        if (!go || i >= go->components().size() || !go->activeInHierarchy()) return;
        auto* b = ComponentCast<Behaviour>(go->components()[i].get());
        if (!b || !(onlyLive ? b->live_ : b->awoken_)) continue;
        Collider* other = ResolveKey<Collider>(otherKey);
        if (!other) return;
        try {
            if (e.contact.kind == Kind::Trigger) {
                if (e.enter)
                    b->OnTriggerEnter(*other);
                else
                    b->OnTriggerExit(*other);
            } else {
                Collision col;
                col.collider = other;
                col.rigidbody = other->attachedRigidbody();
                col.gameObject = &other->gameObject();
                col.transform = &other->transform();
                col.relativeVelocity = sideA ? e.contact.relativeVelocity : -e.contact.relativeVelocity;
                col.contact.point = e.contact.point;
                col.contact.normal = sideA ? e.contact.normal : -e.contact.normal;
                if (e.enter)
                    b->OnCollisionEnter(col);
                else
                    b->OnCollisionExit(col);
            }
        } catch (const std::exception& ex) {
            Report(*b, e.contact.kind == Kind::Trigger ? (e.enter ? "OnTriggerEnter" : "OnTriggerExit")
                                                        : (e.enter ? "OnCollisionEnter" : "OnCollisionExit"),
                   ex);
        }
    }
}

// ---- Queries --------------------------------------------------------------------

const Bounds* PhysicsWorld::SteppedBounds(const Collider& c) const {
    if (c.world_ != this) return nullptr;
    const Proxy& p = proxies_[static_cast<std::size_t>(c.slot_)];
    return p.live ? &p.box : nullptr;
}

void PhysicsWorld::OverlapBox(const Bounds& box, std::vector<Collider*>& results, bool includeTriggers) const {
    for (Collider* c : colliders_) {
        if (!c->enabled_ || (!includeTriggers && c->isTrigger_) || !c->gameObject().activeInHierarchy()) continue;
        if (c->bounds().Intersects(box)) results.push_back(c);
    }
}

}  // namespace zorvik
