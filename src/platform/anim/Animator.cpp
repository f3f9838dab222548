#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace zorvik {

ClipPtr& AnimationClipOverrides::operator[](std::string_view name) {
    for (auto& o : *this)
        if (o.name == name) return o.override;
    push_back({std::string(name), nullptr, nullptr});
    return back().override;
}

// A copy (Instantiate) shares the controller and overrides; it binds to its own objects.
Animator::Animator(const Animator& other)
    : Behaviour(other),
      controller_(other.controller_),
      overrides_(other.overrides_),
      speed_(other.speed_),
      updateMode_(other.updateMode_) {}

Animator::~Animator() {
    if (system_) system_->Remove(*this);
    // The engine's modules outlive its objects.
    if (counted_) counted_->CountWoken(-1);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    if (!initialized_) return;
    RebuildClips();
    for (const ClipPtr& c : clips_) BindingsFor(c);
    ResetStateMachine();
}

// ---- Lifecycle ----------------------------------------------------------------------

void Animator::Awake() {
    EnsureInit();
    if (!counted_)
        if (AnimationSystem* s = AnimationSystem::Current()) {
            counted_ = s;
            s->CountWoken(1);
        }
}

void Animator::OnEnable() {
    EnsureInit();
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        ResetStateMachine();
    }
    if (AnimationSystem* s = AnimationSystem::Current()) s->Add(*this);
}

void Animator::OnDisable() {
    // Switching the component off only freezes it; an object that goes inactive starts over.
    if (!gameObject().activeInHierarchy()) resetOnEnable_ = true;
    if (system_) system_->Remove(*this);
}

void Animator::EnsureInit() {
    if (initialized_) return;
    initialized_ = true;
    RebuildClips();
    // Binding every clip now records the pose the object has before any animation.
    for (const ClipPtr& c : clips_) BindingsFor(c);
    ResetStateMachine();
}

void Animator::ResetStateMachine() {
    params_.clear();
    state_ = -1;
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) params_.push_back(p.defaultValue);
    if (controller_->defaultState() >= 0) EnterState(controller_->defaultState(), 0);
}

void Animator::RebuildClips() {
    stateClips_.clear();
    clips_.clear();
    if (!controller_) return;
    for (const auto& s : controller_->states()) {
        ClipPtr clip = s.motion;
        if (clip)
            for (const auto& [name, replacement] : overrides_)
                if (name == clip->name()) {
                    clip = replacement;
                    break;
                }
        stateClips_.push_back(clip);
        if (clip && std::find(clips_.begin(), clips_.end(), clip) == clips_.end()) clips_.push_back(clip);
    }
}

// ---- Parameters ---------------------------------------------------------------------

int Animator::FindParam(std::string_view name) const {
    int i = controller_ ? controller_->ParameterIndex(name) : -1;
    if (i < 0) Debug::LogWarning("Animator: parameter '" + std::string(name) + "' does not exist", this);
    return i;
}

float Animator::ParamValue(std::string_view name) const {
    const_cast<Animator*>(this)->EnsureInit();
    int i = FindParam(name);
    return i < 0 ? 0.0f : params_[static_cast<std::size_t>(i)];
}

void Animator::SetParamValue(std::string_view name, float value) {
    EnsureInit();
    int i = FindParam(name);
    if (i >= 0) params_[static_cast<std::size_t>(i)] = value;
}

void Animator::SetTrigger(std::string_view name) { SetParamValue(name, 1); }
void Animator::ResetTrigger(std::string_view name) { SetParamValue(name, 0); }
void Animator::SetBool(std::string_view name, bool value) { SetParamValue(name, value ? 1.0f : 0.0f); }
bool Animator::GetBool(std::string_view name) const { return ParamValue(name) != 0; }
void Animator::SetInteger(std::string_view name, int value) { SetParamValue(name, static_cast<float>(value)); }
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(ParamValue(name)); }
void Animator::SetFloat(std::string_view name, float value) { SetParamValue(name, value); }
float Animator::GetFloat(std::string_view name) const { return ParamValue(name); }

// ---- States -------------------------------------------------------------------------

void Animator::Play(std::string_view stateName, float normalizedTime) {
    EnsureInit();
    // The start-over owed from a deactivation happens before the state asked for,
    // not after it: a sibling's OnEnable may play a state before ours runs.
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        ResetStateMachine();
    }
    int s = controller_ ? controller_->StateIndex(stateName) : -1;
    if (s < 0) {
        Debug::LogWarning("Animator.Play: state '" + std::string(stateName) + "' could not be found", this);
        return;
    }
    EnterState(s, std::max(normalizedTime, 0.0f));
}

bool Animator::HasState(std::string_view stateName) const {
    return controller_ && controller_->StateIndex(stateName) >= 0;
}

bool Animator::IsInState(std::string_view stateName) const {
    return state_ >= 0 && controller_->states()[static_cast<std::size_t>(state_)].name == stateName;
}

const std::string& Animator::currentStateName() const {
    static const std::string kNone;
    return state_ >= 0 ? controller_->states()[static_cast<std::size_t>(state_)].name : kNone;
}

float Animator::normalizedTime() const {
    if (state_ < 0) return 0;
    const ClipPtr& clip = stateClips_[static_cast<std::size_t>(state_)];
    return clip && clip->length() > 0 ? static_cast<float>(time_ / clip->length()) : 1.0f;
}

void Animator::EnterState(int state, float normalizedTime) {
    state_ = state;
    const ClipPtr& clip = stateClips_[static_cast<std::size_t>(state)];
    time_ = clip ? static_cast<double>(normalizedTime) * clip->length() : 0.0;
    fresh_ = true;
    ++stateSerial_;
}

void Animator::Rebind() {
    EnsureInit();
    std::size_t w = 0;
    for (std::size_t r = 0; r < defaults_.size(); ++r) {
        DefaultValue& d = defaults_[r];
        Transform* t = d.target.Get();
        if (!t) continue;  // gone: drop it
        switch (d.property) {
            case AnimProperty::LocalPosition: t->SetLocalPosition(d.value); break;
            case AnimProperty::LocalEulerAngles: t->SetLocalEulerAngles(d.value); break;
            case AnimProperty::LocalScale: t->SetLocalScale(d.value); break;
            case AnimProperty::Active: t->gameObject().SetActive(d.value.x > 0.5f); break;
        }
        defaults_[w++] = d;
    }
    defaults_.resize(w);
    ResetStateMachine();
}

// ---- Overrides ----------------------------------------------------------------------

void Animator::SetOverride(std::string_view originalName, ClipPtr clip) {
    auto it = std::find_if(overrides_.begin(), overrides_.end(), [&](const auto& o) { return o.first == originalName; });
    if (clip) {
        if (it != overrides_.end())
            it->second = std::move(clip);
        else
            overrides_.emplace_back(std::string(originalName), std::move(clip));
    } else if (it != overrides_.end()) {
        overrides_.erase(it);
    }
    RebuildClips();
    if (initialized_)
        for (const ClipPtr& c : clips_) BindingsFor(c);
}

void Animator::GetOverrides(AnimationClipOverrides& out) const {
    out.clear();
    if (!controller_) return;
    for (const ClipPtr& original : controller_->clips()) {
        ClipPtr replacement;
        for (const auto& [name, clip] : overrides_)
            if (name == original->name()) replacement = clip;
        out.push_back({original->name(), original, replacement});
    }
}

void Animator::ApplyOverrides(const AnimationClipOverrides& overrides) {
    for (const ClipOverride& o : overrides) {
        auto it = std::find_if(overrides_.begin(), overrides_.end(), [&](const auto& e) { return e.first == o.name; });
        if (o.override) {
            if (it != overrides_.end())
                it->second = o.override;
            else
                overrides_.emplace_back(o.name, o.override);
        } else if (it != overrides_.end()) {
            overrides_.erase(it);
        }
    }
    RebuildClips();
    if (initialized_)
        for (const ClipPtr& c : clips_) BindingsFor(c);
}

// ---- Transitions ----------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    if (t.to < 0) return false;
    const auto& defs = controller_->parameters();
    for (const AnimatorCondition& c : t.conditions) {
        if (c.parameter < 0) return false;
        float v = params_[static_cast<std::size_t>(c.parameter)];
        bool isInt = defs[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Int;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0; break;
            case AnimatorConditionMode::IfNot: ok = v == 0; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals:
                ok = isInt ? static_cast<int>(v) == static_cast<int>(c.threshold) : v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = isInt ? static_cast<int>(v) != static_cast<int>(c.threshold) : v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Take(const AnimatorTransition& t) {
    const auto& defs = controller_->parameters();
    for (const AnimatorCondition& c : t.conditions)
        if (c.parameter >= 0 && defs[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            params_[static_cast<std::size_t>(c.parameter)] = 0;
    EnterState(t.to, 0);
}

bool Animator::TryConditionTransitions() {
    const auto& all = controller_->transitions();
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorTransition& t : all) {
            if (t.hasExitTime || t.conditions.empty()) continue;
            if (pass == 0 ? t.from != AnimatorTransition::kAnyState : t.from != state_) continue;
            if (pass == 0 && !t.canTransitionToSelf && t.to == state_) continue;
            if (!ConditionsHold(t)) continue;
            Take(t);
            return true;
        }
    return false;
}

const AnimatorTransition* Animator::PendingExit() const {
    const AnimatorTransition* best = nullptr;
    for (const AnimatorTransition& t : controller_->transitions())
        if (t.hasExitTime && t.from == state_ && ConditionsHold(t) && (!best || t.exitTime < best->exitTime)) best = &t;
    return best;
}

// ---- Advancing ------------------------------------------------------------------------

void Animator::Update(float deltaTime) {
    EnsureInit();
    if (!controller_ || state_ < 0) return;
    Ref<Animator> self(this);
    TryConditionTransitions();
    double remaining = static_cast<double>(deltaTime) * speed_;
    // A state left at its exit time hands the rest of the frame to the next one;
    // the bound only stops a ring of empty states from spinning.
    for (int hop = 0; hop < 8; ++hop) {
        ClipPtr clip = stateClips_[static_cast<std::size_t>(state_)];  // held: an event may replace overrides
        const double stateSpeed = controller_->states()[static_cast<std::size_t>(state_)].speed;
        const double len = clip ? clip->length() : 0.0;
        const bool looping = clip && clip->isLooping() && len > 0;
        const double from = time_;
        const double to = from + remaining * stateSpeed;
        remaining = 0;
        const double end = looping ? to : std::min(to, len);
        const AnimatorTransition* exit = PendingExit();
        double stop = end;
        bool leave = false;
        if (exit && exit->exitTime * len <= end) {
            stop = std::max(from, exit->exitTime * len);
            leave = true;
        }
        const bool includeFrom = fresh_;
        fresh_ = false;
        time_ = stop;
        if (clip && !FireEvents(*clip, from, stop, includeFrom)) {
            if (self && initialized_) ApplyPose();
            return;
        }
        if (!leave) break;
        double over = std::max(to - stop, 0.0);
        remaining = stateSpeed > 0 ? over / stateSpeed : 0.0;
        Take(*exit);
    }
    ApplyPose();
}

bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
    const auto& events = clip.events();
    if (events.empty() || to < from) return true;
    const double len = clip.length();
    const bool looping = clip.isLooping() && len > 0;
    Ref<Animator> self(this);
    const std::uint64_t serial = stateSerial_;
    const bool wasLive = isActiveAndEnabled();
    ObjectHandle owner = gameObject().Handle();
    auto due = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    // Sends one event; false when the receiver destroyed the animator, switched
    // its state or switched it off, which ends this frame's advance.
    auto send = [&](const AnimationEvent& e) {
        auto* go = ObjectCast<GameObject>(Object::Resolve(owner));
        if (!go) return false;
        go->SendMessage(e.functionName);
        return self && serial == stateSerial_ && (!wasLive || isActiveAndEnabled());
    };
    if (!looping) {
        for (const AnimationEvent& e : events)
            if (due(e.time) && !send(e)) return false;
        return true;
    }
    // Each pass of a looping clip is the same list shifted by a whole number of lengths.
    const double firstLoop = std::floor(from / len);
    const double lastLoop = std::min(std::floor(to / len), firstLoop + 10000.0);
    for (double k = firstLoop; k <= lastLoop; k += 1.0)
        for (const AnimationEvent& e : events)
            if (due(k * len + e.time) && !send(e)) return false;
    return true;
}

Transform* Animator::Resolve(const std::string& path) const {
    return path.empty() ? &transform() : transform().Find(path);
}

void Animator::RecordDefault(Transform& target, AnimProperty property) {
    for (const DefaultValue& d : defaults_)
        if (d.property == property && d.target.Get() == &target) return;
    Vector3 v;
    switch (property) {
        case AnimProperty::LocalPosition: v = target.localPosition(); break;
        case AnimProperty::LocalEulerAngles: v = target.localEulerAngles(); break;
        case AnimProperty::LocalScale: v = target.localScale(); break;
        case AnimProperty::Active: v = {target.gameObject().activeSelf() ? 1.0f : 0.0f, 0, 0}; break;
    }
    // The place of a target that is gone is taken first: an animator whose targets are
    // made again (a new character model each run) keeps a list of the same length.
    for (DefaultValue& d : defaults_)
        if (!d.target) {
            d = {Ref<Transform>(target), property, v};
            return;
        }
    defaults_.push_back({Ref<Transform>(target), property, v});
}

Animator::ClipBindings& Animator::BindingsFor(const ClipPtr& clip) {
    for (auto& b : bindings_)
        if (b->clip == clip) return *b;
    auto boxed = std::make_unique<ClipBindings>();
    ClipBindings& made = *boxed;
    made.clip = clip;
    for (const AnimationTrack& track : clip->tracks()) {
        Binding b;
        b.track = &track;
        if (Transform* t = Resolve(track.path)) {
            b.target = t;
            RecordDefault(*t, track.property);
        }
        made.bindings.push_back(b);
    }
    bindings_.push_back(std::move(boxed));
    // Each default belongs to a track's live target, and a gone target's place is taken
    // again: with room for one per bound track, a target found in play (a character
    // model made for a run) records its default without the list growing.
    std::size_t tracks = 0;
    for (const auto& bound : bindings_) tracks += bound->bindings.size();
    defaults_.reserve(tracks);
    return made;
}

void Animator::ApplyPose() {
    if (state_ < 0) return;
    const ClipPtr& clip = stateClips_[static_cast<std::size_t>(state_)];
    if (!clip) return;
    const double len = clip->length();
    double t = time_;
    if (clip->isLooping() && len > 0)
        t = std::fmod(t, len);
    else
        t = std::min(t, len);
    const float at = static_cast<float>(t);
    Ref<Animator> self(this);
    ClipPtr held = clip;  // switching objects on or off runs game code, which may change overrides
    std::vector<Binding>& bindings = BindingsFor(held).bindings;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        Binding& b = bindings[i];
        Transform* target = b.target.Get();
        if (!target) {
            // The child may have been made (or remade) since; look again.
            target = Resolve(b.track->path);
            if (!target) continue;
            b.target = target;
            RecordDefault(*target, b.track->property);
        }
        Vector3 v = b.track->Evaluate(at);
        switch (b.track->property) {
            case AnimProperty::LocalPosition: target->SetLocalPosition(v); break;
            case AnimProperty::LocalEulerAngles: target->SetLocalEulerAngles(v); break;
            case AnimProperty::LocalScale: target->SetLocalScale(v); break;
            case AnimProperty::Active:
                target->gameObject().SetActive(v.x > 0.5f);
                // OnEnable/OnDisable of what was switched may have destroyed this animator.
                if (!self) return;
                break;
        }
    }
}

}  // namespace zorvik
