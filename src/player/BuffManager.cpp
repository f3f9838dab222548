#include "player/BuffManager.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "player/Buff.h"
#include "world/PoolHolder.h"

namespace zorvik {

void BuffManager::Awake() {
    instance_ = this;
    givenOut_.reserve(16);  // the living buffs, a few of each kind at most
    World::Current().activeSceneUnloading.Add(this, &BuffManager::OnSceneUnloading);
}

void BuffManager::Start() {
    for (const Ref<GameObject>& t : buffs) {
        if (!t || !t->GetComponent<Buff>() || Keeps(*t)) continue;
        GameObject& obj = Instantiate(*t, Vector3::zero(), Quaternion::identity());
        Buff& made = *obj.GetComponent<Buff>();
        made.source = t;
        made.SpawnParticle(obj.transform());
        made.End();  // it waits, its effect with it, as a buff that has ended does
        // Its first pick-up then finds room for the relays.
        made.OnSpawn.Add(this, &BuffManager::RelaySpawn);
        made.OnDeSpawn.Add(this, &BuffManager::RelayDeSpawn);
    }
}

void BuffManager::OnDestroy() {
    World::Current().activeSceneUnloading.Remove(this, &BuffManager::OnSceneUnloading);
    if (instance_.Get() == this) instance_ = {};
}

Buff* BuffManager::CreateBuff(ItemType itemType, Transform& parent) {
    BuffType wanted = Buff::ItemToBuff(itemType);
    for (const Ref<GameObject>& t : buffs) {
        const Buff* buff = t ? t->GetComponent<Buff>() : nullptr;
        if (!buff || buff->type != wanted) continue;
        Buff* made = TakeKept(*t);
        if (made) {
            // Placed as a fresh copy: at the world origin, then under `parent` keeping it.
            Transform& placed = made->transform();
            placed.SetParent(nullptr, true);
            placed.SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
            placed.SetLocalScale(t->transform().localScale());
            placed.SetParent(&parent, true);
            made->BeginLife();
            made->gameObject().SetActive(true);
        } else {
            GameObject& obj = Instantiate(*t, Vector3::zero(), Quaternion::identity());
            obj.transform().SetParent(&parent, true);
            made = obj.GetComponent<Buff>();
            made->source = t;
        }
        // A kept buff may still carry this manager's relays from an earlier life.
        made->OnSpawn.Remove(this, &BuffManager::RelaySpawn);
        made->OnDeSpawn.Remove(this, &BuffManager::RelayDeSpawn);
        made->OnSpawn.Add(this, &BuffManager::RelaySpawn);
        made->OnDeSpawn.Add(this, &BuffManager::RelayDeSpawn);
        std::erase_if(givenOut_, [](const Ref<Buff>& b) { return !b || !b->living(); });
        givenOut_.emplace_back(*made);
        return made;
    }
    return nullptr;
}

Buff* BuffManager::TakeKept(const GameObject& source) {
    std::vector<Ref<Buff>>& kept = PoolHolder::Get().buffs;
    std::erase_if(kept, [](const Ref<Buff>& b) { return !b || b->gameObject().isBeingDestroyed(); });
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        Buff* buff = it->Get();
        if (buff->source.Get() != &source || buff->living()) continue;
        kept.erase(it);
        return buff;
    }
    return nullptr;
}

bool BuffManager::Keeps(const GameObject& source) {
    for (const Ref<Buff>& b : PoolHolder::Get().buffs)
        if (b && b->source.Get() == &source) return true;
    return false;
}

// The player goes with the scene; its buffs end first, so they wait for the next one.
void BuffManager::OnSceneUnloading() {
    for (const Ref<Buff>& buff : givenOut_)
        if (buff) buff->End();
    givenOut_.clear();
}

void BuffManager::RelaySpawn(Buff& buff) { OnSpawn.Invoke(buff); }
void BuffManager::RelayDeSpawn(Buff& buff) { OnDeSpawn.Invoke(buff); }

}  // namespace zorvik
