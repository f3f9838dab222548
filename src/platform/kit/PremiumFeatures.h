#pragma once
// The premium-features flag: whether the store, the rewarded-ad offers, the
// coupons and the leaderboard are part of this build. One instance, kept across
// scene loads; without one, premium features are off.

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace zorvik {

class PremiumFeatures : public Behaviour {
    ZV_COMPONENT(PremiumFeatures)
public:
    bool enablePremiumFeatures = true;  // set in the scene

    static PremiumFeatures* Instance() { return instance_.Get(); }
    static bool IsEnabled() { return instance_ && instance_->enablePremiumFeatures; }

protected:
    void Awake() override {
        if (PremiumFeatures* live = instance_.Get(); live && live != this) {
            Destroy(gameObject());
            return;
        }
        instance_ = this;
        DontDestroyOnLoad(gameObject());
    }

private:
    static inline Ref<PremiumFeatures> instance_;
};

}  // namespace zorvik
