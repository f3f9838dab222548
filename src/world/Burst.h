#pragma once
// The short particle burst shown where an item or a decoration was taken or broken.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace zorvik {

class GameObject;

// Shows `burstTemplate` at `position`, turned -90 degrees about x, plays it and
// takes it away a second later. Nothing happens without a template. A burst that
// has played waits hidden for the next one of its kind, so pick-ups make nothing.
void ShowBurst(const Ref<GameObject>& burstTemplate, Vector3 position);

// On each pooled burst: hides it a second after it was shown and hands it back.
class BurstLife : public Behaviour {
    ZV_COMPONENT(BurstLife)
public:
    Ref<GameObject> source;  // the template it was made from
    void Show(Vector3 position);

private:
    Routine CRHide();
};

}  // namespace zorvik
