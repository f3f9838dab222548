/*
 * Credits a reward, opens the panel and runs a routine that only displays the amount, so stopping
 * it early cannot change the balance. Reward and Close both stop the routine by its name, which
 * must match the one it was started with.
 */
#include "platform/kit/RewardPopup.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/SoundManager.h"
#include "platform/ui/Text.h"

namespace zorvik {

void RewardPopup::Reward(int amount) {
    amount_ = amount < 0 ? 0 : amount;
    if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(amount_);
    if (GameObject* p = panel.Get()) p->SetActive(true);
    // An earlier animation still running would fight the new one over the gift and the label.
    StopCoroutine("CRReward");
    StartCoroutine(CRReward(), "CRReward");
}

void RewardPopup::Close() {
    StopCoroutine("CRReward");
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

bool RewardPopup::IsShown() const { return panel && panel->activeSelf(); }

Routine RewardPopup::CRReward() {
    // The box shakes, swells and pops; then the coins count up to the amount.
    float t = 0;
    // Unscaled time keeps this moving while game time is stopped. An openSeconds of 0 skips
    // straight to the final state.
    while (t < openSeconds) {
        t += Time::unscaledDeltaTime();
        const float k = std::min(1.0f, t / openSeconds);
        if (Transform* g = gift.Get()) {
            const float shake = std::sin(k * 40.0f) * 12.0f * (1 - k);
            const float swell = 1.0f + 0.35f * k * k;
            g->SetLocalEulerAngles({0, 0, shake});
            g->SetLocalScale({swell, swell, 1});
        }
        // The cast drops the fraction: 45 coins at k = 0.5 show as 22.
        if (Text* label = amountText.Get()) label->SetText("+ " + std::to_string(static_cast<int>(amount_ * k)));
        co_await NextFrame();
    }
    if (Transform* g = gift.Get()) {
        g->SetLocalEulerAngles({0, 0, 0});
        g->SetLocalScale({1, 1, 1});
    }
    if (Text* label = amountText.Get()) label->SetText("+ " + std::to_string(amount_));
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->rewarded);
}

}  // namespace zorvik
