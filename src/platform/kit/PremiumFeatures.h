#pragma once
// The premium-features flag: whether the store, the rewarded-ad offers, the
// coupons and the leaderboard are part of this build. One instance, kept across
// scene loads; without one, premium features are off.

#include "platform/core/Behaviour.h"
#include "platform/core/SingleInstance.h"

namespace zorvik {

class PremiumFeatures : public Behaviour {
    ZV_COMPONENT(PremiumFeatures)
public:
    bool enablePremiumFeatures = true;  // set in the scene

    static PremiumFeatures* Instance() { return instance_.Get(); }
    static bool IsEnabled() { return instance_ && instance_.Get()->enablePremiumFeatures; }

protected:
    void Awake() override { instance_.Claim(*this); }

private:
    static inline SingleInstance<PremiumFeatures> instance_;
};

}  // namespace zorvik
