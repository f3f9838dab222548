/*
 * Gives a component its on/off switch, its routines and its calls by name. Routines and delayed
 * calls go to the current RoutineScheduler with this behaviour as their owner, while
 * ReceiveMessage looks methods up in messages_, which Expose fills.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/routine/RoutineScheduler.h"

namespace zorvik {

// The lifecycle flags and tick indices are left at their defaults, so a copy starts its own life.
// The method pointers are not bound to an object, so the copied table calls methods on the copy.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_), messages_(other.messages_) {}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject& go = gameObject();
    go.transform().NotifySubtreeChanged();
    // enabled_ already holds the new value here. Outside a live scene, or with no current World,
    // only the flag and the transform notice change.
    if (go.scene() && go.scene()->isLive() && World::HasCurrent()) World::Current().OnEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return live_; }

Coroutine Behaviour::StartCoroutine(Routine routine, std::string_view name) {
    if (gameObject().isBeingDestroyed()) return {};  // going at the end of this frame
    if (!gameObject().activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + gameObject().name() +
                            "' is inactive!",
                        this);
        return {};
    }
    return RoutineScheduler::Current().Start(*this, std::move(routine), name);
}

void Behaviour::StopCoroutine(Coroutine routine) { RoutineScheduler::Current().Stop(routine); }
void Behaviour::StopCoroutine(std::string_view name) { RoutineScheduler::Current().Stop(*this, name); }
void Behaviour::StopAllCoroutines() { RoutineScheduler::Current().StopAll(*this); }

void Behaviour::Invoke(std::string_view method, float delay) {
    // The -1 marks a single call; InvokeRepeating passes its interval here.
    RoutineScheduler::Current().Invoke(*this, method, delay, -1);
}
void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    RoutineScheduler::Current().Invoke(*this, method, delay, repeatRate);
}
// An empty name stands for every pending call of this behaviour.
void Behaviour::CancelInvoke() { RoutineScheduler::Current().CancelInvoke(*this, {}); }
void Behaviour::CancelInvoke(std::string_view method) { RoutineScheduler::Current().CancelInvoke(*this, method); }
bool Behaviour::IsInvoking(std::string_view method) const {
    return RoutineScheduler::Current().IsInvoking(*this, method);
}

// The earliest exposed match wins. Returning right after the call also means the loop never goes
// on over a table the method may have changed.
bool Behaviour::ReceiveMessage(std::string_view method) {
    for (const auto& [name, fn] : messages_)
        if (name == method) {
            (this->*fn)();
            return true;
        }
    return false;
}

}  // namespace zorvik
