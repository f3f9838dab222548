/*
 * Runs a decoration's marker and what happens when the player touches it. Start may attach a
 * marker, either as a child of the decoration or on the screen's canvas layer. A canvas marker
 * does not follow the decoration's own active state, so the enable, disable and destroy handlers
 * pass it on. A touch breaks the decoration, pays coins or goes on to Damage, depending on the
 * type, and Remove recycles or destroys the object.
 */
#include "world/Deco.h"

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/ScoreManager.h"
#include "platform/kit/SoundManager.h"
#include "platform/physics/Collider.h"
#include "foundation/AnchorUI.h"
#include "player/PlayerController.h"
#include "world/AppSettings.h"
#include "world/Burst.h"
#include "world/ItemController.h"
#include "world/ItemManager.h"

namespace zorvik {
namespace {

// Null for an empty list. Range leaves out its upper bound, so the index stays below the size.
const Ref<GameObject>* RandomEntry(const std::vector<Ref<GameObject>>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

// Takes a member pointer so that callers can name a sound without first checking that the manager
// exists.
void Play(SoundManager::Sound SoundManager::*which) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->*which, true, 1);
}

}  // namespace

void Deco::Start() {
    AppSettings* app = AppSettings::Current();
    ItemManager* items = ItemManager::Instance();
    if (!app || !app->ShowDecoHeadUpDisplay || !items) return;
    if (type == DecoType::Bonus_Coin) {
        if (const Ref<GameObject>* marker = RandomEntry(items->BestCoin_Emoji_Prefabs)) ShowMarker(*marker);
    } else if (type == DecoType::Damage) {
        switch (items->type) {
            case HeadUpDisplayType::Emoji:
                if (const Ref<GameObject>* marker = RandomEntry(items->Damage_Emoji_Prefabs)) ShowMarker(*marker);
                break;
            case HeadUpDisplayType::Particle: ShowMarker(items->uiHeadUpParticlePrefab); break;
            case HeadUpDisplayType::UI_2D: ShowScreenMarker(items->uiHeadUpPrefab); break;
        }
    }
}

void Deco::ShowMarker(const Ref<GameObject>& marker) {
    if (!marker) return;
    GameObject& m = Instantiate(*marker, Vector3::zero(), marker->transform().localRotation());
    m.transform().SetParent(&transform(), false);
    // Sits one unit above the set offset: an offset of 0.5 puts the marker at height 1.5.
    m.transform().SetLocalPosition({0, headUpDisplayOffsetY + 1, 0});
    uiObj = m;
}

void Deco::ShowScreenMarker(const Ref<GameObject>& marker) {
    if (!marker) return;
    GameObject& m = Instantiate(*marker, Vector3::zero(), Quaternion::identity());
    ItemManager* items = ItemManager::Instance();
    if (Transform* layer = items ? items->decoHeadUpDisplayParent.Get() : nullptr) m.transform().SetParent(layer, false);
    m.transform().SetLocalScale(Vector3::one());
    // The marker lives outside the decoration's tree, so the anchor is told which transform to
    // follow.
    if (auto* anchor = m.GetComponent<AnchorUI>()) anchor->objectToFollow = transform();
    uiObj = m;
    screenMarker_ = true;
}

// Tucks a canvas marker, hidden, under the decoration. MarkerOnScreen is false from then on, until
// OnEnable moves the marker back to the canvas.
void Deco::KeepMarker() {
    if (!MarkerOnScreen()) return;
    uiObj->SetActive(false);
    uiObj->transform().SetParent(&transform(), false);
}

// Any parent other than this decoration counts as on screen. A marker that is a child needs no
// separate handling, as it goes with the decoration.
bool Deco::MarkerOnScreen() const { return uiObj && uiObj->transform().parent() != &transform(); }

void Deco::Remove() {
    // Recycling needs both the manager and a source; without either the object is destroyed.
    if (ItemManager* items = ItemManager::Instance(); items && source)
        items->RecycleDecoration(gameObject());
    else
        Destroy(gameObject());
}

void Deco::OnEnable() {
    // Only a marker made for the canvas and since kept goes back there. Its scale is reset because
    // the change of parent can alter it.
    if (screenMarker_ && uiObj && !MarkerOnScreen()) {
        ItemManager* items = ItemManager::Instance();
        Transform* layer = items ? items->decoHeadUpDisplayParent.Get() : nullptr;
        if (!layer) return;  // no canvas to show it on: it stays kept
        uiObj->transform().SetParent(layer, false);
        uiObj->transform().SetLocalScale(Vector3::one());
    }
    if (MarkerOnScreen()) uiObj->SetActive(true);
}

void Deco::OnDisable() {
    if (MarkerOnScreen() && !uiObj->isBeingDestroyed()) uiObj->SetActive(false);
}

void Deco::OnDestroy() {
    if (MarkerOnScreen()) Destroy(*uiObj);
}

void Deco::OnTriggerEnter(Collider& other) {
    // Ignores the player's trigger colliders, so only a solid, enabled one counts as a touch.
    if (!other.enabled() || !other.CompareTag("Player") || other.isTrigger()) return;
    PlayerController* player = other.GetComponentInParent<PlayerController>();
    // A collider that belongs to a player but yields no living one is ignored, so a dead player
    // sets nothing off.
    if (player && !LivingPlayerOf(other)) return;
    switch (type) {
        case DecoType::Destroy:
            ShowBurst(crachParticle, transform().position());
            Play(&SoundManager::nothing);
            Remove();
            break;
        case DecoType::Bonus_Coin: {
            ShowBurst(crachParticle, transform().position());
            // Draws 0 to 9: nine draws in ten pay that many coins, and 0 pays nothing and plays
            // the other sound.
            int n = Random::Range(0, 10);
            if (n > 0) {
                Play(&SoundManager::coin);
                if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(n);
            } else {
                Play(&SoundManager::nothing);
            }
            Remove();
            break;
        }
        case DecoType::Damage:
            if (player) Damage(*player);
            break;
        default: break;
    }
}

void Deco::Damage(PlayerController& player) {
    bool safe = false;
    if (player.MagnetActive()) {
        GameObject* plane = player.FindMagnetPlane();
        if (!plane) return;
        safe = !PlayerController::CheckDamage(*plane);
    }
    // Checked before the safe return, so a shielded player breaks the hazard and scores a point
    // even when the magnet plane already made the touch harmless.
    if (player.HasBuff(BuffType::Shield)) {
        ShowBurst(crachParticle, transform().position());
        Remove();
        if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(1);
        Play(&SoundManager::nothing);
        return;
    }
    if (safe) return;
    // The bomb sounds only when the player reports the damage as taken.
    if (player.ReciveDamage({0, 0, -7}, DeathCause::Hazard)) Play(&SoundManager::bomb);
}

}  // namespace zorvik
