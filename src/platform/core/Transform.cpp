#include "platform/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zorvik {

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

void Transform::MarkDirty(Change change) {
    localDirty_ = true;
    ++version_;
    NotifySubtreeChanged();
    const bool shape = change == Change::Shape;
    // The children already have what this change would give them when this transform
    // had it too (see MarkWorldStale).
    const bool childrenHaveIt = worldDirty_ && (!shape || (linearDirty_ && rotationDirty_));
    worldDirty_ = true;
    if (shape) {
        localLinearDirty_ = true;
        if (!linearDirty_) ++linearVersion_;
        linearDirty_ = rotationDirty_ = true;
    }
    if (childrenHaveIt) return;
    for (Transform* c : children_) c->MarkWorldStale(change);
}

void Transform::MarkWorldStale(Change change) {
    const bool shape = change == Change::Shape;
    if (worldDirty_ && (!shape || (linearDirty_ && rotationDirty_))) return;
    if (!worldDirty_) {
        worldDirty_ = true;
        ++version_;
    }
    if (shape) {
        if (!linearDirty_) ++linearVersion_;
        linearDirty_ = rotationDirty_ = true;
    }
    for (Transform* c : children_) c->MarkWorldStale(change);
}

void Transform::BumpLineage() {
    ++lineageVersion_;
    for (Transform* c : children_) c->BumpLineage();
}

namespace {
// Exact, unlike Vector3's ==: a small step is still a step.
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
// The same to the bit, signed zeros and all: what a kept result is keyed on.
bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

// Writing the value a transform already has changes nothing, so nothing below it (world
// matrices, colliders, the layout of a canvas) is made to look again: animations that
// hold a pose write the same value every frame.
void Transform::SetLocalPosition(Vector3 p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    MarkDirty(Change::Move);
}
void Transform::SetLocalRotation(Quaternion q) {
    q = q.Normalized();
    if (Same(q, localRotation_)) return;
    localRotation_ = q;
    MarkDirty(Change::Shape);
}
void Transform::SetLocalScale(Vector3 s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    MarkDirty(Change::Shape);
}

void Transform::RefreshWorld() const {
    // Moves are the common change (planes slide, the player hops), and a move leaves
    // every linear part as it was. The local matrix then takes the new position as its
    // translation, as TRS writes it; the world matrix redoes only its translation, with
    // the sums MultiplyAffine does, and only the last of them when this transform did
    // not move itself.
    bool moved = false;
    if (localDirty_) {
        if (localLinearDirty_) {
            local_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
            localLinearDirty_ = false;
            linearDirty_ = true;
        } else {
            local_.m[3][0] = localPosition_.x;
            local_.m[3][1] = localPosition_.y;
            local_.m[3][2] = localPosition_.z;
            moved = true;
        }
        localDirty_ = false;
    }
    if (!parent_) {
        world_ = local_;
    } else if (linearDirty_) {
        world_ = Matrix4x4::MultiplyAffine(parent_->localToWorldMatrix(), local_, offset_);
    } else {
        const Matrix4x4& p = parent_->localToWorldMatrix();
        if (moved)
            offset_ = LoadFloat4(p.m[0]) * local_.m[3][0] + LoadFloat4(p.m[1]) * local_.m[3][1] +
                      LoadFloat4(p.m[2]) * local_.m[3][2];
        StoreFloat4(world_.m[3], offset_ + LoadFloat4(p.m[3]));
        world_.m[3][3] = 1.0f;
    }
    worldDirty_ = linearDirty_ = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) RefreshWorld();
    return world_;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // The offset from this transform's own world position first, as a matrix inverse
    // would: a point on the object stays exact however far its ancestors sit.
    return InverseTransformVector(p - position());
}

Vector3 Transform::InverseTransformVector(Vector3 d) const {
    if (parent_) d = parent_->InverseTransformVector(d);
    Vector3 v = Quaternion::Inverse(localRotation_) * d;
    const Vector3 s = localScale_;
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    const Vector3 s = localScale_;
    Matrix4x4 inverse = Matrix4x4::Scale({s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0}) *
                        Matrix4x4::Rotate(Quaternion::Inverse(localRotation_)) * Matrix4x4::Translate(-localPosition_);
    return parent_ ? inverse * parent_->worldToLocalMatrix() : inverse;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

Quaternion Transform::rotation() const {
    if (rotationDirty_) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // The step taken last time, when nothing that turns or scales it has changed since: a
    // clean linear part cannot have had a turn or a scale here or above without its
    // version moving (see MarkWorldStale).
    const KeptStep& k = keptStep_;
    if (k.valid && !linearDirty_ && k.linearVersion == linearVersion_ && k.space == relativeTo && SameBits(k.delta, delta)) {
        SetLocalPosition(localPosition_ + k.local);
        return;
    }
    // A move is linear: the parent's inverse takes the world delta into local units.
    Vector3 world = relativeTo == Space::World ? delta : TransformDirection(delta);
    const Vector3 local = parent_ ? parent_->InverseTransformVector(world) : world;
    keptStep_ = {delta, local, linearVersion_, relativeTo, !linearDirty_};
    SetLocalPosition(localPosition_ + local);
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    SetRotation(Quaternion::LookRotation(worldTarget - position(), worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        parent_->NotifySubtreeChanged();  // the subtree it leaves
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    }
    bool wasActive = gameObject().activeInHierarchy();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * wr : wr;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
    }
    MarkDirty(Change::Shape);
    BumpLineage();
    if (parent_)
        if (Scene* into = parent_->gameObject().scene(); into && into != gameObject().scene())
            World::Current().MoveToScene(gameObject(), *into);
    gameObject().OnParentChanged(wasActive);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    parent_->NotifySubtreeChanged();  // the drawing order changed
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace zorvik
