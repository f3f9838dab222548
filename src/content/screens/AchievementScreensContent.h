#pragma once
// The achievement screens: the notification stack in the four corners (over the
// screens and their dialogs, under the reward announcements), the list window with
// its filter, and the reward popup with one sub-panel per kind of reward.

namespace zorvik {

class AchieveCompleteUI;
class AchievenmentListIngame;
class AchievenmentStack;
class Transform;
class UIManager;

AchievenmentListIngame& BuildAchievementList(Transform* root, UIManager& ui);
AchieveCompleteUI& BuildAchievementReward(Transform* root, UIManager& ui);
// The cards' canvas: over the screens and their dialogs (sorting order 10), under
// the reward announcements that come with the cards, and under the covers that take
// the whole screen (the cloud save's wait and message, the pause panel, the ads).
inline constexpr int kAchievementCardSortingOrder = 11;

// On a canvas of its own, at kAchievementCardSortingOrder.
AchievenmentStack& BuildAchievementStack(UIManager& ui);

}  // namespace zorvik
