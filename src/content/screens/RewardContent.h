#pragma once
// Builds the reward buttons (the daily reward on the start and game-over screens,
// free coins for an ad on the game-over screen) under `root`, and the reward popup
// with its gift under `popupRoot`.

namespace zorvik {

class RewardButtons;
class Transform;
class UIManager;

RewardButtons& BuildRewards(Transform* root, Transform* popupRoot, UIManager& ui);

}  // namespace zorvik
