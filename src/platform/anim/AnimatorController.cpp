/*
 * Builds the tables of a state machine: states, parameters and transitions that refer to one
 * another by index. Names are resolved at the moment of each call, so states and parameters have
 * to be added before the transitions and conditions that mention them. A failed lookup is logged
 * and leaves -1 in the entry instead of stopping the build. The chained builder calls write into
 * the transition already stored in the list.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace zorvik {

AnimatorTransition& AnimatorTransition::If(std::string_view parameter) {
    return When(parameter, AnimatorConditionMode::If, 0);
}

AnimatorTransition& AnimatorTransition::IfNot(std::string_view parameter) {
    return When(parameter, AnimatorConditionMode::IfNot, 0);
}

AnimatorTransition& AnimatorTransition::When(std::string_view parameter, AnimatorConditionMode mode, float threshold) {
    int index = owner_ ? owner_->ParameterIndex(parameter) : -1;
    if (index < 0) Debug::LogError("Animator transition: no parameter '" + std::string(parameter) + "'");
    // Stored even with index -1: dropping it would leave the transition with one condition fewer,
    // and so easier to take.
    conditions.push_back({mode, index, threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalized) {
    hasExitTime = true;
    exitTime = std::max(normalized, 0.0f);
    return *this;
}

AnimatorTransition& AnimatorTransition::NotToSelf() {
    canTransitionToSelf = false;
    return *this;
}

int AnimatorController::AddState(std::string name, ClipPtr clip, float speed) {
    states_.push_back({std::move(name), std::move(clip), speed < 0 ? 0 : speed});
    if (defaultState_ < 0) defaultState_ = 0;
    return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    int i = StateIndex(name);
    if (i < 0)
        Debug::LogError("Animator controller: no state '" + std::string(name) + "'");
    else
        defaultState_ = i;
}

int AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    // A repeated name keeps its first type and default; the new ones are ignored.
    int existing = ParameterIndex(name);
    if (existing >= 0) return existing;
    parameters_.push_back({std::move(name), type, defaultValue});
    return static_cast<int>(parameters_.size()) - 1;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    AnimatorTransition& t = AddAnyStateTransition(to);
    t.from = StateIndex(from);
    if (t.from < 0) {
        Debug::LogError("Animator controller: no state '" + std::string(from) + "'");
        // -1 is also kAnyState, so a failed source lookup alone would read as a transition from
        // any state; clearing the target too marks it as leading nowhere.
        t.to = -1;
    }
    return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
    AnimatorTransition t;
    // Lets chained conditions look up parameter names. The controller cannot be copied, so no
    // copied transition list points back at another controller.
    t.owner_ = this;
    t.to = StateIndex(to);
    if (t.to < 0) Debug::LogError("Animator controller: no state '" + std::string(to) + "'");
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<ClipPtr> AnimatorController::clips() const {
    std::vector<ClipPtr> out;
    for (const auto& s : states_)
        if (s.motion && std::find(out.begin(), out.end(), s.motion) == out.end()) out.push_back(s.motion);
    return out;
}

}  // namespace zorvik
