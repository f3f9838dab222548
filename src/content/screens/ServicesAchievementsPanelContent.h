#pragma once
// The game services' achievements screen.

namespace zorvik {

class ServicesAchievementsPanel;
class Transform;
class UIManager;

ServicesAchievementsPanel& BuildServicesAchievementsPanel(Transform* root, UIManager& ui);

}  // namespace zorvik
