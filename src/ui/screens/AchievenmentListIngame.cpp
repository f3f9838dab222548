/*
 * Builds the achievement window's rows and keeps its totals current. Opening the window or
 * changing a filter goes through AddAchievements, which throws away the old rows, creates one per
 * matching achievement and scrolls to the top. AddRow records each row in dic_achievement by key,
 * so UpdateProgress can refresh a single row without a rebuild. Definitions and states come from
 * AchievementManager, whose two lists are read with the same index.
 */
#include "ui/screens/AchievenmentListIngame.h"

#include <clocale>
#include <cstdio>
#include <locale>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progression/AchievementManager.h"
#include "ui/screens/UIAchievement.h"

namespace zorvik {
namespace {

// The player's decimal mark, read once from the environment's locale ("." without one).
char DecimalMark() {
    static const char mark = [] {
        try {
            // Constructing the environment's locale throws when the system does not support the
            // one it names; the catch turns that into a plain point.
            return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
        } catch (const std::exception&) {
            return '.';
        }
    }();
    return mark;
}

}  // namespace

void AchievenmentListIngame::OnEnable() { current_ = this; }

void AchievenmentListIngame::OnDisable() {
    if (current_.Get() == this) current_ = Ref<AchievenmentListIngame>();
}

// 33.333 becomes "Complete (33.33%)", or "Complete (33,33%)" where the decimal mark is a comma.
std::string AchievenmentListIngame::CompleteLabel(float percentage) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(percentage));
    std::string figure(buffer);
    // snprintf follows the C locale, which the game never changes: the mark is always '.'.
    for (char& c : figure)
        if (c == '.') c = DecimalMark();
    return "Complete (" + figure + "%)";
}

void AchievenmentListIngame::OpenWindow() {
    MenuOpen = true;
    if (GameObject* menu = Menu.Get()) menu->SetActive(true);
    // Opening always starts from the full list, whatever filter was used before.
    AddAchievements(kAll);
}

void AchievenmentListIngame::CloseWindow() {
    MenuOpen = false;
    if (GameObject* menu = Menu.Get()) menu->SetActive(false);
}

void AchievenmentListIngame::ToggleWindow() {
    if (MenuOpen)
        CloseWindow();
    else
        OpenWindow();
}

void AchievenmentListIngame::AddAchievements(std::string_view filter) {
    if (Transform* content = scrollContent.Get())
        for (int i = content->childCount() - 1; i >= 0; --i) {
            // Out of the layout now; gone at the end of the frame.
            GameObject& row = content->GetChild(i).gameObject();
            row.SetActive(false);
            Destroy(row);
        }
    // The entries refer to the rows just destroyed, so they go with them. This comes before the
    // manager check, so that without a manager the window is left empty.
    dic_achievement.clear();
    UpdateCounts();
    const AchievementManager* manager = AchievementManager::Instance();
    if (!manager) return;
    for (std::size_t i = 0; i < manager->AchievementList.size(); ++i) {
        const bool achieved = manager->States[i].Achieved;
        // A filter text that matches none of the three names leaves the list empty.
        if (filter == kAll || (filter == kAchieved && achieved) || (filter == kUnachieved && !achieved))
            AddRow(static_cast<int>(i));
    }
    StartCoroutine(CRScrollToTop(), "CRScrollToTop");
}

void AchievenmentListIngame::AddRow(int index) {
    const AchievementManager* manager = AchievementManager::Instance();
    if (!rowTemplate || !manager) return;
    GameObject& rowObject = World::Current().Instantiate(*rowTemplate, Vector3::zero(), Quaternion::identity());
    UIAchievement* row = rowObject.GetComponent<UIAchievement>();
    // A template without a UIAchievement cannot show anything, so its copy is removed instead of
    // being left in the scene.
    if (!row) {
        Destroy(rowObject);
        return;
    }
    const AchievementInfromation& definition = manager->AchievementList[index];
    row->Set(definition, manager->States[index]);
    if (Transform* content = scrollContent.Get()) rowObject.transform().SetParent(content, false);
    // Keeps the index next to the definition, so UpdateProgress can read the current state without
    // searching the list.
    dic_achievement[definition.Key] = ProgressData{row, definition, index};
}

Routine AchievenmentListIngame::CRScrollToTop() {
    // Waits a frame so that the bar is set after the old rows are gone and the new ones are in
    // place.
    co_await NextFrame();
    // The type is qualified because the member of the same name hides it in this class.
    if (zorvik::Scrollbar* bar = Scrollbar.Get()) bar->SetValue(1);
}

void AchievenmentListIngame::ChangeFilter() {
    if (Dropdown* filter = Filter.Get()) AddAchievements(filter->selectedText());
}

void AchievenmentListIngame::OnCheckList(bool bcheck) {
    // Switching between two toggles also reports the one turned off; ignoring that call avoids a
    // second rebuild.
    if (!bcheck || !group) return;
    Toggle* first = group->FirstActiveToggle();
    // Only the toggle named like kAll gives the full list; any other, or none active, gives the
    // achieved ones.
    AddAchievements(first && first->gameObject().name() == kAll ? kAll : kAchieved);
}

void AchievenmentListIngame::UpdateProgress(std::string_view key) {
    // A closed window's rows are rebuilt when it opens; the score's progress, added on
    // every landing, must not format texts nobody sees.
    if (!MenuOpen) return;
    auto it = dic_achievement.find(key);
    // The current filter may have left this achievement without a row. The counts then stay as
    // they are until the next rebuild.
    if (it == dic_achievement.end()) return;
    const AchievementManager* manager = AchievementManager::Instance();
    UIAchievement* row = it->second.achievementUI.Get();
    const int index = it->second.State;
    // The stored index is checked against the present list of states before use.
    if (manager && row && index >= 0 && index < static_cast<int>(manager->States.size()))
        row->Set(it->second.Achievement, manager->States[index]);
    UpdateCounts();
}

void AchievenmentListIngame::UpdateCounts() {
    const AchievementManager* manager = AchievementManager::Instance();
    // Without a manager the texts read "0 / 0" and 0 percent rather than keeping old figures.
    const int achieved = manager ? manager->GetAchievedCount() : 0;
    const int total = manager ? static_cast<int>(manager->States.size()) : 0;
    if (Text* t = CountText.Get()) t->SetText(std::to_string(achieved) + " / " + std::to_string(total));
    if (Text* t = CompleteText.Get()) t->SetText(CompleteLabel(manager ? manager->GetAchievedPercentage() : 0));
}

}  // namespace zorvik
