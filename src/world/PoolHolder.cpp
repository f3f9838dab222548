#include "world/PoolHolder.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zorvik {

PoolHolder& PoolHolder::Get() {
    if (PoolHolder* holder = instance_.Get()) return *holder;
    // Kept across loads before it is asked to hold anything: it is asked as a scene goes.
    GameObject& go = GameObject::Create("Pools");
    DontDestroyOnLoad(go);
    PoolHolder& holder = go.AddComponent<PoolHolder>();
    instance_ = &holder;
    return holder;
}

void PoolHolder::Park(GameObject& object) {
    object.SetActive(false);
    object.transform().SetParent(&transform(), true);
}

bool PoolHolder::Holds(const GameObject& object) const { return object.transform().IsChildOf(transform()); }

void PoolHolder::Unpark(GameObject& object) {
    object.transform().SetParent(nullptr, true);
    World& world = World::Current();
    world.MoveToScene(object, world.activeScene());
}

}  // namespace zorvik
