#pragma once
// AchievenmentListIngame: the achievement list window. It lists every achievement, or
// only the achieved or the open ones, with the count ("3 / 40") and the completion
// ("Complete (12.50%)"). Rows are rebuilt when it opens and on every filter change,
// and the manager refreshes a row whenever its achievement moves.

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "progression/AchievementRecords.h"

namespace zorvik {

class Dropdown;
class GameObject;
class Scrollbar;
class Text;
class ToggleGroup;
class Transform;
class UIAchievement;

// One row of the window.
struct ProgressData {
    Ref<UIAchievement> achievementUI;
    AchievementInfromation Achievement;  // a copy of the definition
    int State = -1;                      // index of the live state in the manager's States
};

class AchievenmentListIngame : public Behaviour {
    ZV_COMPONENT(AchievenmentListIngame)
public:
    static constexpr std::string_view kAll = "ALL";
    static constexpr std::string_view kAchieved = "Achieved";
    static constexpr std::string_view kUnachieved = "Unachieved";

    // ---- Set in the scene ----
    Ref<Transform> scrollContent;    // parent of the rows
    Ref<GameObject> rowTemplate;     // a row, with a UIAchievement
    Ref<GameObject> Menu;            // the window
    Ref<Dropdown> Filter;            // options "ALL", "Achieved", "Unachieved"
    Ref<Text> CountText, CompleteText;
    Ref<zorvik::Scrollbar> Scrollbar;
    Ref<ToggleGroup> group;          // a toggle named "ALL" and another one

    std::map<std::string, ProgressData, std::less<>> dic_achievement;
    bool MenuOpen = false;

    // The window of the current scene, if it has one.
    static AchievenmentListIngame* Current() { return current_.Get(); }

    void OpenWindow();
    void CloseWindow();
    void ToggleWindow();
    void AddAchievements(std::string_view Filter);
    void ChangeFilter();
    void OnCheckList(bool bcheck);
    void UpdateProgress(std::string_view key);

    // "Complete (12.50%)", the decimal mark of the player's locale.
    static std::string CompleteLabel(float percentage);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateCounts();
    void AddRow(int index);
    Routine CRScrollToTop();

    static inline Ref<AchievenmentListIngame> current_;
};

}  // namespace zorvik
