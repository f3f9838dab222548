#pragma once
// GameManager: the game controller of the game scene. It owns the game state
// and announces every change, prepares the scene, starts, continues and ends
// runs, restarts the scene, lays out and advances the rows, pools rows and
// planes, and finds the plane under a box for landings and hazards.

#include <cstdint>
#include <vector>

#include "flow/GameState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"
#include "player/DeathType.h"
#include "world/MapType.h"

namespace zorvik {

class BoxCollider;
class BulletManager;
class LevelManager;
class PlaneController;
class PlayerController;
class UIManager;
struct LevelInfo;

// One candidate of the plane search.
struct CachedPlaneForDistance {
    int index_ = 0;
    float distacne = 0;
    bool isTrab = false;
    GameObject* go = nullptr;
};

class GameManager : public Behaviour {
    ZV_COMPONENT(GameManager)
public:
    GameManager();

    // ---- Set in the scene ----
    Ref<PlayerController> playerController;
    Ref<GameObject> rowSpawnerTemplate;  // a template of the library
    Ref<LevelManager> levelManager;
    Ref<GameObject> firstPlane;
    Ref<GameObject> CameraPivot;
    Ref<UIManager> uiManager;
    Ref<BulletManager> bulletManager;
    int insertCoin = 10;
    int insertCoinForContinue = 50;
    float jumpDistance = 3.0f;
    int ContinueGameCount = 10;
    int continueGameCnt = 0;
    int initialRows = 3;
    float leftSpawnerX = 20.0f;
    float rightSpawnerX = -30.0f;
    int disappearPlanZ = 50;
    int disappearBulletZ = 50;
    bool reuseObjects = false;
    bool freezeAllMovement = false;
    bool playerHasFallen = false;
    std::vector<Ref<GameObject>> SpawnerLists;
    Vector3 randomLeftPosition;
    Vector3 randomRightPosition;
    bool IsPrepareGame = false;

    // ---- Class-wide, kept across scene loads ----
    static inline Event<GameState, GameState> GameStateChanged;
    static int GameCount() { return _gameCount; }
    static void SetGameCount(int value) { _gameCount = value; }
    static inline std::vector<Ref<GameObject>> freePlanes;
    static inline std::vector<Ref<GameObject>> freeSpawners;
    static inline int maxFreeSpawners = 10;
    static inline int maxFreePlanes = 20;
    // Planes made beyond those of the field when the first scene goes, at least (a third more when larger).
    static constexpr int kPlaneMargin = 8;
    // How long the first start waits for the sign-in before it goes on signed out.
    static constexpr float kSignInWaitSeconds = 10.0f;

    GameState gameState() const { return _gameState; }
    void SetGameState(GameState value);

    // ---- Run flow ----
    void StartGame(bool bIsContinue, bool freeCoin);
    // Whether the next new run costs nothing. Nobody is ever stuck for coins: a wallet
    // below the entry price plays for free, as the developer switch does. The store's
    // timed reward and coin packs remain the way to pay one's way; the charge is
    // decided here alone.
    bool IsEntryFree() const;
    void GameOver();
    void RestartGame(float delay);
    void PlayerController_PlayerDie(DeathType deathType);

    // ---- Rows ----
    const LevelInfo* GetCurrentLevelInfo() const;
    const LevelInfo* GetLevelInfoByIndex(int Index) const;
    GameObject* CreateSpawner(Vector3 pos);
    void UpdateSpawner(bool ImmediatlyDestroy);
    void CreateBullet(float z, int count);
    bool CreateItem(Transform& trans);
    void OnLevelChange(const LevelInfo& level);
    // The map selector centred another card, or a card was clicked.
    void OnMapChange(GameObject& gameObject);
    void OnMapClick(GameObject& gameObject);
    // Lays out a fresh field of 2 x initialRows rows in front of the start platform.
    void LayOutRows();
    // Destroys the live rows at once, planes and all, and lays out a fresh field.
    void RebuildRows();

    // ---- Plane search ----
    GameObject* IntersectOnlyOne(const Bounds& InBound);
    GameObject* IntersectsBox(const Bounds& InBound);
    // A trap item, or with no item a damaging decoration: what the search avoids.
    static bool IsTrapCandidate(const GameObject& plane);
    // The order of the search: nearer first; equal distances compare equal.
    static bool CloserThan(const CachedPlaneForDistance& a, const CachedPlaneForDistance& b) {
        return a.distacne < b.distacne;
    }
    // The nearest safe entry of `Collect` seen from `from`, or the nearest of all when
    // every one is hazardous; null entries are passed over. `all` and `safe` are the
    // caller's scratch lists, so a search costs no allocation once they have grown.
    static GameObject* NearestPlane(const std::vector<GameObject*>& Collect, Vector3 from,
                                    std::vector<CachedPlaneForDistance>& all, std::vector<CachedPlaneForDistance>& safe);

    // ---- Camera ----
    void UpdateCameraFlipX();

    Routine CRPrepareGame(int initialSpawners);
    Routine CRWaitGooglePlay();
    Routine CRGameOver();
    Routine CRRestartGame(float delay);
    Routine MoveRowBack(Ref<GameObject> rowSpawner);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Landing colliders of the live rows that overlap `box`, oldest row first. With
    // `stopAtFirstSafeRow`, hazardous planes are skipped and the walk ends after
    // the first row that yields one.
    void CollectCandidates(const Bounds& box, bool stopAtFirstSafeRow, std::vector<GameObject*>& out);
    // The same below `go`, one row or a part of it.
    void CollectPlaneLandings(const GameObject& go, const Bounds& box, bool skipTraps, std::vector<GameObject*>& out);
    // The gathered colliders that are landings overlapping `box` (and safe, with `skipTraps`).
    void TakeLandings(const Bounds& box, bool skipTraps, std::vector<GameObject*>& out) const;
    GameObject* GetClosetPlane(const std::vector<GameObject*>& Collect);
    void RetireRow(GameObject& row, bool ImmediatlyDestroy);
    void PoolOrDestroyRow(GameObject& row);
    // The scene is going (a retry, or any other load): every row and plane, in play or
    // waiting, is parked with the pool holder for the next scene to take back.
    void OnSceneUnloading();
    // Pooled planes belong to one map; another map's rows must not take them.
    void FlushPooledPlanes();

    GameState _gameState = GameState::Prepare;
    // Reused between searches so a landing costs no allocation.
    std::vector<GameObject*> candidates_;
    std::vector<PlaneController*> planeScratch_;
    std::vector<BoxCollider*> colliderScratch_;
    std::vector<const GameObject*> planesBelow_;
    std::vector<CachedPlaneForDistance> cached_;
    std::vector<CachedPlaneForDistance> safe_;

    static inline int _gameCount = 0;
    static inline bool poolsCreated_ = false;
    static inline MapType pooledPlanesMap_ = MapType::Max;  // the map the pooled planes were made for
};

}  // namespace zorvik
