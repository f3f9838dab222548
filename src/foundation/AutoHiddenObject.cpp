#include "foundation/AutoHiddenObject.h"

#include "foundation/AnimatorClips.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace zorvik {

AutoHiddenObject::AutoHiddenObject() { Expose("Hide", &AutoHiddenObject::Hide); }

void AutoHiddenObject::Awake() { animator = GetComponent<Animator>(); }

void AutoHiddenObject::OnEnable() {
    // Asking for a state the controller lacks would only log; the wait still runs.
    if (Animator* a = animator.Get(); a && a->HasState(animationClipName)) a->Play(animationClipName);
    // Deactivation stops the previous wait, so each enabling has exactly one.
    StartCoroutine(CRHide(), "CRHide");
}

Routine AutoHiddenObject::CRHide() {
    const float t = ClipLengthByName(animator.Get(), animationClipName);
    co_await WaitForSeconds(t + Delay);
    Hide();
}

void AutoHiddenObject::Hide() { gameObject().SetActive(false); }

}  // namespace zorvik
