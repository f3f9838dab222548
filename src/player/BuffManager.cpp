#include "player/BuffManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "player/Buff.h"

namespace zorvik {

void BuffManager::Awake() { instance_ = this; }

void BuffManager::OnDestroy() {
    if (instance_.Get() == this) instance_ = {};
}

Buff* BuffManager::CreateBuff(ItemType itemType, Transform& parent) {
    BuffType wanted = Buff::ItemToBuff(itemType);
    for (const Ref<GameObject>& t : buffs) {
        const Buff* buff = t ? t->GetComponent<Buff>() : nullptr;
        if (!buff || buff->type != wanted) continue;
        // FIXME: a buff is made at every pick-up and destroys itself when it ends; kept
        // hidden for the next pick-up of its kind it would make nothing in play.
        GameObject& obj = Instantiate(*t, Vector3::zero(), Quaternion::identity());
        obj.transform().SetParent(&parent, true);
        Buff* made = obj.GetComponent<Buff>();
        made->OnSpawn.Add(this, &BuffManager::RelaySpawn);
        made->OnDeSpawn.Add(this, &BuffManager::RelayDeSpawn);
        return made;
    }
    return nullptr;
}

void BuffManager::RelaySpawn(Buff& buff) { OnSpawn.Invoke(buff); }
void BuffManager::RelayDeSpawn(Buff& buff) { OnDeSpawn.Invoke(buff); }

}  // namespace zorvik
