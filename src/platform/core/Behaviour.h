#pragma once
// Behaviour: a component with the engine's lifecycle calls, routines, delayed
// calls and named messages.
//
// Lifecycle, per behaviour: Awake once (when its object is first active),
// OnEnable / OnDisable as it becomes live or stops being live, Start once
// before its first Update, then FixedUpdate, Update and LateUpdate each frame
// while live, and OnDestroy when it goes away.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace zorvik {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // For a pooled copy taken back for a new life: Start runs again before its next
    // Update, as on a fresh copy; on an inactive object it waits for the activation.
    void RunStartAgain();

    // Routines. A routine starts at once and runs to its first wait. Routines
    // stop when their object is deactivated or destroyed.
    Coroutine StartCoroutine(Routine routine, std::string_view name = {});
    void StopCoroutine(Coroutine routine);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // Delayed and repeating calls of methods exposed by name.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Calls the method exposed under `method`; false when there is none.
    bool ReceiveMessage(std::string_view method);

protected:
    // Makes a method callable by name (Invoke, SendMessage, animation events).
    template <class T>
    void Expose(std::string_view method, void (T::*fn)()) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        messages_.emplace_back(std::string(method), static_cast<void (Behaviour::*)()>(fn));
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class PhysicsWorld;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not yet
    int tickIndex_[3] = {-1, -1, -1};
    std::vector<std::pair<std::string, void (Behaviour::*)()>> messages_;
};

}  // namespace zorvik
