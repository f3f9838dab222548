#pragma once
// BuffManager: gives out buff objects of its templates, one template per kind,
// and relays every buff's spawn and despawn to the class-wide events the HUD
// listens to. A buff that ended waits with the pool holder and is given out
// again; one is made only when none of its template waits. One of each kind, its
// effect with it, waits from the launch on, and as the scene goes the living buffs
// end, so they wait for the next scene's pick-ups too.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "world/ItemType.h"

namespace zorvik {

class Buff;
class Transform;

class BuffManager : public Behaviour {
    ZV_COMPONENT(BuffManager)
public:
    // ---- Set in the scene ----
    std::vector<Ref<GameObject>> buffs;  // templates, each carrying a Buff

    static inline Event<Buff&> OnSpawn;
    static inline Event<Buff&> OnDeSpawn;

    static BuffManager* Instance() { return instance_.Get(); }

    // A new buff of the item's kind under `parent`, or null when there is no
    // template for that kind.
    Buff* CreateBuff(ItemType ItemType, Transform& parent);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RelaySpawn(Buff& buff);
    void RelayDeSpawn(Buff& buff);
    void OnSceneUnloading();
    // A waiting buff made from `source`, taken out of the pool holder, or null.
    static Buff* TakeKept(const GameObject& source);
    static bool Keeps(const GameObject& source);

    std::vector<Ref<Buff>> givenOut_;  // every buff given out by this manager, living or not

    static inline Ref<BuffManager> instance_;
};

}  // namespace zorvik
