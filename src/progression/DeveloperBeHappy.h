#pragma once
// DeveloperBeHappy: the step-by-step message panel behind the Developer card. Each
// tap shows the next line and picture with its motion; from the third step on the
// close button shows too, and a tap past the last step closes the panel. Closed,
// it forgets its steps, so it starts from the first one when shown again.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameObject;
class SimpleMotion;
class UIManager;

struct DeveloperData {
    Ref<GameObject> line;
    Ref<GameObject> img;
    Ref<SimpleMotion> motion;
};

class DeveloperBeHappy : public Behaviour {
    ZV_COMPONENT(DeveloperBeHappy)
public:
    // ---- Set in the scene ----
    std::vector<DeveloperData> datas;
    Ref<GameObject> exit;
    Ref<UIManager> uimanager;

    int step = -1;  // the entry shown last; -1 while idle

    // The next step; bound to the panel's button.
    void OnStep();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zorvik
