#pragma once
// BulletManager: fires the volleys of bullets that fly down the lane towards
// the player, one volley each time a row is added. Bullets are kept: a retired
// bullet is hidden and waits in a free list for the next volley, so a long run
// makes no objects once the list has warmed; a retry's new scene takes the old
// scene's bullets back from the pool holder, where the first scene change of a
// launch makes as many as the free list may keep.

#include <cstddef>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace zorvik {

class BulletController;

class BulletManager : public Behaviour {
    ZV_COMPONENT(BulletManager)
public:
    BulletManager();

    // ---- Set in the scene ----
    int moreBulletCount = 0;  // added to every volley's size
    Ref<GameObject> bullet;   // the bullet template, carrying a BulletController
    int maxFreeBullets = 256; // retired bullets kept for reuse; beyond that they are destroyed
    int initialBullets = 48;  // made hidden at the start, so the first volleys of a run make nothing

    // One volley across the lane at world z = `Z`: 2n - 1 positions two units apart,
    // symmetric about x = 0 (n = `count` + moreBulletCount), each filled with
    // probability `bulletFrequency`.
    void Fire(float Z, int count, float bulletFrequency);
    // One bullet at `pos`, taken from the free list when one waits there; null
    // without a usable template.
    BulletController* SpawnBullet(Vector3 pos);
    // Takes a bullet out of play: hidden at once, then kept for reuse or destroyed.
    void Retire(BulletController& bullet);

    std::size_t freeCount() const { return free_.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    // The scene is going: every bullet, flying or waiting, is parked for the next scene's manager.
    void OnSceneUnloading();
    // A new instance of the template at `pos`, under this object.
    BulletController* MakeBullet(Vector3 pos);
    // `b` has just been sent flying.
    void NoteInFlight(BulletController& b);

    std::vector<Ref<BulletController>> free_;
    int inFlight_ = 0;  // sent and not yet retired
};

}  // namespace zorvik
