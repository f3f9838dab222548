#pragma once
// Animator: runs an AnimatorController on its object. Each frame the animation
// system advances the current state's clip, fires the clip's events (through
// SendMessage, once each time the clip time passes them, an event at the end
// once per clip end), takes the transitions whose conditions hold and poses the
// animated transforms. A non-looping clip holds its last pose.
//
// Clips can be replaced by name, like an override controller: every state whose
// clip is named X plays clip Y instead. Disabling the animator freezes the pose;
// deactivating its object sends it back to the default state.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace zorvik {

class AnimationSystem;

struct ClipOverride {
    std::string name;  // the original clip's name
    ClipPtr original;
    ClipPtr override;  // null: the original plays
};

// The override list of an animator, indexed by the original clip's name.
class AnimationClipOverrides : public std::vector<ClipOverride> {
public:
    using std::vector<ClipOverride>::operator[];
    // The override slot of the clip named `name`; a new entry when there is none.
    ClipPtr& operator[](std::string_view name);
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator final : public Behaviour {
    ZV_COMPONENT(Animator)
public:
    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }

    // ---- Parameters (unknown names are logged) ----
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // ---- States ----
    // Switches to the named state at once, from `normalizedTime` of its clip.
    void Play(std::string_view stateName, float normalizedTime = 0);
    bool HasState(std::string_view stateName) const;
    bool IsInState(std::string_view stateName) const;
    const std::string& currentStateName() const;
    float normalizedTime() const;  // of the current state; counts loops
    // Puts every animated property back to the value it had when the animator
    // first bound to it, and the state machine and parameters back to their defaults.
    void Rebind();

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s < 0 ? 0 : s; }
    // Normal follows the time scale; UnscaledTime keeps running while the game is paused.
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // ---- Clips ----
    // Every clip the animator can play, overrides applied, in state order.
    const std::vector<ClipPtr>& clips() const { return clips_; }
    // Plays `clip` wherever the clip named `originalName` would play; null restores it.
    void SetOverride(std::string_view originalName, ClipPtr clip);
    // One entry per original clip of the controller, with its current override.
    void GetOverrides(AnimationClipOverrides& out) const;
    void ApplyOverrides(const AnimationClipOverrides& overrides);

    // Advances by `deltaTime` seconds and poses; the animation system calls it each frame.
    void Update(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Binding {
        const AnimationTrack* track = nullptr;
        Ref<Transform> target;
    };
    struct ClipBindings {
        ClipPtr clip;  // held, so the cache never outlives its clip
        std::vector<Binding> bindings;
    };
    struct DefaultValue {
        Ref<Transform> target;
        AnimProperty property;
        Vector3 value;
    };

    void EnsureInit();
    void ResetStateMachine();
    void RebuildClips();
    void EnterState(int state, float normalizedTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t);
    bool TryConditionTransitions();
    // The earliest exit-time transition that may be taken in this state, or null.
    const AnimatorTransition* PendingExit() const;
    // Sends the events in (from, to] of clip time (from included when entering); false when a
    // receiver changed the animator's state or destroyed it.
    bool FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
    ClipBindings& BindingsFor(const ClipPtr& clip);
    Transform* Resolve(const std::string& path) const;
    void RecordDefault(Transform& target, AnimProperty property);
    void ApplyPose();
    int FindParam(std::string_view name) const;
    float ParamValue(std::string_view name) const;
    void SetParamValue(std::string_view name, float value);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<std::pair<std::string, ClipPtr>> overrides_;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;

    // Runtime state; not copied.
    bool initialized_ = false;
    bool resetOnEnable_ = false;
    std::vector<ClipPtr> clips_;
    std::vector<ClipPtr> stateClips_;  // per state, overrides applied
    std::vector<float> params_;        // bools and triggers as 0/1, ints as whole numbers
    int state_ = -1;
    double time_ = 0;            // seconds into the current state's clip, loops included
    bool fresh_ = true;          // the state has just been entered; events at its start time are due
    std::uint64_t stateSerial_ = 0;
    std::vector<std::unique_ptr<ClipBindings>> bindings_;  // boxed: entries stay put as the list grows
    std::vector<DefaultValue> defaults_;
    AnimationSystem* system_ = nullptr;
    AnimationSystem* counted_ = nullptr;  // the system that counts this animator among the woken
    int slot_ = -1;
};

}  // namespace zorvik
