#pragma once
// Transform: position, rotation and scale of an object relative to its parent,
// and the hierarchy itself. World values are derived and cached.

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Float4.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace zorvik {

enum class Space { World, Self };

// Something drawn from a whole subtree that must hear of every change under it that can
// move, reorder, show or hide what it holds (a UI canvas, which lays out only then).
class SubtreeWatcher {
public:
    virtual void OnSubtreeChanged() = 0;

protected:
    ~SubtreeWatcher() = default;
};

class Transform : public Component {
    ZV_COMPONENT(Transform)
public:
    Transform() = default;
    Transform(const Transform& other);   // copies local values, not the hierarchy
    ~Transform() override = default;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q) { SetPosition(p); SetRotation(q); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    const Matrix4x4& localToWorldMatrix() const;
    // The inverses undo each level's translation, rotation and scale in turn, which is
    // exact for a chain of TRS transforms and far cheaper than a general 4x4 inverse.
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for this many children without growing; copies made by Instantiate keep it,
    // so pooled objects that take children in and out allocate nothing for them.
    void ReserveChildren(int count) { children_.reserve(static_cast<std::size_t>(count)); }
    // A child by name, or a path of names joined by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Bumped whenever this transform's local values change, and when a move of an
    // ancestor makes its cached world matrix stale: a reader that saw a version after
    // reading the world matrix knows the matrix is the same while the version is.
    std::uint64_t version() const { return version_; }
    // Bumped when the rotation and scale part of the world matrix may have changed
    // (a turn or a scale here or above, a new parent). While it stands, a move of this
    // transform or of an ancestor only shifted the world matrix: its first three
    // columns are the same to the bit.
    std::uint64_t linearVersion() const { return linearVersion_; }
    // Bumped when the chain of ancestors changed (this transform or one above it took
    // a new parent): what is found on an ancestor may have changed with it.
    std::uint64_t lineageVersion() const { return lineageVersion_; }

    // `watcher` hears of changes of this subtree: local values, parents, sibling order,
    // activation and components of any object below; null stops it. Copies do not keep it.
    void SetSubtreeWatcher(SubtreeWatcher* watcher) { watcher_ = watcher; }
    SubtreeWatcher* subtreeWatcher() const { return watcher_; }
    // Tells every watcher on this transform and above it that the subtree changed. Each
    // transform on the way up keeps a mark until the watcher above has looked at it again
    // (ClearSubtreeChanged), so a later change below a marked transform stops there: the
    // watchers above it have been told already. Outside any watcher the marks stay, and a
    // moving object tells nobody for the price of one step.
    void NotifySubtreeChanged() const {
        for (const Transform* t = this; t; t = t->parent_) {
            const bool told = t->subtreeChanged_;
            t->subtreeChanged_ = true;
            if (t->watcher_) t->watcher_->OnSubtreeChanged();
            // The transform that changed goes on up even when marked: it may have just
            // joined a new parent, whose line has not been told.
            if (told && t != this) return;
        }
    }
    // Whether anything in this subtree changed since its watcher last looked (true for a
    // transform no watcher has looked at yet).
    bool subtreeChanged() const { return subtreeChanged_; }
    // For the watcher, once it has looked at the whole marked part of this subtree.
    void ClearSubtreeChanged() const { subtreeChanged_ = false; }

private:
    friend class GameObject;
    friend class World;
    // What a change of local values does to the world matrices below: a move only
    // shifts them; a turn, a scale or a new parent changes their linear part as well.
    enum class Change : std::uint8_t { Move, Shape };
    // The local values changed: the local matrix and every world matrix below are stale.
    void MarkDirty(Change change);
    // An ancestor changed. Each flag that is set here is set on the whole subtree too
    // (a world matrix, its linear part and a world rotation are only ever computed after
    // the parent's), so the walk stops at a transform that already has them all.
    void MarkWorldStale(Change change);
    void RefreshWorld() const;
    void BumpLineage();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    SubtreeWatcher* watcher_ = nullptr;
    mutable bool subtreeChanged_ = true;
    mutable Matrix4x4 local_;
    mutable Matrix4x4 world_;
    // The parent's linear part applied to the local position: the world position less
    // the parent's, kept so that a move above redoes only the last sum.
    mutable Float4 offset_{};
    mutable Quaternion worldRotation_;
    mutable bool localDirty_ = true;        // the local matrix is stale
    mutable bool localLinearDirty_ = true;  // ... and not only its translation
    mutable bool worldDirty_ = true;
    mutable bool linearDirty_ = true;       // the world matrix is stale beyond its translation
    mutable bool rotationDirty_ = true;
    std::uint64_t version_ = 0;
    std::uint64_t linearVersion_ = 0;
    std::uint64_t lineageVersion_ = 0;
    // The last Translate's step and what it came to in local units, which stays exact while
    // the turns and scales of this transform and above stand: a plane slides by the same
    // step every frame.
    struct KeptStep {
        Vector3 delta;
        Vector3 local;
        std::uint64_t linearVersion = 0;
        Space space = Space::Self;
        bool valid = false;
    };
    KeptStep keptStep_;
};

}  // namespace zorvik
