#include "flow/GameManager.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/ScoreManager.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/kit/SoundManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/Reachability.h"
#include "world/MapData.h"
#include "progression/AchievementKeys.h"
#include "progression/AchievementManager.h"
#include "progression/SavedGameManager.h"
#include "world/AppSettings.h"
#include "ui/Pause.h"
#include "ui/AppInfo.h"
#include "ui/UIManager.h"
#include "player/BulletManager.h"
#include "player/PlayerController.h"
#include "world/FirstPlaneController.h"
#include "world/ItemController.h"
#include "world/ItemManager.h"
#include "world/MapInfo.h"
#include "world/LevelManager.h"
#include "world/PlaneController.h"
#include "world/PoolHolder.h"
#include "world/SpawnerController.h"

namespace zorvik {

const char* DeathTypeName(DeathType type) {
    switch (type) {
        case DeathType::Damage: return "Damage";
        case DeathType::Fall: return "Fall";
        case DeathType::OutOfView: return "OutOfView";
    }
    return "Unknown";
}

namespace {
constexpr Vector3 kLeft{-1, 0, 0};

// The first component of the kind on `go` or its active descendants, depth first.
template <class T>
const T* FirstBelow(const GameObject& go) {
    if (const T* c = go.GetComponent<T>()) return c;
    for (const Transform* child : go.transform().children())
        if (child->gameObject().activeSelf())
            if (const T* c = FirstBelow<T>(child->gameObject())) return c;
    return nullptr;
}
constexpr Vector3 kRight{1, 0, 0};
}  // namespace

GameManager::GameManager() {
    candidates_.reserve(16);
    planeScratch_.reserve(16);
    colliderScratch_.reserve(16);
    planesBelow_.reserve(4);
    cached_.reserve(16);
    safe_.reserve(16);
}

void GameManager::SetGameState(GameState value) {
    if (value == _gameState) return;
    GameState old = _gameState;
    _gameState = value;
    GameStateChanged.Invoke(value, old);
}

void GameManager::OnEnable() {
    LevelManager::LevelChange.Add(this, &GameManager::OnLevelChange);
    PlayerController::PlayerDied.Add(this, &GameManager::PlayerController_PlayerDie);
    World::Current().activeSceneUnloading.Add(this, &GameManager::OnSceneUnloading);
}

void GameManager::OnDisable() {
    LevelManager::LevelChange.Remove(this, &GameManager::OnLevelChange);
    PlayerController::PlayerDied.Remove(this, &GameManager::PlayerController_PlayerDie);
    World::Current().activeSceneUnloading.Remove(this, &GameManager::OnSceneUnloading);
}

void GameManager::Start() {
    SetGameState(GameState::Prepare);
    continueGameCnt = ContinueGameCount;
    if (ScoreManager* score = ScoreManager::Instance()) score->Restore();
    if (!reuseObjects) {
        maxFreePlanes = 0;
        maxFreeSpawners = 0;
    }
    // The pools outlive the scene: the rows and planes the last scene parked wait with the
    // pool holder, and the rows laid out now take them back.
    if (!poolsCreated_) {
        freeSpawners.reserve(static_cast<std::size_t>(maxFreeSpawners));
        freePlanes.reserve(static_cast<std::size_t>(maxFreePlanes));
        poolsCreated_ = true;
    }
    if (ItemManager* items = ItemManager::Instance()) items->Reset();
    UpdateCameraFlipX();
    StartCoroutine(CRPrepareGame(initialRows), "CRPrepareGame");
}

// ---- Run flow -------------------------------------------------------------------

bool GameManager::IsEntryFree() const {
    CoinManager* wallet = CoinManager::Instance();
    return AppInfo::GameMasterOn() || (wallet && wallet->Coins() < insertCoin);
}

void GameManager::StartGame(bool bIsContinue, bool freeCoin) {
    // Decided before the state changes: its listeners may pay or spend.
    bool free = freeCoin || AppInfo::GameMasterOn() || (!bIsContinue && IsEntryFree());
    if (bIsContinue) {
        continueGameCnt = std::max(continueGameCnt - 1, 0);
        if (playerController) playerController->ContinueGame();
    }
    SetGameState(GameState::Playing);
    if (!free)
        if (CoinManager* wallet = CoinManager::Instance())
            wallet->RemoveCoins(bIsContinue ? insertCoinForContinue : insertCoin);
}

void GameManager::GameOver() { StartCoroutine(CRGameOver(), "CRGameOver"); }

void GameManager::RestartGame(float delay) { StartCoroutine(CRRestartGame(delay), "CRRestartGame"); }

void GameManager::PlayerController_PlayerDie(DeathType deathType) {
    if (deathType == DeathType::Damage || deathType == DeathType::Fall) playerHasFallen = true;
    StartCoroutine(CRGameOver(), "CRGameOver");
}

Routine GameManager::CRPrepareGame(int initialSpawners) {
    if (uiManager) uiManager->ShowLoadingUI();
    if (levelManager) levelManager->StartLevelSelect();
    if (!levelManager || levelManager->currentMapType != pooledPlanesMap_) FlushPooledPlanes();
    bool selectedScroll = levelManager && levelManager->SelectedScroll;
    // A card centred while the selector was built may have laid a field out already.
    if (!selectedScroll) {
        for (const Ref<GameObject>& row : SpawnerLists)
            if (row) DestroyImmediate(*row);
        SpawnerLists.clear();
        float y = firstPlane ? firstPlane->transform().position().y : 0;
        randomLeftPosition = {leftSpawnerX, y, jumpDistance};
        randomRightPosition = {rightSpawnerX, y, 2 * jumpDistance};
        for (int i = 0; i < 2 * initialSpawners; ++i) CreateSpawner(i % 2 == 0 ? kLeft : kRight);
    }
    if (playerController) playerController->StartDetectCollision();
    co_await WaitForSeconds(1);
    // Once per installation the cloud copy is loaded first, which needs the sign-in.
    SavedGameManager* store = SavedGameManager::Instance();
    bool firstInstall = store && !store->HasPlayerPrefs(AppSettings::NEED_UPDATE_LOAD_SAVED_GAME_KEY);
    if (firstInstall && Reachability::internetReachability() != NetworkReachability::NotReachable) {
        if (uiManager) uiManager->SetLoadingText("Loading data once after installation");
        co_await CRWaitGooglePlay();
    }
    if (uiManager) uiManager->HideLoadingUI();
    IsPrepareGame = true;
}

Routine GameManager::CRWaitGooglePlay() {
    // A services layer that never answers must not hold the game: past the limit it
    // goes on as signed out. Unscaled frame time, so a headless run counts its own steps.
    for (float waited = 0;; waited += Time::unscaledDeltaTime()) {
        ScoreReporter* reporter = ScoreReporter::Instance();
        if (!reporter || reporter->IsGoogleLoginEventComplete() || waited >= kSignInWaitSeconds) co_return;
        co_await NextFrame();
    }
}

Routine GameManager::CRGameOver() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->gameOver, true, 0.25f);
    SetGameState(GameState::GameOver);
    SetGameCount(GameCount() + 1);
    if (AchievementManager* achievements = AchievementManager::Instance())
        for (std::string_view key : AchievementKeys::GamePlay) achievements->AddAchievementProgress(key, 1, true, true);
    // The finished run is kept the moment it ends, not when its screen comes up: a
    // game killed in between would lose it. The write starts now, off this frame.
    if (SavedGameManager* store = SavedGameManager::Instance()) store->SaveSoon(false);
    if (playerHasFallen) {
        freezeAllMovement = true;
        co_await WaitForSeconds(2);
        freezeAllMovement = false;
        playerHasFallen = false;
    }
    if (levelManager) levelManager->CallOpenEventUI();
    // A map opened by the run pays its reward with the announcement: kept at once too.
    if (SavedGameManager* store = SavedGameManager::Instance()) store->SaveSoon(false);
}

Routine GameManager::CRRestartGame(float delay) {
    co_await WaitForSeconds(delay);
    World::Current().LoadScene(World::Current().activeScene().name());
}

// Sent to the background, the game saves first, and waits for the saves still on their
// way: the system may end it there without a word. Mid-run, the run waits under the
// pause panel; coming back leaves it up.
void GameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (SavedGameManager* store = SavedGameManager::Instance()) store->Save(false);
    if (_gameState != GameState::Playing || !uiManager) return;
    if (Pause* panel = uiManager->pause.Get()) panel->gameObject().SetActive(true);
}
void GameManager::OnApplicationQuit() {
    if (SavedGameManager* store = SavedGameManager::Instance()) store->Save(false);
}

// ---- Rows -----------------------------------------------------------------------

const LevelInfo* GameManager::GetCurrentLevelInfo() const {
    return levelManager ? levelManager->GetCurrentLevelInfo() : nullptr;
}

const LevelInfo* GameManager::GetLevelInfoByIndex(int Index) const {
    return levelManager ? levelManager->GetLevelInfoByIndex(Index) : nullptr;
}

void GameManager::LayOutRows() {
    float y = firstPlane ? firstPlane->transform().position().y : 0;
    randomLeftPosition = {leftSpawnerX, y, jumpDistance};
    randomRightPosition = {rightSpawnerX, y, 2 * jumpDistance};
    for (int i = 0; i < 2 * initialRows; ++i) CreateSpawner(i % 2 == 0 ? kLeft : kRight);
}

GameObject* GameManager::CreateSpawner(Vector3 pos) {
    std::erase_if(freeSpawners, [](const Ref<GameObject>& r) { return !r; });
    GameObject* row = nullptr;
    bool reused = false;
    if (!freeSpawners.empty()) {
        row = freeSpawners.back().Get();
        freeSpawners.pop_back();
        reused = true;
        PoolHolder::Unpark(*row);
        row->SetActive(true);
    } else if (rowSpawnerTemplate) {
        row = &Instantiate(*rowSpawnerTemplate, Vector3::zero(), Quaternion::identity());
    }
    if (!row) return nullptr;
    SpawnerController* sc = row->GetComponent<SpawnerController>();
    if (const LevelInfo* level = GetCurrentLevelInfo(); level && sc) {
        sc->planeSpeed = level->level.speed;
        sc->planeMinOffset = level->level.minOffset;
        sc->planeMaxOffset = level->level.maxOffset;
    }
    bool left = pos == kLeft;
    Vector3& place = left ? randomLeftPosition : randomRightPosition;
    row->transform().SetPosition(place);
    if (sc) sc->planeMoveDirection = left ? kLeft : kRight;
    place += Vector3{0, 0, 2 * jumpDistance};
    SpawnerLists.emplace_back(row);
    if (reused && sc) sc->GetStarted();
    return row;
}

void GameManager::UpdateSpawner(bool ImmediatlyDestroy) {
    if (!playerController || gameState() == GameState::GameOver) return;
    if (playerController->count <= playerController->lastStepCount + 2) return;

    Vector3 dir = kLeft;
    if (!SpawnerLists.empty() && SpawnerLists.back())
        if (auto* newest = SpawnerLists.back()->GetComponent<SpawnerController>(); newest)
            dir = newest->planeMoveDirection == kLeft ? kRight : kLeft;
    if (GameObject* added = CreateSpawner(dir))
        if (auto* sc = added->GetComponent<SpawnerController>()) CreateBullet(randomRightPosition.z, sc->initialPlanes);

    if (SpawnerLists.empty()) return;
    Ref<GameObject> oldest = SpawnerLists.front();
    if (!oldest) return;
    RetireRow(*oldest, ImmediatlyDestroy);
}

void GameManager::RetireRow(GameObject& row, bool ImmediatlyDestroy) {
    if (auto* sc = row.GetComponent<SpawnerController>()) sc->stopRandom = true;
    if (firstPlane)
        if (auto* fp = firstPlane->GetComponent<FirstPlaneController>()) {
            Vector3 p = row.transform().position();
            fp->InitPosition({0, p.y, p.z});
        }
    // The scratch list keeps its capacity, so retiring a row allocates nothing once warm.
    planeScratch_.clear();
    row.GetComponentsInChildren(planeScratch_);
    for (PlaneController* pc : planeScratch_)
        if (pc->CompareTag("Plane")) pc->stopMoving = true;
    SpawnerLists.erase(SpawnerLists.begin());
    if (ImmediatlyDestroy) {
        row.transform().DetachChildren();
        PoolOrDestroyRow(row);
    } else {
        StartCoroutine(MoveRowBack(row), "MoveRowBack");
    }
}

void GameManager::PoolOrDestroyRow(GameObject& row) {
    Ref<GameObject> ref(row);
    bool pooled = std::find(freeSpawners.begin(), freeSpawners.end(), ref) != freeSpawners.end();
    if (pooled) return;
    if (static_cast<int>(freeSpawners.size()) < maxFreeSpawners)
        freeSpawners.push_back(ref);
    else
        Destroy(row);
}

void GameManager::OnSceneUnloading() {
    // A run that ended on a plane leaves the player under it: parked with the plane, the
    // player would ride into the pool and back into the next field, one more each time.
    if (PlayerController* player = playerController.Get())
        if (player->transform().parent()) player->transform().SetParent(nullptr, true);
    Scene& scene = World::Current().activeScene();
    std::vector<PlaneController*> planes;
    std::vector<SpawnerController*> rows;
    for (const auto& o : scene.objects()) {
        if (o->isBeingDestroyed()) continue;
        if (auto* pc = o->GetComponent<PlaneController>()) planes.push_back(pc);
        if (auto* sc = o->GetComponent<SpawnerController>()) rows.push_back(sc);
    }
    // The pools are filled in the order the planes and rows were made: the scene's own
    // order changes with every object made or destroyed in it (a house ad's model, a
    // popup's), and the next runs draw from the pools by position.
    std::sort(planes.begin(), planes.end(), MadeEarlier{});
    std::sort(rows.begin(), rows.end(), MadeEarlier{});
    PoolHolder& holder = PoolHolder::Get();
    pooledPlanesMap_ = levelManager ? levelManager->currentMapType : MapType::Max;
    // Every plane the field showed is kept, beyond the pool's size: the next run's field
    // holds as many. A hidden plane outside the pool is already on its way out.
    for (PlaneController* pc : planes) {
        GameObject& plane = pc->gameObject();
        Ref<GameObject> ref(plane);
        bool waiting = std::find(freePlanes.begin(), freePlanes.end(), ref) != freePlanes.end();
        if (!waiting && !plane.activeSelf()) continue;
        pc->stopMoving = true;
        // Every decoration the old field showed is free for the next one's first planes.
        pc->ReturnDecorations();
        holder.Park(plane);
        if (!waiting) freePlanes.push_back(ref);
    }
    // The next field may at its fullest hold a few more planes than this one did: they are
    // made now, while the scene changes anyway, so that no frame of the next run makes one.
    // From the first level's templates, as often as it lists them; once per launch.
    int parked = 0;
    for (const Ref<GameObject>& p : freePlanes) parked += p ? 1 : 0;
    const LevelInfo* first = holder.marginsMade ? nullptr : GetLevelInfoByIndex(0);
    if (first && !first->planes.empty())
        for (int i = std::max(kPlaneMargin, parked / 3); i > 0; --i) {
            const std::string& name = first->planes[static_cast<std::size_t>(Random::Range(0, static_cast<int>(first->planes.size())))];
            const GameObject* t = World::Current().FindTemplate(name);
            if (!t) continue;
            GameObject& plane = Instantiate(*t, Vector3::zero(), t->transform().localRotation());
            holder.Park(plane);
            freePlanes.emplace_back(plane);
        }
    for (SpawnerController* sc : rows) {
        GameObject& row = sc->gameObject();
        Ref<GameObject> ref(row);
        sc->stopRandom = true;
        holder.Park(row);
        if (std::find(freeSpawners.begin(), freeSpawners.end(), ref) == freeSpawners.end()) freeSpawners.push_back(ref);
    }
    SpawnerLists.clear();
    if (ItemManager* items = ItemManager::Instance()) {
        items->AddMargins(!holder.marginsMade);
        // Every level of the map, for every plane kept: a plane waiting in the pool keeps
        // its item, so as many items may be out as there are planes.
        int planes = 0;
        for (const Ref<GameObject>& p : freePlanes) planes += p ? 1 : 0;
        if (const MapInfo* map = levelManager ? levelManager->GetCurrentMap() : nullptr)
            items->KeepForLevels(map->Level_Infos, planes);
    }
    holder.marginsMade = true;
}

void GameManager::FlushPooledPlanes() {
    for (const Ref<GameObject>& plane : freePlanes)
        if (plane) Destroy(*plane);
    freePlanes.clear();
}

Routine GameManager::MoveRowBack(Ref<GameObject> rowSpawner) {
    if (!rowSpawner) co_return;
    float startZ = rowSpawner->transform().position().z;
    for (;;) {
        if (!rowSpawner) co_return;
        Transform& t = rowSpawner->transform();
        t.Translate(Vector3{0, 0, -30} * Time::deltaTime(), Space::World);
        if (std::abs(t.position().z - startZ) >= static_cast<float>(disappearPlanZ)) {
            t.DetachChildren();
            PoolOrDestroyRow(*rowSpawner);
            co_return;
        }
        co_await NextFrame();
    }
}

void GameManager::CreateBullet(float z, int count) {
    const LevelInfo* level = GetCurrentLevelInfo();
    if (bulletManager && level) bulletManager->Fire(z, count, level->level.bulletFrequency);
}

bool GameManager::CreateItem(Transform& trans) {
    ItemManager* items = ItemManager::Instance();
    const LevelInfo* level = GetCurrentLevelInfo();
    if (!items || !level) return false;
    return items->Spawn(trans, level->level.itemFrequency, level->level.itemProbailitys);
}

void GameManager::OnLevelChange(const LevelInfo& level) {
    if (!playerController) return;
    const LevelInfo* first = GetLevelInfoByIndex(0);
    BoxCollider* magnet = playerController->MagnetCollider.Get();
    if (!first || !magnet || first->level.maxOffset == 0) return;
    Vector3 size = magnet->size();
    size.x = playerController->firstMagnetCollisionWidth * level.level.maxOffset / first->level.maxOffset;
    magnet->SetSize(size);
}

// ---- Map selector -----------------------------------------------------------------
// The texts and panels these change belong to the start screen; what is here is
// the part of the field and the run.

void GameManager::OnMapChange(GameObject& gameObject) {
    MapData* d = gameObject.GetComponent<MapData>();
    if (d && d->type == MapDataType::MoreGame) {
        if (uiManager) uiManager->ShowOtherGameCard();
    } else if (d && d->type == MapDataType::Map) {
        MapType map = d->mapGameData.type;
        bool unlocked = uiManager ? uiManager->ShowUnlockConditions(map)
                                  : AppSettings::Current() && AppSettings::Current()->IsUnLock(map);
        if (unlocked) {
            if (uiManager) uiManager->ShowOpenMapCard(map, map != MapType::Developer && insertCoin != 0);
            if (levelManager && map != levelManager->currentMapType) {
                levelManager->StartLevelSelect(map, true);
                FlushPooledPlanes();
                pooledPlanesMap_ = map;
                RebuildRows();
                if (playerController) playerController->StartDetectCollision();
            }
        } else if (uiManager) {
            uiManager->ShowLockedMapCard(map);
        }
    }
    if (IsPrepareGame)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->tick, true, 0.6f);
}

void GameManager::RebuildRows() {
    for (const Ref<GameObject>& row : SpawnerLists)
        if (row) DestroyImmediate(*row);
    SpawnerLists.clear();
    LayOutRows();
}

void GameManager::OnMapClick(GameObject& gameObject) {
    MapData* d = gameObject.GetComponent<MapData>();
    if (!d) return;
    if (d->type == MapDataType::MoreGame) {
        OpenUrl::Open("market://details?id=" + d->moreGamedata.bundleid);
        return;
    }
    MapType map = d->mapGameData.type;
    if (!AppSettings::Current() || !AppSettings::Current()->IsUnLock(map)) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->button, true, 1);
    if (!uiManager) return;
    if (map == MapType::Developer)
        uiManager->ShowDeveloperUI();
    else
        uiManager->StartGame();
}

// ---- Plane search ---------------------------------------------------------------

bool GameManager::IsTrapCandidate(const GameObject& plane) {
    // The item on the plane decides; only a plane without one is judged by its
    // decorations. Walked by hand: every landing asks this.
    if (const ItemController* item = FirstBelow<ItemController>(plane)) return item->type == ItemType::Trap;
    return PlayerController::CheckDamage(plane);
}

namespace {
// The box colliders of `go` and of its active descendants, depth first, as
// GetComponentsInChildren lists them; the descendants holding a plane go to `planesBelow`,
// once for each plane they hold, in the same order.
void GatherPlaneColliders(const GameObject& go, bool top, std::vector<BoxCollider*>& colliders,
                          std::vector<const GameObject*>& planesBelow) {
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components()) {
        if (auto* box = ComponentCast<BoxCollider>(c.get()))
            colliders.push_back(box);
        else if (!top && ComponentCast<PlaneController>(c.get()))
            planesBelow.push_back(&go);
    }
    for (const Transform* child : go.transform().children())
        GatherPlaneColliders(child->gameObject(), false, colliders, planesBelow);
}
}  // namespace

void GameManager::TakeLandings(const Bounds& box, bool skipTraps, std::vector<GameObject*>& out) const {
    for (BoxCollider* c : colliderScratch_) {
        if (!c->CompareTag("Plane") || !c->enabled() || !c->bounds().Intersects(box)) continue;
        if (skipTraps && IsTrapCandidate(c->gameObject())) continue;
        out.push_back(&c->gameObject());
    }
}

// Every landing asks this, and a row holds a few hundred objects: the planes are found
// and their colliders gathered in one walk, in the order of a list of the row's planes,
// each followed by the colliders below it.
void GameManager::CollectPlaneLandings(const GameObject& go, const Bounds& box, bool skipTraps,
                                       std::vector<GameObject*>& out) {
    if (!go.activeInHierarchy()) return;
    int planes = 0;
    for (const auto& c : go.components()) planes += ComponentCast<PlaneController>(c.get()) ? 1 : 0;
    if (planes == 0) {
        for (const Transform* child : go.transform().children()) CollectPlaneLandings(child->gameObject(), box, skipTraps, out);
        return;
    }
    colliderScratch_.clear();
    planesBelow_.clear();
    GatherPlaneColliders(go, true, colliderScratch_, planesBelow_);
    for (int i = 0; i < planes; ++i) TakeLandings(box, skipTraps, out);
    // A plane inside a plane (the content has none) comes after its holder, with the
    // colliders below it once more, as such a list has it.
    std::vector<const GameObject*> deeper;
    for (std::size_t i = 0; i < planesBelow_.size(); ++i) {
        colliderScratch_.clear();
        GatherPlaneColliders(*planesBelow_[i], true, colliderScratch_, deeper);
        TakeLandings(box, skipTraps, out);
    }
}

void GameManager::CollectCandidates(const Bounds& box, bool stopAtFirstSafeRow, std::vector<GameObject*>& out) {
    for (const Ref<GameObject>& rowRef : SpawnerLists) {
        GameObject* row = rowRef.Get();
        if (!row) continue;
        CollectPlaneLandings(*row, box, stopAtFirstSafeRow, out);
        if (stopAtFirstSafeRow && !out.empty()) return;
    }
}

GameObject* GameManager::IntersectOnlyOne(const Bounds& InBound) {
    candidates_.clear();
    CollectCandidates(InBound, true, candidates_);
    if (candidates_.empty()) return nullptr;
    return candidates_[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates_.size())))];
}

GameObject* GameManager::IntersectsBox(const Bounds& InBound) {
    candidates_.clear();
    CollectCandidates(InBound, false, candidates_);
    if (candidates_.empty()) return nullptr;
    return GetClosetPlane(candidates_);
}

GameObject* GameManager::GetClosetPlane(const std::vector<GameObject*>& Collect) {
    Vector3 player = playerController ? playerController->transform().position() : Vector3::zero();
    return NearestPlane(Collect, player, cached_, safe_);
}

GameObject* GameManager::NearestPlane(const std::vector<GameObject*>& Collect, Vector3 from,
                                      std::vector<CachedPlaneForDistance>& all,
                                      std::vector<CachedPlaneForDistance>& safe) {
    all.clear();
    safe.clear();
    for (std::size_t i = 0; i < Collect.size(); ++i) {
        GameObject* go = Collect[i];
        if (!go) continue;
        all.push_back({static_cast<int>(i), Vector3::Distance(from, go->transform().position()), IsTrapCandidate(*go),
                       go});
    }
    for (const CachedPlaneForDistance& c : all)
        if (!c.isTrab) safe.push_back(c);
    std::vector<CachedPlaneForDistance>& pick = safe.empty() ? all : safe;
    if (pick.empty()) return nullptr;
    std::sort(pick.begin(), pick.end(), &CloserThan);
    return pick.front().go;
}

// ---- Camera ---------------------------------------------------------------------

void GameManager::UpdateCameraFlipX() {
    bool always = AppSettings::Current() && AppSettings::Current()->FlipScene;
    float s = always || Random::Range(0, 5) == 0 ? -1.0f : 1.0f;
    if (CameraPivot) CameraPivot->transform().SetLocalScale({s, 1, 1});
    if (ItemManager* items = ItemManager::Instance()) items->startGameDir = {s, 1, 1};
}

}  // namespace zorvik
