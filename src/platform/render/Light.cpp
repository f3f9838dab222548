/*
 * Keeps the shared registry that lights join on attach and leave on detach, and tests whether a
 * light currently counts.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace zorvik {

ComponentRegistry<Light>& Light::All() {
    static ComponentRegistry<Light> all;
    return all;
}

bool Light::isActiveAndEnabled() const {
    const GameObject& go = gameObject();
    return enabled_ && go.scene() && go.scene()->isLive() && go.activeInHierarchy();
}

}  // namespace zorvik
