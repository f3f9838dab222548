#pragma once
// PlayerController: the player. A tap makes it jump exactly one row forward in
// the time of the jump animation; the landing check at the animation's end
// stands it on the plane below, scores it, or lets it fall. It also takes
// damage, dies, falls, continues a run, and drops in when play starts.

#include <string>
#include <vector>

#include "flow/GameState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/kit/SoundManager.h"
#include "platform/math/Vector.h"
#include "platform/ui/CanvasRenderList.h"
#include "player/BuffType.h"
#include "player/DeathCause.h"
#include "player/DeathType.h"
#include "player/WarpPlanQueue.h"
#include "world/ItemType.h"
#include "world/MapType.h"

namespace zorvik {

class Animator;
class AnimationClip;
class BoxCollider;
class Buff;
class DeathEffect;
class FirstPlaneController;
class GameManager;
class PlaneController;
class PlaneDetect;
class Rigidbody;

class PlayerController : public Behaviour {
    ZV_COMPONENT(PlayerController)
public:
    using DeathType = zorvik::DeathType;

    PlayerController();

    static inline Event<DeathType> PlayerDied;
    // What the character's model carries beyond its own parts: a buff of each kind and its effect.
    static constexpr int kBuffsCarried = 4;

    // ---- Set in the scene ----
    Ref<GameManager> gameManager;
    std::string playerJumpState = "PlayerJump";  // the animator state and trigger of a jump
    float waitTimeToEnableTouch = 0.5f;
    Ref<BoxCollider> CharacterCollider;
    Ref<BoxCollider> FirstMagnetCollider;
    Ref<BoxCollider> MagnetCollider;
    Ref<GameObject> DetectPlaneObj;  // carries the warp detection box
    Ref<PlaneDetect> DetectPlane;
    Ref<FirstPlaneController> FirstPlane;
    Ref<DeathEffect> deathEffect;  // shown the moment the run ends

    // ---- State ----
    Ref<GameObject> childPlayer;
    int count = 0;
    int lastStepCount = 0;
    bool IsDead = false;
    bool isTouched = false;
    bool isStartJumpReady = false;
    float firstMagnetCollisionWidth = 0;
    bool touchDisable = true;
    bool waitGameMode = true;
    bool bInputKeyPad = false;
    float InputKeyDelay = 0.1f;
    Ref<Rigidbody> rigidBody;
    Ref<Animator> animator;
    Ref<Animator> playerSubAnimator;
    bool bMagnet = false;
    Vector3 startScale = Vector3::one();
    WarpPlanQueue pendingWarpPlans;
    bool bWarp = false;  // a warp is shrinking or growing the player
    bool bLandDirty = false;
    Vector3 backupGravity;
    // Collected from the character models; appended to at every rebuild.
    std::vector<SoundManager::Sound> jump_sound;
    std::vector<SoundManager::Sound> upjump_sound;

    // ---- What the rest of the game asks of the flags above ----
    // A tap now would start a jump: touch is on and no jump, warp, death or pad press is under way.
    bool CanTap() const { return !touchDisable && !isTouched && !IsDead && !IsWarp() && !bInputKeyPad; }
    bool IsTouchEnabled() const { return !touchDisable; }
    // In the air between a tap and its landing.
    bool IsJumping() const { return isTouched; }
    // Standing on the start platform or a plane, ready for the next hop.
    bool IsJumpReady() const { return isStartJumpReady; }
    // No forward jump yet since the run began or continued.
    bool IsWaitingForFirstJump() const { return waitGameMode; }
    // A pad button has the input just now, so a tap under it is not a jump.
    bool IsPressingPad() const { return bInputKeyPad; }
    // What ended this run, for the game-over screen: None while the character
    // lives, set the moment the death begins (the hit, the step over an edge).
    DeathCause deathCause() const { return deathCause_; }

    // ---- Operations ----
    void UpdateCharacter();
    void Prepare(Vector3 Position);
    void ChangeToFirstPlane(MapType type);
    void OnKeypadUpJump();
    void OnAnimationEnd();
    // A trap item or a damaging decoration on `obj` or below it.
    static bool CheckDamage(const GameObject& obj);
    // What a hit from `obj` would be told as: a trap when a trap item is on it or
    // below, a hazard otherwise.
    static DeathCause DamageCauseOf(const GameObject& obj);
    // `cause` names what dealt the hit for the game-over screen.
    bool ReciveDamage(Vector3 force, DeathCause cause = DeathCause::Hazard);
    // Whether a hazard may count on the magnet carrying the player away: the magnet
    // is active (the Magnet buff or the developer flag) and the plane it would land on
    // is searched.
    bool MagnetActive() const;
    // The plane a magnet landing would choose, or null.
    GameObject* FindMagnetPlane();
    void Die(DeathType type);
    void ContinueGame();
    void OnGameStateChanged(GameState newState, GameState oldState);
    // ---- Warp ----
    // Queues a warp onto the row after the one `plan` is on, unless `plan` is queued
    // already; a dead player's touch is ignored.
    void Warp(PlaneController* plan);
    // A warp is pending or running.
    bool IsWarp() const { return !pendingWarpPlans.empty() || bWarp; }
    // Shapes the detection box for the current view (mirrored or not) and row distance.
    void StartDetectCollision();

    // ---- Buffs: objects under the character model ----
    // Grants `ItemType`'s buff for `delay` seconds; a running one of the kind is replaced.
    void AddBuff(ItemType ItemType, float delay);
    void DelBuff(ItemType ItemType);
    Buff* GetBuff(ItemType InType) const;
    Buff* GetBuff(BuffType InType) const;
    bool HasBuff(BuffType InType) const { return GetBuff(InType) != nullptr; }
    // Every active buff; the list is reused, so it holds only until the next call.
    const std::vector<Buff*>& GetAllBuff();
    void DeleteAllBuff();
    // The pad's item buttons: spends one from the stock for its buff.
    void OnKeypadUseItem(ItemType type);
    // The length of the jump clip: the flight time.
    float JumpLength() const;

    Routine MovePlayer();
    Routine CRDealyUpJump();
    Routine AfterDelayDeath(DeathType type);
    Routine AppearAndEnableTouch();
    Routine CRstartWarp();
    Routine CRendWarp(Vector3 Scale, Ref<PlaneController> plan);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    bool TapAccepted() const;
    // A random entry of `sounds` at its own volume, or `fallback` auto-scaled when there is none.
    void PlayJumpSound(std::vector<SoundManager::Sound>& sounds, SoundManager::Sound& fallback);
    // The draws of the jump voices: a sound changes nothing in play, so the character
    // chosen (and how many voices it has) never moves the game's own random source.
    RandomStream voices_{0};
    void ForwardJump();
    void CheckFall();
    void AfterDeathFall();
    void StartWarpIfDue();
    // The detection box on DetectPlaneObj, or null.
    BoxCollider* DetectBox() const;
    // Ends a warp cut short by a hit: the player keeps its size and its place.
    void AbortWarp();
    // The buffs' effects vanish and come back with the warping player.
    void SetBuffParticleScale(Vector3 scale);
    static void DisableDamageColliders(Transform& t);
    // The death has begun: remembered for the game-over screen, and shown.
    void MarkDeath(DeathCause cause);
    DeathCause deathCause_ = DeathCause::None;
    std::vector<Buff*> buffScratch_;
    std::vector<RaycastResult> buttonHits_;  // reused by the in-run button check of each tap
    GameState State() const;
};

}  // namespace zorvik
