#pragma once
// The game services' leaderboard screen.

namespace zorvik {

class LeaderboardPanel;
class Transform;
class UIManager;

LeaderboardPanel& BuildLeaderboardPanel(Transform* root, UIManager& ui);

}  // namespace zorvik
