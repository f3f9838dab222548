#pragma once
// DestroyAfterDelay: removes its object `Delay` seconds of game time after the
// object's first frame. The delay may still be changed before that frame.

#include "platform/core/Behaviour.h"

namespace zorvik {

class DestroyAfterDelay : public Behaviour {
    ZV_COMPONENT(DestroyAfterDelay)
public:
    float Delay = 1;

protected:
    void Start() override;
    // What the end of the delay does: the object goes. A pooled kind hands itself
    // back to its pool instead.
    virtual void Expire();

private:
    Routine CRDestroy();
};

}  // namespace zorvik
