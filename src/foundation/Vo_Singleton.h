#pragma once
// Vo_Singleton<T>: a base for behaviours of which one instance should be
// reachable from anywhere. The first T to wake registers itself; Instance finds
// or creates one on demand. Destroying any T, or quitting, ends the singleton for
// the rest of the process: Instance answers null from then on.
//
//   class SoundBoard : public Vo_Singleton<SoundBoard> {
//       ZV_COMPONENT(SoundBoard)
//   public:
//       void Init() override { ... }   // only on an instance that Instance created
//   };

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace zorvik {

template <class T>
class Vo_Singleton : public Behaviour {
public:
    // The registered instance, found or created on first use; null once shutdown
    // began (and while no world is running).
    static T* Instance();
    static bool HasInstance() { return !IsDestroyed(); }
    static bool IsDestroyed() { return !m_Instance; }

    // Called once on an instance that Instance created itself.
    virtual void Init() {}

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    // One set per T. A handle, not a pointer: it reads null once the object is gone.
    static inline Ref<T> m_Instance;
    static inline bool applicationIsQuitting = false;
};

template <class T>
T* Vo_Singleton<T>::Instance() {
    if (applicationIsQuitting) return nullptr;
    if (!m_Instance && World::HasCurrent()) {
        if (T* existing = FindObjectOfType<T>()) {
            m_Instance = existing;
        } else {
            GameObject& go = GameObject::Create(T::kTypeName);
            T& created = go.AddComponent<T>();  // Awake registers it, unless the world holds wake-ups back
            m_Instance = &created;
            created.Init();
        }
    }
    return m_Instance.Get();
}

template <class T>
void Vo_Singleton<T>::Awake() {
    if (!m_Instance) m_Instance = static_cast<T*>(this);
    // A duplicate is kept alive too: it is neither registered nor destroyed.
    DontDestroyOnLoad(gameObject());
}

template <class T>
void Vo_Singleton<T>::OnDestroy() {
    m_Instance.Reset();
    applicationIsQuitting = true;
}

template <class T>
void Vo_Singleton<T>::OnApplicationQuit() {
    m_Instance.Reset();
    applicationIsQuitting = true;
}

}  // namespace zorvik
