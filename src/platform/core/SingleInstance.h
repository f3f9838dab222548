#pragma once
// SingleInstance<T>: the rule of the app-wide managers in one place. The first
// T to wake becomes the instance and survives scene loads; a later one (the
// copy a reloaded scene brings) destroys its own object. The handle reads null
// once the instance is gone, and the next T to wake takes the place.
//
//   class CoinManager : public Behaviour {
//       ...
//       static CoinManager* Instance() { return instance_.Get(); }
//   private:
//       static inline SingleInstance<CoinManager> instance_;
//   };
//   void CoinManager::Awake() {
//       if (!instance_.Claim(*this)) return;  // a duplicate on its way out
//       ...
//   }
//
// Vo_Singleton (src/foundation/) is the other shape, for behaviours reached from
// anywhere: it makes an instance on demand, keeps duplicates alive and hands
// out nothing once one instance has gone. The managers need neither.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace zorvik {

template <class T>
class SingleInstance {
public:
    T* Get() const { return ref_.Get(); }
    explicit operator bool() const { return static_cast<bool>(ref_); }
    bool Is(const T& self) const { return ref_.Get() == &self; }

    // For Awake: true when `self` became the instance (and now survives scene
    // loads); false for a later one, whose object is destroyed.
    bool Claim(T& self) {
        if (T* live = ref_.Get(); live && live != &self) {
            Destroy(self.gameObject());
            return false;
        }
        ref_ = &self;
        DontDestroyOnLoad(self.gameObject());
        return true;
    }

    // For OnDestroy: the instance lets go of its place.
    void Release(const T& self) {
        if (Is(self)) ref_ = Ref<T>();
    }

private:
    Ref<T> ref_;
};

}  // namespace zorvik
