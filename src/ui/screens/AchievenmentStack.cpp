#include "ui/screens/AchievenmentStack.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "progression/AchievementManager.h"
#include "ui/screens/UIAchievement.h"

namespace zorvik {

void AchievenmentStack::OnEnable() { current_ = this; }

void AchievenmentStack::OnDisable() {
    if (current_.Get() == this) current_ = Ref<AchievenmentStack>();
}

Transform* AchievenmentStack::GetCurrentStack() const {
    const AchievementManager* manager = AchievementManager::Instance();
    if (!manager) return nullptr;
    const int location = static_cast<int>(manager->StackLocation);
    if (location < 0 || location >= static_cast<int>(StackPanels.size())) return nullptr;
    return StackPanels[location].Get();
}

void AchievenmentStack::ScheduleAchievementDisplay(int Index) {
    AchievementManager* manager = AchievementManager::Instance();
    if (!manager || !AchievementTemplate || !manager->AchievementExists(Index)) return;
    GameObject& cardObject = Instantiate(*AchievementTemplate, &transform());
    UIAchievement* card = cardObject.GetComponent<UIAchievement>();
    if (!card) {
        Destroy(cardObject);
        return;
    }
    card->AS = this;
    card->Set(manager->AchievementList[Index], manager->States[Index]);
    Transform* panel = GetCurrentStack();
    if (panel && panel->childCount() < manager->NumberOnScreen) {
        cardObject.transform().SetParent(panel, false);
        card->StartDeathTimer();
    } else {
        cardObject.SetActive(false);
        BackLog.emplace_back(*card);
    }
}

void AchievenmentStack::CheckBackLog() {
    Transform* panel = GetCurrentStack();
    if (!panel) return;
    while (!BackLog.empty()) {
        UIAchievement* card = BackLog.front().Get();
        BackLog.pop_front();
        if (!card) continue;  // went with its scene
        card->transform().SetParent(panel, false);
        card->gameObject().SetActive(true);
        card->StartDeathTimer();
        return;
    }
}

}  // namespace zorvik
