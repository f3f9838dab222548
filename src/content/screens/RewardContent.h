#pragma once
// Builds the reward buttons (the daily reward on the start and game-over screens,
// free coins for an ad on the game-over screen) and the reward popup with its gift.

namespace zorvik {

class RewardButtons;
class Transform;
class UIManager;

RewardButtons& BuildRewards(Transform* root, UIManager& ui);

}  // namespace zorvik
