#include "player/PlayerController.h"

#include <cmath>

#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kit/ScoreManager.h"
#include "platform/kit/SoundManager.h"
#include "flow/PlayerInvisibleDetector.h"
#include "world/AppSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "progression/Character.h"
#include "progression/CharacterManager.h"
#include "player/Buff.h"
#include "player/BuffManager.h"
#include "player/DeathEffect.h"
#include "player/InRunButton.h"
#include "player/KeyPadController.h"
#include "player/MagnetController.h"
#include "world/Deco.h"
#include "world/DecoController.h"
#include "world/ItemController.h"
#include "world/FirstPlaneController.h"
#include "world/ItemManager.h"
#include "player/PlaneDetect.h"
#include "player/WarpController.h"
#include "world/PlaneController.h"

namespace zorvik {

namespace {
constexpr std::uint64_t kVoicesSalt = 0x564F4943;  // "VOIC"
}  // namespace

PlayerController::PlayerController() { Expose("OnAnimationEnd", &PlayerController::OnAnimationEnd); }

GameState PlayerController::State() const { return gameManager ? gameManager->gameState() : GameState::Prepare; }

void PlayerController::OnEnable() {
    KeyPadController::KeypadUpJump.Add(this, &PlayerController::OnKeypadUpJump);
    KeyPadController::KeypadUseItem.Add(this, &PlayerController::OnKeypadUseItem);
    GameManager::GameStateChanged.Add(this, &PlayerController::OnGameStateChanged);
}
void PlayerController::OnDisable() {
    KeyPadController::KeypadUpJump.Remove(this, &PlayerController::OnKeypadUpJump);
    KeyPadController::KeypadUseItem.Remove(this, &PlayerController::OnKeypadUseItem);
    GameManager::GameStateChanged.Remove(this, &PlayerController::OnGameStateChanged);
}

void PlayerController::Start() {
    voices_ = Random::Stream(kVoicesSalt + static_cast<std::uint64_t>(GameManager::GameCount()));  // each run its own
    rigidBody = GetComponent<Rigidbody>();
    animator = GetComponent<Animator>();
    // Room made before the run for the buffs a warp rescales: the player is made
    // again with each run, so a first use in play would allocate.
    buffScratch_.reserve(16);
    if (rigidBody) rigidBody->SetIsKinematic(true);
    transform().Translate({0, 15, 0}, Space::World);
    startScale = transform().localScale();
    if (MagnetCollider) firstMagnetCollisionWidth = MagnetCollider->size().x;
    backupGravity = Physics::gravity();
    bLandDirty = false;
    UpdateCharacter();
}

void PlayerController::UpdateCharacter() {
    // The previous model and everything under the player go at once; the buffs end
    // first, so they and their effects wait for the next pick-up.
    DeleteAllBuff();
    while (transform().childCount() > 0) DestroyImmediate(transform().GetChild(transform().childCount() - 1).gameObject());
    CharacterManager* catalogue = CharacterManager::Instance();
    GameObject* characterTemplate =
        catalogue ? catalogue->GetCharacterPrefabByCharacterName(CharacterManager::CurrentCharacterName()) : nullptr;
    if (!characterTemplate) return;
    GameObject& model = Instantiate(*characterTemplate, transform().position(), Quaternion::identity());
    model.set_name("PlayerMesh");
    std::string idleState;
    if (Character* character = model.GetComponent<Character>()) {
        jump_sound.insert(jump_sound.end(), character->jump_sound.begin(), character->jump_sound.end());
        upjump_sound.insert(upjump_sound.end(), character->upjump_sound.begin(), character->upjump_sound.end());
        idleState = character->playIdleAnimator;
        DestroyImmediate(*character);
    }
    // Made now, so the run's first jumps and buffs allocate nothing: the voices themselves
    // (made the first time a character is put on), room for the plays of each in flight,
    // and for the buffs and their effects the model carries.
    for (std::vector<SoundManager::Sound>* voices : {&jump_sound, &upjump_sound})
        for (SoundManager::Sound& voice : *voices) {
            if (!voice.clip) voice.clip = SoundLibrary::Get(voice.name);
            voice.playingUntil.reserve(SoundManager::kPlaysInFlight);
        }
    model.transform().ReserveChildren(model.transform().childCount() + kBuffsCarried);
    std::vector<ParticleSystem*> particles;
    model.GetComponentsInChildren(particles, true);
    for (ParticleSystem* p : particles) p->gameObject().SetActive(true);
    model.transform().SetParent(&transform(), true);
    playerSubAnimator = model.GetComponentInChildren<Animator>();
    if (playerSubAnimator) {
        if (!idleState.empty())
            playerSubAnimator->Play(idleState);
        else
            playerSubAnimator->Rebind();
    }
    // The out-of-view check rides on the model's root: the voxel models have no
    // skinned body to carry it, and without it a model drifting off screen would
    // never end the run.
    model.AddComponent<PlayerInvisibleDetector>();
    childPlayer = model;
}

void PlayerController::PlayJumpSound(std::vector<SoundManager::Sound>& sounds, SoundManager::Sound& fallback) {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (sounds.empty()) {
        sound->PlaySound(fallback, true, 1);
        return;
    }
    std::size_t pick = sounds.size() > 1 ? static_cast<std::size_t>(voices_.Range(0, static_cast<int>(sounds.size()))) : 0;
    SoundManager::Sound& s = sounds[pick];
    sound->PlaySound(s, false, s.volume);
}

// ---- Per frame ------------------------------------------------------------------

bool PlayerController::TapAccepted() const {
    bool tap = Input::GetMouseButtonDown(0) || Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return) ||
               Input::GetButtonDown(GamepadButton::A);
    // A paused game (time scale 0, under the pause panel) takes no taps.
    return tap && !isTouched && !touchDisable && State() == GameState::Playing && !IsDead && !IsWarp() &&
           Time::timeScale() > 0;
}

void PlayerController::Update() {
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetButtonDown(GamepadButton::Y)) OnKeypadUpJump();

    if (TapAccepted()) {
        if (bInputKeyPad) return;
        // A tap on an in-run button is the button's, not a jump.
        if (InRunButton::UnderPointer(buttonHits_)) return;
        ForwardJump();
    } else {
        CheckFall();
    }
    if (State() == GameState::GameOver && transform().position().y <= -3)
        AfterDeathFall();
    else
        StartWarpIfDue();
}

void PlayerController::ForwardJump() {
    if (SoundManager* sound = SoundManager::Instance()) PlayJumpSound(jump_sound, sound->jump);
    ++count;
    if (gameManager) gameManager->UpdateSpawner(false);
    waitGameMode = false;
    bMagnet = AppSettings::GameMasterOn() || HasBuff(BuffType::Magnet);
    if (bMagnet) {
        if (FirstMagnetCollider) FirstMagnetCollider->SetEnabled(true);
        if (MagnetCollider) MagnetCollider->SetEnabled(true);
    }
    if (rigidBody) rigidBody->SetIsKinematic(true);
    if (animator) animator->SetTrigger(playerJumpState);
    if (playerSubAnimator) {
        playerSubAnimator->Rebind();
        playerSubAnimator->SetBool("Running_Jump", true);
    }
    StartCoroutine(MovePlayer(), "MovePlayer");
    transform().SetParent(nullptr, true);
    isTouched = true;
    // The detection box keeps one row ahead of the row the player will stand on.
    if (DetectPlane) DetectPlane->plans.clear();
    if (BoxCollider* box = DetectBox()) box->SetEnabled(false);
    if (DetectPlaneObj && gameManager)
        DetectPlaneObj->transform().Translate({0, 0, gameManager->jumpDistance}, Space::World);
    if (!(Physics::gravity() == backupGravity)) Physics::SetGravity(backupGravity);
}

float PlayerController::JumpLength() const {
    if (animator)
        for (const ClipPtr& clip : animator->clips())
            if (clip && clip->name() == playerJumpState) return clip->length();
    return 0;
}

Routine PlayerController::MovePlayer() {
    Vector3 start = transform().position();
    Vector3 end = start + Vector3{0, 0, gameManager ? gameManager->jumpDistance : 3.0f};
    float length = JumpLength();
    for (float t = 0;;) {
        if (t >= length) {
            if (playerSubAnimator) playerSubAnimator->SetBool("Running_Jump", false);
            co_return;
        }
        t += Time::deltaTime();
        transform().SetPosition(Vector3::Lerp(start, end, length > 0 ? t / length : 1));
        co_await NextFrame();
    }
}

// ---- Up-jump --------------------------------------------------------------------

void PlayerController::OnKeypadUpJump() {
    if (!isStartJumpReady || isTouched || IsDead || State() == GameState::GameOver || IsWarp() || bInputKeyPad) return;
    if (SoundManager* sound = SoundManager::Instance()) PlayJumpSound(upjump_sound, sound->upjump);
    bInputKeyPad = true;
    // A standing player is at rest: a velocity left from the last hop's landing
    // (about -19) would eat the whole impulse and the hop would not rise.
    if (rigidBody) {
        rigidBody->SetVelocity(Vector3::zero());
        rigidBody->SetIsKinematic(false);
    }
    InputKeyDelay = 0.15f;
    Physics::SetGravity({0, -50, 0});
    if (rigidBody) {
        rigidBody->AddForce({0, 20, 0}, ForceMode::VelocityChange);
        // This frame's physics steps have run and the next frame may have none (the
        // steps are fewer than the frames): the first step of the hop is taken now,
        // so the rise shows from the frame after the key at the latest.
        float dt = Time::fixedDeltaTime();
        Vector3 v = rigidBody->velocity() + Physics::gravity() * dt;
        rigidBody->SetVelocity(v);
        transform().Translate(v * dt, Space::World);
    }
    if (playerSubAnimator) {
        playerSubAnimator->Rebind();
        playerSubAnimator->SetBool("Jump_b", true);
    }
    StopCoroutine("CRDealyUpJump");
    StartCoroutine(CRDealyUpJump(), "CRDealyUpJump");
}

Routine PlayerController::CRDealyUpJump() {
    co_await WaitForSeconds(InputKeyDelay);
    InputKeyDelay = 0;
}

void PlayerController::FixedUpdate() {
    if (!bInputKeyPad) return;
    transform().SetLocalRotation(Quaternion::Euler(0, transform().localEulerAngles().y, 0));
}

void PlayerController::OnCollisionEnter(const Collision& collision) {
    if (!isStartJumpReady || !bInputKeyPad || InputKeyDelay != 0) return;
    if (collision.collider && collision.collider->isTrigger()) return;
    if (rigidBody) {
        rigidBody->SetIsKinematic(true);
        rigidBody->SetVelocity(Vector3::zero());
    }
    Physics::SetGravity(backupGravity);
    bInputKeyPad = false;
    if (playerSubAnimator) playerSubAnimator->SetBool("Jump_b", false);
    Transform* parent = transform().parent();
    if (parent && parent->parent())
        if (auto* plane = parent->parent()->gameObject().GetComponent<PlaneController>()) plane->Bounce();
}

// ---- Landing, damage, death -----------------------------------------------------

void PlayerController::DisableDamageColliders(Transform& t) {
    if (const Deco* deco = t.gameObject().GetComponent<Deco>(); deco && deco->type == DecoType::Damage)
        if (auto* box = t.gameObject().GetComponent<BoxCollider>()) box->SetEnabled(false);
    for (Transform* child : t.children()) DisableDamageColliders(*child);
}

bool PlayerController::CheckDamage(const GameObject& obj) {
    // Walked by hand: the landing search asks this of every candidate plane.
    if (const ItemController* item = obj.GetComponent<ItemController>(); item && item->type == ItemType::Trap)
        return true;
    if (const Deco* deco = obj.GetComponent<Deco>(); deco && deco->type == DecoType::Damage) return true;
    for (const Transform* child : obj.transform().children())
        if (child->gameObject().activeSelf() && CheckDamage(child->gameObject())) return true;
    return false;
}

namespace {
bool HasTrap(const GameObject& obj) {
    if (const ItemController* item = obj.GetComponent<ItemController>(); item && item->type == ItemType::Trap)
        return true;
    for (const Transform* child : obj.transform().children())
        if (child->gameObject().activeSelf() && HasTrap(child->gameObject())) return true;
    return false;
}
}  // namespace

DeathCause PlayerController::DamageCauseOf(const GameObject& obj) {
    return HasTrap(obj) ? DeathCause::Trap : DeathCause::Hazard;
}

bool PlayerController::MagnetActive() const { return AppSettings::GameMasterOn() || HasBuff(BuffType::Magnet); }

GameObject* PlayerController::FindMagnetPlane() {
    if (!gameManager) return nullptr;
    GameObject* plane = nullptr;
    if (FirstMagnetCollider) plane = gameManager->IntersectOnlyOne(FirstMagnetCollider->bounds());
    if (!plane && MagnetCollider) plane = gameManager->IntersectsBox(MagnetCollider->bounds());
    return plane;
}

void PlayerController::OnAnimationEnd() {
    // A run that ended in mid-hop (carried out of view) takes no landing: it would
    // die a second time, and the game would end twice.
    if (IsDead || deathCause_ != DeathCause::None || !gameManager) return;
    GameObject* plane = nullptr;
    bool magnetLanding = AppSettings::GameMasterOn() || (bMagnet && HasBuff(BuffType::Magnet));
    if (magnetLanding) {
        plane = FindMagnetPlane();
    } else if (CharacterCollider) {
        Bounds b = CharacterCollider->bounds();
        // The top stays; the bottom reaches 2 units lower.
        b.center.y -= 1;
        b.extents.y += 1;
        plane = gameManager->IntersectsBox(b);
    }
    if (!plane) {
        if (rigidBody) rigidBody->SetIsKinematic(false);
        Die(DeathType::Fall);
        return;
    }
    float s = transform().localScale().x;
    transform().SetParent(&plane->transform(), true);
    if (DecoController* slot = plane->GetComponentInChildren<DecoController>())
        if (Transform* up = slot->Up()) {
            Vector3 local = transform().localPosition();
            Vector3 upLocal = up->localPosition();
            if (magnetLanding)
                transform().SetLocalPosition(upLocal);
            else
                transform().SetLocalPosition({local.x, upLocal.y, upLocal.z});
        }
    PlaneController* pc = PlaneController::Of(*plane);
    if (pc) pc->Bounce();

    if (pendingWarpPlans.empty() && !bMagnet) {
        // What the player did not touch while coming down can no longer trigger now.
        if (pc) {
            if (WarpController* warp = pc->GetComponentInChildren<WarpController>())
                if (auto* box = warp->GetComponent<BoxCollider>()) box->SetEnabled(false);
            DisableDamageColliders(pc->transform());
        }
    } else if (bMagnet && CheckDamage(*plane) && ReciveDamage({0, 0, -7}, DamageCauseOf(*plane))) {
        // Only a hit that took effect ends the landing here; a shielded one (or the
        // developer's) is scored below and frees the next tap like any landing.
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->bomb, true, 1);
        return;
    }

    if (std::abs(transform().localPosition().x) > 0.5f * s) {
        IsDead = true;
        if (rigidBody) {
            rigidBody->SetIsKinematic(false);
            // It topples outwards, over the edge it stepped beyond.
            rigidBody->SetAngularVelocity({0, 0, transform().localPosition().x > 0 ? -4.0f : 4.0f});
        }
        MarkDeath(DeathCause::Fall);
        StartCoroutine(AfterDelayDeath(DeathType::Fall), "AfterDelayDeath");
    } else if (pc) {
        if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(LandingScore(pc->type));
    }
    isTouched = false;
}

bool PlayerController::ReciveDamage(Vector3 force, DeathCause cause) {
    if (AppSettings::GameMasterOn() || HasBuff(BuffType::Shield)) return false;
    // A character already on its way out (falling off, hit) is not killed twice.
    if (deathCause_ != DeathCause::None) return false;
    IsDead = true;
    if (rigidBody) rigidBody->SetIsKinematic(false);
    DeleteAllBuff();
    if (rigidBody) {
        rigidBody->AddForce(force, ForceMode::VelocityChange);
        // Knocked head over heels, away from what struck it.
        rigidBody->SetAngularVelocity({-7, 0, 0});
    }
    MarkDeath(cause);
    StartCoroutine(AfterDelayDeath(DeathType::Damage), "AfterDelayDeath");
    return true;
}

Routine PlayerController::AfterDelayDeath(DeathType type) {
    co_await WaitForSeconds(0.5);
    Die(type);
}

void PlayerController::MarkDeath(DeathCause cause) {
    deathCause_ = cause;
    if (DeathEffect* effect = deathEffect.Get()) effect->Play(cause, transform().position());
}

void PlayerController::Die(DeathType type) {
    // A hit or a step over an edge was marked when it happened; the other ways end here.
    if (deathCause_ == DeathCause::None)
        MarkDeath(type == DeathType::Fall        ? DeathCause::Fall
                  : type == DeathType::OutOfView ? DeathCause::OutOfView
                                                 : DeathCause::Hazard);
    waitGameMode = true;
    isStartJumpReady = false;
    bInputKeyPad = false;
    Physics::SetGravity(backupGravity);
    pendingWarpPlans.Clear();
    lastStepCount = count;
    DeleteAllBuff();
    PlayerDied.Invoke(type);
}

// ---- Buffs ----------------------------------------------------------------------

namespace {
// The first buff under `t` that `match` accepts; walked by hand because the
// hazards ask this on every contact.
template <class Match>
Buff* FindBuff(const Transform& t, const Match& match) {
    for (const Transform* child : t.children()) {
        const GameObject& obj = child->gameObject();
        if (!obj.activeSelf()) continue;
        if (Buff* buff = obj.GetComponent<Buff>(); buff && match(*buff)) return buff;
        if (Buff* buff = FindBuff(*child, match)) return buff;
    }
    return nullptr;
}
}  // namespace

void PlayerController::AddBuff(ItemType itemType, float delay) {
    DelBuff(itemType);
    BuffManager* manager = BuffManager::Instance();
    if (!manager || !childPlayer) return;
    if (Buff* buff = manager->CreateBuff(itemType, childPlayer->transform())) {
        buff->SpawnParticle(childPlayer->transform());
        buff->Delay = delay;
    }
}

// Ending a buff hands it back to the pool, which is what destroying it amounts to.
void PlayerController::DelBuff(ItemType itemType) {
    if (Buff* buff = GetBuff(itemType)) buff->End();
}

Buff* PlayerController::GetBuff(ItemType InType) const {
    return FindBuff(transform(), [&](const Buff& b) { return b.BuffToItem() == InType && !b.gameObject().isBeingDestroyed(); });
}

Buff* PlayerController::GetBuff(BuffType InType) const {
    return FindBuff(transform(), [&](const Buff& b) { return b.type == InType && !b.gameObject().isBeingDestroyed(); });
}

const std::vector<Buff*>& PlayerController::GetAllBuff() {
    buffScratch_.clear();
    transform().gameObject().GetComponentsInChildren<Buff>(buffScratch_);
    return buffScratch_;
}

void PlayerController::DeleteAllBuff() {
    // One at a time: each farewell runs handlers, which may ask for the buffs again.
    while (Buff* buff = FindBuff(transform(), [](const Buff& b) { return b.living(); })) buff->End();
}

void PlayerController::OnKeypadUseItem(ItemType type) {
    if (!isStartJumpReady || IsDead || State() == GameState::GameOver) return;
    ItemManager* items = ItemManager::Instance();
    if (!items) return;
    items->RemoveItem(type, 1);
    if (type != ItemType::Shield && type != ItemType::Magnet) return;
    // A stocked item lasts exactly as long as one picked up from a plane.
    bool shield = type == ItemType::Shield;
    float duration = 0;
    for (const Ref<GameObject>& t : items->items)
        if (t && t->name() == (shield ? "Shield" : "Magnet")) {
            const MagnetController* item =
                shield ? t->GetComponent<ShieldController>() : t->GetComponent<MagnetController>();
            if (item) duration = item->duration;
            break;
        }
    AddBuff(type, duration);
}

void PlayerController::CheckFall() {
    if (State() != GameState::Playing || IsDead || !isStartJumpReady) return;
    if (transform().position().y > -3) return;
    if (rigidBody) rigidBody->SetIsKinematic(false);
    Die(DeathType::Fall);
    if (rigidBody) rigidBody->SetVelocity({0, -10, 0});
}

void PlayerController::AfterDeathFall() {
    if (transform().position().y <= -18) {
        if (!bLandDirty) {
            Prepare(Vector3::zero());
            bLandDirty = true;
        }
    } else if (rigidBody) {
        rigidBody->SetVelocity({0, -10, 0});
    }
}

void PlayerController::Prepare(Vector3 Position) {
    if (rigidBody) {
        rigidBody->SetIsKinematic(true);
        rigidBody->SetVelocity(Vector3::zero());
        rigidBody->SetAngularVelocity(Vector3::zero());
    }
    if (transform().parent()) transform().SetParent(nullptr, true);
    transform().SetLocalScale(Vector3::one());
    if (Position.x == 0 && Position.y == 0 && Position.z == 0) return;
    if (DetectPlane) DetectPlane->plans.clear();
    if (BoxCollider* box = DetectBox()) box->SetEnabled(false);
    if (DetectPlaneObj) DetectPlaneObj->transform().SetPosition({0, 0, Position.z});
    transform().SetPosition(Position);
    transform().SetRotation(Quaternion::identity());
}

void PlayerController::ChangeToFirstPlane(MapType type) {
    if (FirstPlane) FirstPlane->ChangeToFirstPlane(type);
}

void PlayerController::ContinueGame() {
    deathCause_ = DeathCause::None;
    if (DeathEffect* effect = deathEffect.Get()) effect->Stop();
    IsDead = false;
    isTouched = false;
    isStartJumpReady = false;
    touchDisable = true;
    if (CharacterCollider) CharacterCollider->SetIsTrigger(false);
    if (FirstPlane) FirstPlane->Continue();
    UpdateCharacter();
}

void PlayerController::OnGameStateChanged(GameState newState, GameState) {
    if (newState != GameState::Playing) return;
    bLandDirty = false;
    StartCoroutine(AppearAndEnableTouch(), "AppearAndEnableTouch");
}

Routine PlayerController::AppearAndEnableTouch() {
    co_await WaitForSeconds(0.5);
    if (rigidBody) {
        rigidBody->SetIsKinematic(false);
        rigidBody->SetVelocity({0, -20, 0});
    }
    co_await WaitForSeconds(waitTimeToEnableTouch + 0.3f);
    touchDisable = false;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(true);
}

}  // namespace zorvik
