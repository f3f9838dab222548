#pragma once
// The reward popup: Reward(amount) opens the panel, credits the coins to the
// wallet at once (closing early loses nothing) and animates a gift that bursts
// open while the amount counts up; Close hides it.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameObject;
class Text;
class Transform;

class RewardPopup : public Behaviour {
    ZV_COMPONENT(RewardPopup)
public:
    // ---- Set in the scene ----
    Ref<GameObject> panel;
    Ref<Transform> gift;    // the box that shakes and opens
    Ref<Text> amountText;   // "+ 45"
    float openSeconds = 0.9f;

    void Reward(int amount);
    void Close();
    bool IsShown() const;
    int lastAmount() const { return amount_; }

private:
    Routine CRReward();
    int amount_ = 0;
};

}  // namespace zorvik
