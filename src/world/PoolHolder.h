#pragma once
// PoolHolder: where the hidden copies of the pooled kinds (rows, planes with their
// decorations and items, bursts, bullets, buffs with their effects, buff icons,
// achievement cards) wait
// while the game scene is built again.
// It lives in the set kept across loads, so a retry still rebuilds the scene but
// makes none of those copies again: as the old scene goes, its managers park the
// copies here, in play or not, and the new scene's managers take them back as they
// need them (a copy taken back under a parent joins its parent's scene). While the
// scene changes they also make what the next runs may need beyond that: decorations
// and items for every level of the map at the size of the field, as many bullets as
// the free list may keep, more of any kind whose pool ran short in play.
// The lists that hold what is in play get their room ahead too: an animator's defaults
// (one per bound track), the physics step's lists (one entry per collider), the live
// animators (every one that woke), the scene's objects (every copy kept here).
// FIXME: a run that outdoes every run before it (more of a kind at once than twice a
// field's average, a burst shown more often within its second than the two kept, as a
// player crushing a row of decorations does on Snow) still makes those copies in play.
// Lists still grow when a run holds more at once than any before it: the routines
// running, the world's update lists, a row's planes; and an achievement completed in a
// run queues its popup with texts of its own (AchieveCompleteUI).

#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class Buff;
class BulletController;
class UIAchievement;
class Transform;

class PoolHolder : public Behaviour {
    ZV_COMPONENT(PoolHolder)
public:
    // The holder of the current world, made on first use.
    static PoolHolder& Get();

    // Hides `object` and keeps it under the holder, out of the scene that is going.
    void Park(GameObject& object);
    // Whether `object` waits here (under the holder, or anywhere below it).
    bool Holds(const GameObject& object) const;
    // Takes `object` back into the active scene as a root (it stays hidden); under a
    // parent, SetParent is all it takes.
    static void Unpark(GameObject& object);

    // The bullets the last scene's bullet manager kept, for the next one.
    std::vector<Ref<BulletController>> bullets;
    // The buffs between two lives (each keeps its effect), and the HUD icons not shown,
    // each beside the template it was made from.
    std::vector<Ref<Buff>> buffs;
    std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> buffIcons;
    // The achievement cards that have left the screen.
    std::vector<Ref<UIAchievement>> achievementCards;
    // The copies beyond those of the first field are made once: every copy comes back at
    // each load, so a margin made at every load would grow without end.
    bool marginsMade = false;

private:
    static inline Ref<PoolHolder> instance_;
};

}  // namespace zorvik
