#include "foundation/SimpleMotionHelper.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SimpleMotion.h"

namespace zorvik {

SimpleMotionHelper::SimpleMotionHelper() { Expose("OnComplete", &SimpleMotionHelper::OnComplete); }

void SimpleMotionHelper::Start() {
    motion = GetComponent<SimpleMotion>();
    if (SimpleMotion* m = motion.Get()) m->onComplete().AddListener(this, &SimpleMotionHelper::OnComplete);
    // The first enabling came before the motion was known.
    PlayIfAuto();
}

void SimpleMotionHelper::OnEnable() { PlayIfAuto(); }
void SimpleMotionHelper::OnDisable() { Finish(); }
void SimpleMotionHelper::OnComplete() { Finish(); }

void SimpleMotionHelper::PlayIfAuto() {
    if (SimpleMotion* m = motion.Get(); m && AutoPlay) m->Play();
}

void SimpleMotionHelper::Finish() {
    SimpleMotion* m = motion.Get();
    if (!m) return;
    if (CanvasGroup* group = GetComponent<CanvasGroup>()) group->SetAlpha(1);
    m->Reset();
    GameObject& go = gameObject();
    // Already on its way out (deactivated or destroyed): nothing more to switch off.
    if (go.activeSelf() && !go.isBeingDestroyed()) go.SetActive(false);
}

}  // namespace zorvik
