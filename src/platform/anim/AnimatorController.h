#pragma once
// AnimatorController: the state machine an Animator runs, built by content
// and shared between animators (and their copies) as
// shared_ptr<const AnimatorController>.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddParameter("PlayerJump", AnimatorParameterType::Trigger);
//   c->AddState("Idle", idleClip);            // the first state is the default
//   c->AddState("PlayerJump", jumpClip);
//   c->AddAnyStateTransition("PlayerJump").If("PlayerJump");
//   c->AddTransition("PlayerJump", "Idle").ExitTime(1.0f);
//
// Transitions are immediate (no cross-fade). Any-state transitions are tried
// before those of the current state; the first whose conditions hold is taken,
// and the triggers it tested are consumed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace zorvik {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: non-zero is true
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into the controller's parameters
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    ClipPtr motion;  // may be null: an empty state
    float speed = 1;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;            // normalized time of the source state (1 = its clip's end)
    bool canTransitionToSelf = true;  // any-state transitions only

    // Builders; a condition on an unknown parameter is logged and never holds.
    // The reference AddTransition returns is meant for chaining: it lasts until the next Add.
    AnimatorTransition& If(std::string_view parameter);
    AnimatorTransition& IfNot(std::string_view parameter);
    AnimatorTransition& When(std::string_view parameter, AnimatorConditionMode mode, float threshold);
    AnimatorTransition& ExitTime(float normalized);
    AnimatorTransition& NotToSelf();

private:
    friend class AnimatorController;
    const class AnimatorController* owner_ = nullptr;
};

class AnimatorController {
public:
    AnimatorController() = default;
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    int AddState(std::string name, ClipPtr clip, float speed = 1);
    void SetDefaultState(std::string_view name);
    int AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    // A transition between named states; unknown names are logged and give a transition that is never taken.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
    AnimatorTransition& AddAnyStateTransition(std::string_view to);

    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    int StateIndex(std::string_view name) const;
    int ParameterIndex(std::string_view name) const;
    // Every distinct clip of the states, in state order.
    std::vector<ClipPtr> clips() const;

private:
    std::vector<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = -1;
};

}  // namespace zorvik
