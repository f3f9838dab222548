#pragma once
// AutoHiddenObject: each time its object is enabled it plays the animator state
// named `animationClipName`, then deactivates the object once that clip has run
// and `Delay` more seconds have passed. A name that matches no clip leaves
// `Delay` alone.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class Animator;

class AutoHiddenObject : public Behaviour {
    ZV_COMPONENT(AutoHiddenObject)
public:
    Ref<Animator> animator;
    std::string animationClipName;
    float Delay = 1;

    AutoHiddenObject();

    void Hide();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Routine CRHide();
};

}  // namespace zorvik
