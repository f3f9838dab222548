#pragma once
// Character: the behaviour on a character template. It names the character,
// prices it, and tunes how it looks and sounds in play: the jump and up-jump
// sounds the player controller collects, the idle animator state, the values
// of the character preview, and the animator steps of its appearance show.
//
// A character is unlocked while the stored integer under its upper-case name
// holds exactly 1.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/kit/SoundManager.h"
#include "platform/math/Vector.h"

namespace zorvik {

class Animator;

enum class TransitionValueType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

// One animator step of a character's appearance show.
struct TransitionValue {
    TransitionValueType type = TransitionValueType::Float;
    std::string transitionValue;   // the animator parameter's name
    std::string transitionFactor;  // its value as text; unused for a trigger
    float endtime = 0;             // seconds to wait after the step
};

class Character : public Behaviour {
    ZV_COMPONENT(Character)
public:
    // ---- Set in the template, in this order ----
    std::string characterName;
    std::vector<SoundManager::Sound> jump_sound;
    std::vector<SoundManager::Sound> upjump_sound;
    int price = 0;
    bool isFree = false;
    bool OnlyInAchievement = false;
    std::string startAnimator;
    std::string playIdleAnimator;
    Vector3 rotation;  // of the model in the character preview
    float targetOffsetX = 0;
    float targetOffsetY = 0;
    float cameraFOV = 35;
    float cameraDisatance = -3.5f;
    std::string transitionValue;
    int transitionFactor = 0;
    std::vector<TransitionValue> additional_transitions;
    std::string displayName;  // as the character screen shows it; the name when empty

    // The name the screens show: the display name, or the name when it has none.
    const std::string& shownName() const { return displayName.empty() ? characterName : displayName; }

    // The stored key of a character name: the name in upper case.
    static std::string UnlockKey(std::string_view name);
    static bool IsUnlocked(std::string_view name);
    bool IsUnlocked() const { return IsUnlocked(characterName); }

    // Buys the character: true when it is unlocked afterwards. Takes `price` coins
    // unless the developer flag is on; fails, changing nothing, when the wallet
    // holds fewer.
    bool Unlock();
    // Stores the unlock with an immediate flush; always true.
    bool ForceUnlock();
    // Restarts the appearance show: the additional steps when there are any;
    // otherwise, unless `is_only_additional`, the start state and the integer parameter.
    void UpdateTransition(bool is_only_additional);

    Routine CRTransitions();

protected:
    void Awake() override;

private:
    Animator* FirstAnimator() const;
    Coroutine transitions_;
};

}  // namespace zorvik
