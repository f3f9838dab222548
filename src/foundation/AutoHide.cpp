#include "foundation/AutoHide.h"

#include "platform/core/GameObject.h"

namespace zorvik {

void AutoHide::OnEnable() { StartCoroutine(CRHide(), "CRHide"); }

// Routines end with their object's deactivation, but not when only this
// behaviour is switched off.
void AutoHide::OnDisable() { StopCoroutine("CRHide"); }

Routine AutoHide::CRHide() {
    co_await WaitForSeconds(Delay);
    if (!gameObject().isBeingDestroyed()) gameObject().SetActive(false);
}

}  // namespace zorvik
