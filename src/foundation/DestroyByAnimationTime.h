#pragma once
// DestroyByAnimationTime: removes its object once the clip named
// `animationClipName` has had time to play through, counted from its first
// frame (at the end of the next frame when there is no such clip). It is a
// DestroyAfterDelay whose delay is the clip's length, set on that first frame.

#include <string>

#include "foundation/DestroyAfterDelay.h"
#include "platform/core/Ref.h"

namespace zorvik {

class Animator;

class DestroyByAnimationTime : public DestroyAfterDelay {
    ZV_COMPONENT(DestroyByAnimationTime)
public:
    Ref<Animator> animator;
    std::string animationClipName;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace zorvik
