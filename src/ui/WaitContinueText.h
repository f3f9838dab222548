#pragma once
// WaitContinueText: the countdown shown before a continued run resumes. Each
// step shows the number of steps left in the big digit and replays that
// step's motion; the scene wires each motion's end to OnStep, so the countdown
// moves on as each motion has played. After the last step the digit hides and
// OnComplete is raised.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace zorvik {

class SimpleMotion;
class Text;

struct WaitContinurData {
    Ref<SimpleMotion> motion;
};

class WaitContinueText : public Behaviour {
    ZV_COMPONENT(WaitContinueText)
public:
    static inline Event<> OnComplete;

    WaitContinueText();

    Ref<Text> line;
    std::vector<WaitContinurData> datas;
    int step = -1;  // -1 while idle

    void StartMotion();
    void OnStep();

protected:
    void OnDisable() override;
};

}  // namespace zorvik
