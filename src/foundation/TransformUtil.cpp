/*
 * Creates child objects, finds a component's position on its object, and writes transform values.
 * Each setter compares the current value with the new one and lets SkipWrite decide whether to
 * leave it alone; in play mode the write always goes ahead. Cloning raises the shared
 * instantiating_ flag while it runs.
 */
#include "foundation/TransformUtil.h"

#include <stdexcept>

#include "foundation/MathUtil.h"
#include "platform/core/Application.h"

namespace zorvik {

namespace {
// Holds the flag up for the length of a scope, also when it is left by an exception.
class InstantiatingScope {
public:
    explicit InstantiatingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~InstantiatingScope() { flag_ = false; }
    // Not copyable, because a copy's destructor would lower the flag while the first scope was
    // still open.
    InstantiatingScope(const InstantiatingScope&) = delete;
    InstantiatingScope& operator=(const InstantiatingScope&) = delete;

private:
    // A reference to the caller's flag, which must outlive the scope.
    bool& flag_;
};

// Outside play mode an unchanged value is not written again.
bool SkipWrite(bool approximatelyEqual) { return !Application::isPlaying() && approximatelyEqual; }
}  // namespace

GameObject& TransformUtil::CreateChild(Transform* parent, std::string name) {
    GameObject& go = GameObject::Create(std::move(name), parent);
    // Scale and position are set after the object has its parent, so they are relative to it. The
    // rotation is not set here.
    go.transform().SetLocalScale(Vector3::one());
    go.transform().SetLocalPosition(Vector3::zero());
    return go;
}

GameObject& TransformUtil::CreateChild(Transform* parent, std::string name, const GameObject& original) {
    // Must come before Instantiate, so that code running during the cloning sees the flag up. It
    // stays up through the renaming and drops on return.
    InstantiatingScope scope(instantiating_);
    GameObject& go = World::Current().Instantiate(original, parent);
    go.set_name(std::move(name));
    return go;
}

std::size_t TransformUtil::ComponentIndex(const Component& component) {
    // Compares addresses, not types, so two components of the same type on one object get
    // different indices.
    const auto& list = component.gameObject().components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &component) return i;
    throw std::logic_error("TransformUtil: a component missing from its own object");
}

void TransformUtil::SetLocalScale(Transform& transform, float scale) { SetLocalScale(transform, {scale, scale, scale}); }

void TransformUtil::SetLocalScale(Transform& transform, float x, float y, float z) { SetLocalScale(transform, {x, y, z}); }

void TransformUtil::SetLocalScale(Transform& transform, Vector3 localScale) {
    // The getter and comparison run in play mode too, since the argument is evaluated before
    // SkipWrite is called.
    if (SkipWrite(MathUtil::Approximately(transform.localScale(), localScale))) return;
    transform.SetLocalScale(localScale);
}

void TransformUtil::SetPosition(Transform& transform, Vector3 position) {
    if (SkipWrite(MathUtil::Approximately(transform.position(), position))) return;
    transform.SetPosition(position);
}

void TransformUtil::SetLocalPosition(Transform& transform, Vector3 localPosition) {
    if (SkipWrite(MathUtil::Approximately(transform.localPosition(), localPosition))) return;
    transform.SetLocalPosition(localPosition);
}

void TransformUtil::SetLocalEulerAngles(Transform& transform, Vector3 localEulerAngles) {
    // Compares the angles as plain numbers, not as rotations: a current 0 and a new 360 on one
    // axis differ, so the value is written.
    if (SkipWrite(MathUtil::Approximately(transform.localEulerAngles(), localEulerAngles))) return;
    transform.SetLocalEulerAngles(localEulerAngles);
}

void TransformUtil::SetRotation(Transform& transform, Quaternion rotation) {
    // Compares world rotations here, while SetLocalRotation compares those relative to the parent;
    // the getter and setter in each must use the same space.
    if (SkipWrite(MathUtil::Approximately(transform.rotation(), rotation))) return;
    transform.SetRotation(rotation);
}

void TransformUtil::SetLocalRotation(Transform& transform, Quaternion localRotation) {
    if (SkipWrite(MathUtil::Approximately(transform.localRotation(), localRotation))) return;
    transform.SetLocalRotation(localRotation);
}

}  // namespace zorvik
