#include "world/PlaneController.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "world/Deco.h"
#include "world/DecoController.h"
#include "world/ItemController.h"
#include "world/ItemManager.h"
#include "world/MapInfo.h"

namespace zorvik {

PlaneController::PlaneController() { Expose("DestroySelf", &PlaneController::DestroySelf); }

namespace {
// The slots on `go` and on its active descendants, in hierarchy order.
void CollectSlots(const GameObject& go, std::vector<Ref<DecoController>>& out) {
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components())
        if (auto* slot = ComponentCast<DecoController>(c.get())) out.emplace_back(*slot);
    for (const Transform* child : go.transform().children()) CollectSlots(child->gameObject(), out);
}
}  // namespace

// The slot list gets its room when the plane is made; it is filled when the plane first
// starts, as before: the planes made ahead while a scene changes first start in play,
// where nothing may allocate.
void PlaneController::Awake() {
    std::vector<Ref<DecoController>> slots;
    CollectSlots(gameObject(), slots);
    decoController.reserve(slots.size());
}

void PlaneController::Start() {
    decoController.clear();
    CollectSlots(gameObject(), decoController);
    rigidBody = GetComponent<Rigidbody>();
    if (rigidBody) rigidBody->SetIsKinematic(true);
    GetStarted();
}

PlaneController* PlaneController::Of(const GameObject& obj) {
    if (PlaneController* pc = obj.GetComponent<PlaneController>()) return pc;
    const Transform* parent = obj.transform().parent();
    return parent ? parent->gameObject().GetComponent<PlaneController>() : nullptr;
}

void PlaneController::GetStarted() {
    // A plane kept across a retry outlives the game controller it found first.
    if (!gameManager) {
        gameManagerObj = GameObject::FindWithTag("GameManager");
        if (gameManagerObj) gameManager = gameManagerObj->GetComponent<GameManager>();
    }
    stopMoving = false;
    int chosen = Random::Range(0, static_cast<int>(decoController.size()));
    const LevelInfo* level = gameManager ? gameManager->GetCurrentLevelInfo() : nullptr;
    for (std::size_t i = 0; i < decoController.size(); ++i) {
        DecoController* slot = decoController[i].Get();
        if (!slot) continue;
        slot->ClearDecorations();
        if (!itemCreated && static_cast<int>(i) == chosen && !slot->notCreateItem && gameManager) {
            itemCreated = gameManager->CreateItem(slot->transform());
            if (itemCreated) continue;
        }
        if (!slot->notCreateDeco && level) slot->Spawn(*level);
    }
    startPosition = transform().position();
}

void PlaneController::Update() {
    GameManager* gm = gameManager.Get();
    bool frozen = gm && gm->freezeAllMovement;
    if (!stopMoving && !frozen) transform().Translate(dir * (speed * Time::deltaTime()), Space::Self);
    if (!gm) return;
    Vector3 p = transform().position();
    if (p.x > gm->leftSpawnerX + 1 || p.x < gm->rightSpawnerX - 1) {
        BecomeFreePlane();
        return;
    }
    if (std::abs(p.z - startPosition.z) >= static_cast<float>(gm->disappearPlanZ)) BecomeFreePlane();
}

void PlaneController::BecomeFreePlane() {
    auto& pool = GameManager::freePlanes;
    Ref<GameObject> self(gameObject());
    bool pooled = std::find(pool.begin(), pool.end(), self) != pool.end();
    if (!pooled && static_cast<int>(pool.size()) < GameManager::maxFreePlanes) {
        pool.push_back(self);
        // Its decorations are free at once, not when the plane comes back: the other
        // planes of the field take them meanwhile instead of making copies.
        for (const Ref<DecoController>& slot : decoController)
            if (slot) slot->ClearDecorations();
        gameObject().SetActive(false);
        return;
    }
    if (pooled) return;
    gameObject().SetActive(false);
    Destroy(gameObject(), 0.2f);
}

void PlaneController::ReturnDecorations() {
    for (const Ref<DecoController>& slot : decoController)
        if (slot) slot->ClearDecorations();
    std::vector<Deco*> decos;
    gameObject().GetComponentsInChildren(decos, true);
    for (Deco* d : decos) d->KeepMarker();
    std::vector<ItemController*> items;
    gameObject().GetComponentsInChildren(items, true);  // a plane waiting in the pool is hidden
    ItemManager* manager = ItemManager::Instance();
    for (ItemController* item : items)
        if (manager && item->source && item->gameObject().activeSelf()) manager->RecycleItem(item->gameObject());
    itemCreated = false;
}

// Hiding the plane stops its dip half-way; a pooled plane must be able to dip again.
void PlaneController::OnDisable() { isBounce = false; }

void PlaneController::DestroySelf() { Destroy(gameObject()); }

void PlaneController::Bounce() { StartCoroutine(PlaneBounce(), "PlaneBounce"); }

Routine PlaneController::PlaneBounce() {
    if (isBounce) co_return;
    isBounce = true;
    float topY = transform().position().y;
    float bottomY = topY - bounceLength;
    for (float t = 0; t < bounceTime;) {
        t += Time::deltaTime();
        Vector3 p = transform().position();
        transform().SetPosition({p.x, Mathf::Lerp(topY, bottomY, t / bounceTime), p.z});
        co_await NextFrame();
    }
    for (float r = 0; r < bounceTime;) {
        r += Time::deltaTime();
        Vector3 p = transform().position();
        transform().SetPosition({p.x, Mathf::Lerp(bottomY, topY, r / bounceTime), p.z});
        co_await NextFrame();
    }
    isBounce = false;
}

void PlaneController::OnPlayerContact(const GameObject& other) {
    if (!other.CompareTag("Player") || isBounce) return;
    PlayerController* player = other.GetComponentInParent<PlayerController>();
    if (player && player->IsPressingPad()) return;
    StartCoroutine(PlaneBounce(), "PlaneBounce");
}

void PlaneController::OnTriggerEnter(Collider& other) { OnPlayerContact(other.gameObject()); }
void PlaneController::OnCollisionEnter(const Collision& collision) {
    if (collision.collider) OnPlayerContact(collision.collider->gameObject());
}

}  // namespace zorvik
