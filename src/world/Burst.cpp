#include "world/Burst.h"

#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace zorvik {

void ShowBurst(const Ref<GameObject>& burstTemplate, Vector3 position) {
    if (!burstTemplate) return;
    GameObject& burst = Instantiate(*burstTemplate, position, Quaternion::Euler(-90, 0, 0));
    if (auto* particles = burst.GetComponent<ParticleSystem>()) particles->Play();
    Destroy(burst, 1.0f);
}

}  // namespace zorvik
