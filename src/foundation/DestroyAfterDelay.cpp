/*
 * Start launches a coroutine that waits for Delay and then calls the virtual Expire, the step a
 * subclass can replace.
 */
#include "foundation/DestroyAfterDelay.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zorvik {

void DestroyAfterDelay::Start() { StartCoroutine(CRDestroy(), "CRDestroy"); }

Routine DestroyAfterDelay::CRDestroy() {
    co_await WaitForSeconds(Delay);
    Expire();
}

void DestroyAfterDelay::Expire() { Destroy(gameObject()); }

}  // namespace zorvik
