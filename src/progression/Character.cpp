/*
 * Keeps a character's unlock as a stored integer and drives its animator. Unlock and ForceUnlock
 * write the integer that IsUnlocked reads, all under the key from UnlockKey. Awake hides the
 * particle objects and starts the appearance through UpdateTransition, which either runs
 * CRTransitions as a coroutine or sets the start state and parameter once. The handle in
 * transitions_ links the two, so that a restart can stop the steps still running.
 */
#include "progression/Character.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/kit/CoinManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/ParticleSystem.h"
#include "progression/SavedGameManager.h"
#include "world/AppSettings.h"

namespace zorvik {

namespace {

// Through the saved-game store when there is one, so the cloud copy mirrors it.
int LoadInt(std::string_view key) {
    if (SavedGameManager* store = SavedGameManager::Instance()) return store->LoadPlayerPrefsInt(key, 0);
    return PlayerPrefs::GetInt(key, 0);
}

void SaveIntNow(std::string_view key, int value) {
    if (SavedGameManager* store = SavedGameManager::Instance()) {
        store->SavePlayerPrefsInt(key, value, true);
        return;
    }
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

// Ignores case but not spaces: "True" and "1" are true, while "yes", " true" and empty text are
// false.
bool ParseBool(const std::string& text) {
    std::string t = text;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "true" || t == "1";
}

}  // namespace

std::string Character::UnlockKey(std::string_view name) {
    std::string key(name);
    // The cast to unsigned char matters: toupper is undefined for a negative char other than EOF.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

bool Character::IsUnlocked(std::string_view name) { return LoadInt(UnlockKey(name)) == 1; }

bool Character::Unlock() {
    // Comes before the price check, so a second purchase costs nothing and succeeds even with an
    // empty wallet.
    if (IsUnlocked()) return true;
    bool master = AppSettings::GameMasterOn();
    CoinManager* wallet = CoinManager::Instance();
    // With a price of 50, 49 coins fail here before anything is written and 50 are enough. With
    // the master flag on, no wallet is needed.
    if (!master && (!wallet || wallet->Coins() < price)) return false;
    SaveIntNow(UnlockKey(characterName), 1);
    if (!master && wallet) wallet->RemoveCoins(price);
    return true;
}

bool Character::ForceUnlock() {
    SaveIntNow(UnlockKey(characterName), 1);
    return true;
}

void Character::Awake() {
    transitions_ = {};  // a copy's handle names the original's routine
    // Upper-casing twice gives the same text, so the key is the same before and after this line.
    characterName = UnlockKey(characterName);
    std::vector<ParticleSystem*> particles;
    gameObject().GetComponentsInChildren(particles, true);
    for (ParticleSystem* p : particles) p->gameObject().SetActive(false);
    UpdateTransition(false);
}

Animator* Character::FirstAnimator() const { return gameObject().GetComponentInChildren<Animator>(true); }

void Character::UpdateTransition(bool is_only_additional) {
    // The old steps must stop first, or two routines would set parameters on the same animator.
    if (transitions_) StopCoroutine(transitions_);
    transitions_ = {};
    Animator* animator = FirstAnimator();
    if (!animator) return;
    if (!additional_transitions.empty()) {
        // Coroutine steps need an active object. On an inactive one nothing starts, and the start
        // state is not used in their place.
        if (gameObject().activeInHierarchy()) transitions_ = StartCoroutine(CRTransitions(), "CRTransitions");
        return;
    }
    if (is_only_additional) return;
    if (!startAnimator.empty()) animator->Play(startAnimator);
    if (!transitionValue.empty()) animator->SetInteger(transitionValue, transitionFactor);
}

Routine Character::CRTransitions() {
    for (std::size_t i = 0; i < additional_transitions.size(); ++i) {
        // A copy: the list may change while the step waits.
        TransitionValue step = additional_transitions[i];
        // Looked up again at each step, because the animator may be gone after a wait; the step
        // then only waits.
        if (Animator* animator = FirstAnimator()) {
            switch (step.type) {
                case TransitionValueType::Float: {
                    float v = 0;
                    // Text that doesn't parse leaves v at 0, and parsing stops at the first
                    // character that doesn't fit: "1.5x" gives 1.5. For an Int step, "2.5" gives
                    // 2.
                    std::from_chars(step.transitionFactor.data(), step.transitionFactor.data() + step.transitionFactor.size(), v);
                    animator->SetFloat(step.transitionValue, v);
                    break;
                }
                case TransitionValueType::Int: {
                    int v = 0;
                    std::from_chars(step.transitionFactor.data(), step.transitionFactor.data() + step.transitionFactor.size(), v);
                    animator->SetInteger(step.transitionValue, v);
                    break;
                }
                case TransitionValueType::Bool: animator->SetBool(step.transitionValue, ParseBool(step.transitionFactor)); break;
                case TransitionValueType::Trigger: animator->SetTrigger(step.transitionValue); break;
                default: break;  // an unknown kind only waits
            }
        }
        co_await WaitForSeconds(step.endtime);
    }
    // Cleared at the end, so the next UpdateTransition finds no finished routine to stop.
    transitions_ = {};
}

}  // namespace zorvik
