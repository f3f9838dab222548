#include "player/BulletManager.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "player/BulletController.h"
#include "world/ItemManager.h"
#include "world/PoolHolder.h"

namespace zorvik {

BulletManager::BulletManager() { free_.reserve(static_cast<std::size_t>(maxFreeBullets)); }

void BulletManager::Fire(float Z, int count, float bulletFrequency) {
    if (bulletFrequency <= 0) return;
    int n = count + moreBulletCount;
    // Right of the centre first (x = 0 included), then left of it.
    for (int i = 0; i < n; ++i)
        if (bulletFrequency >= Random::Range(0.0f, 1.0f)) SpawnBullet({2.0f * static_cast<float>(i), 0.25f, Z});
    for (int i = 1; i < n; ++i)
        if (bulletFrequency >= Random::Range(0.0f, 1.0f)) SpawnBullet({-2.0f * static_cast<float>(i), 0.25f, Z});
}

void BulletManager::OnEnable() { World::Current().activeSceneUnloading.Add(this, &BulletManager::OnSceneUnloading); }

void BulletManager::OnDisable() {
    World::Current().activeSceneUnloading.Remove(this, &BulletManager::OnSceneUnloading);
}

void BulletManager::OnSceneUnloading() {
    PoolHolder& holder = PoolHolder::Get();
    std::vector<BulletController*> all;
    gameObject().GetComponentsInChildren(all, true);
    for (BulletController* b : all) {
        // A retired bullet outside the free list is on its way out.
        bool waiting = std::find(free_.begin(), free_.end(), Ref<BulletController>(b)) != free_.end();
        if (b->retired_ && !waiting) continue;
        b->retired_ = true;
        b->flying_ = false;
        b->stopMoving = true;
        holder.Park(b->gameObject());
        holder.bullets.emplace_back(*b);
    }
    free_.clear();
    inFlight_ = 0;
    // How many fly at once follows how fast the player hops on the fastest levels, which
    // no earlier run bounds (a short first run would leave the next one short of bullets).
    // So every bullet the free list may keep is made now, while the scene changes anyway;
    // they all come back at each load, so that happens once per launch.
    if (!bullet) return;
    const int wanted = maxFreeBullets;
    for (int kept = static_cast<int>(holder.bullets.size()); kept < wanted; ++kept) {
        GameObject& go = Instantiate(*bullet, Vector3::zero(), Quaternion::identity());
        BulletController* b = go.GetComponent<BulletController>();
        if (!b) {
            DestroyImmediate(go);
            return;
        }
        b->retired_ = true;
        b->stopMoving = true;
        holder.Park(go);
        // Taken last, once the bullets that flew before are all out again.
        holder.bullets.insert(holder.bullets.begin(), Ref<BulletController>(*b));
    }
}

void BulletManager::Start() {
    // The bullets an earlier scene kept come back first.
    PoolHolder& holder = PoolHolder::Get();
    for (const Ref<BulletController>& kept : holder.bullets) {
        BulletController* b = kept.Get();
        if (!b) continue;
        if (static_cast<int>(free_.size()) >= maxFreeBullets) {
            Destroy(b->gameObject());
            continue;
        }
        b->transform().SetParent(&transform(), true);
        b->manager = *this;
        b->gameManager = {};  // found again when it flies
        free_.emplace_back(*b);
    }
    holder.bullets.clear();
    if (!bullet) return;
    if (const auto* model = bullet->GetComponent<BulletController>())
        if (ItemManager* items = ItemManager::Instance()) items->KeepBursts(model->particle, 2);
    int n = std::min(initialBullets, maxFreeBullets);
    for (int i = static_cast<int>(free_.size()); i < n; ++i)
        if (BulletController* b = MakeBullet({0, -100, 0})) Retire(*b);
}

BulletController* BulletManager::MakeBullet(Vector3 pos) {
    GameObject& go = Instantiate(*bullet, Vector3::zero(), Quaternion::identity());
    BulletController* b = go.GetComponent<BulletController>();
    if (!b) {
        Destroy(go);
        return nullptr;
    }
    go.transform().SetPosition(pos);
    go.transform().SetParent(&transform(), true);
    b->speed = 5;
    b->dir = {0, 0, -1};
    b->manager = *this;
    return b;
}

BulletController* BulletManager::SpawnBullet(Vector3 pos) {
    while (!free_.empty()) {
        Ref<BulletController> reused = free_.back();
        free_.pop_back();
        BulletController* b = reused.Get();
        if (!b) continue;  // destroyed while it waited (its tree went away)
        b->retired_ = false;
        b->speed = 5;
        b->dir = {0, 0, -1};
        Transform& t = b->transform();
        t.SetPosition(pos);
        t.SetRotation(Quaternion::identity());
        b->gameObject().SetActive(true);
        b->GetStarted();
        NoteInFlight(*b);
        return b;
    }
    BulletController* made = bullet ? MakeBullet(pos) : nullptr;
    if (made) NoteInFlight(*made);
    return made;
}

void BulletManager::NoteInFlight(BulletController& b) {
    b.flying_ = true;
    ++inFlight_;
}

void BulletManager::Retire(BulletController& b) {
    if (b.retired_) return;
    // The hidden ones made at the start were never in flight.
    if (b.flying_) {
        b.flying_ = false;
        --inFlight_;
    }
    b.retired_ = true;
    b.stopMoving = true;
    b.gameObject().SetActive(false);
    if (static_cast<int>(free_.size()) < maxFreeBullets) {
        free_.emplace_back(b);
        return;
    }
    Destroy(b.gameObject(), 0.2f);
}

}  // namespace zorvik
