#pragma once
// DestroyByAnimationTime: removes its object once the clip named
// `animationClipName` has had time to play through, counted from its first
// frame (at once, at the end of that frame, when there is no such clip).

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class Animator;

class DestroyByAnimationTime : public Behaviour {
    ZV_COMPONENT(DestroyByAnimationTime)
public:
    Ref<Animator> animator;
    std::string animationClipName;

protected:
    void Awake() override;
    void Start() override;

private:
    Routine CRDestroy(float seconds);
};

}  // namespace zorvik
