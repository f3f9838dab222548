#pragma once
// CanvasGroup: fades, disables and hides from the pointer a whole subtree.
// Alpha multiplies down the tree; a group that is not interactable makes every
// widget below it not interactable; one that does not block raycasts makes the
// graphics below it invisible to hit testing. `ignoreParentGroups` starts a
// fresh chain at this group.

#include "platform/core/Component.h"

namespace zorvik {

class CanvasGroup : public Component {
    ZV_COMPONENT(CanvasGroup)
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { Change(alpha_, a < 0 ? 0 : (a > 1 ? 1 : a)); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { Change(blocksRaycasts_, v); }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { Change(ignoreParentGroups_, v); }

private:
    // Alpha and raycast blocking are folded into the canvas's draw and hit lists.
    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = value;
        NotifyCanvas();
    }
    void NotifyCanvas();

    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// The effective group state of an object, folded over its ancestors.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
class GameObject;
GroupState EffectiveGroupState(const GameObject& object);

}  // namespace zorvik
