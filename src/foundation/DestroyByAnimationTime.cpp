/*
 * Stores the clip's length in Delay before calling the base Start, because the coroutine launched
 * there takes its wait from Delay.
 */
#include "foundation/DestroyByAnimationTime.h"

#include "foundation/AnimatorClips.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace zorvik {

void DestroyByAnimationTime::Awake() { animator = GetComponent<Animator>(); }

void DestroyByAnimationTime::Start() {
    Delay = ClipLengthByName(animator.Get(), animationClipName);
    DestroyAfterDelay::Start();
}

}  // namespace zorvik
