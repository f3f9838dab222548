#pragma once
// SimpleMotionHelper: plays its object's SimpleMotion whenever the object is
// enabled (with AutoPlay), and when the motion completes, or the helper is
// disabled, puts the object back to rest (full opacity, motion reset) and
// deactivates it.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class SimpleMotion;

class SimpleMotionHelper : public Behaviour {
    ZV_COMPONENT(SimpleMotionHelper)
public:
    bool AutoPlay = false;
    Ref<SimpleMotion> motion;

    SimpleMotionHelper();

    // Listens to the motion's completion from the first frame on.
    void OnComplete();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayIfAuto();
    void Finish();
};

}  // namespace zorvik
