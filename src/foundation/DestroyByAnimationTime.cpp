#include "foundation/DestroyByAnimationTime.h"

#include "foundation/AnimatorClips.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zorvik {

void DestroyByAnimationTime::Awake() { animator = GetComponent<Animator>(); }

void DestroyByAnimationTime::Start() {
    StartCoroutine(CRDestroy(ClipLengthByName(animator.Get(), animationClipName)), "CRDestroy");
}

Routine DestroyByAnimationTime::CRDestroy(float seconds) {
    co_await WaitForSeconds(seconds);
    Destroy(gameObject());
}

}  // namespace zorvik
