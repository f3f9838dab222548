#pragma once
// AutoHide: deactivates its object `Delay` seconds after each enabling. Disabling
// first (the object or just this behaviour) cancels the pending hide.

#include "platform/core/Behaviour.h"

namespace zorvik {

class AutoHide : public Behaviour {
    ZV_COMPONENT(AutoHide)
public:
    float Delay = 20;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine CRHide();
};

}  // namespace zorvik
