#pragma once
// The achievement screens: the notification stack in the four corners (over every
// other screen), the list window with its filter, and the reward popup with one
// sub-panel per kind of reward.

namespace zorvik {

class AchieveCompleteUI;
class AchievenmentListIngame;
class AchievenmentStack;
class Transform;
class UIManager;

AchievenmentListIngame& BuildAchievementList(Transform* root, UIManager& ui);
AchieveCompleteUI& BuildAchievementReward(Transform* root, UIManager& ui);
// On a canvas of its own, drawn over the screens and dialogs.
AchievenmentStack& BuildAchievementStack(UIManager& ui);

}  // namespace zorvik
