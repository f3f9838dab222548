/*
 * Show reports the local achievement states to the game services, and the list that comes back is
 * what the panel displays. OnList matches that list with the local definitions, has Describe turn
 * each entry into a line, and stores the lines in lines_; ShowPage then draws the slice that page_
 * selects. Show and Hide raise request_, so an answer to an earlier opening is dropped.
 */
#include "ui/screens/ServicesAchievementsPanel.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progression/AchievementManager.h"
#include "ui/screens/ScreenToggles.h"
#include "ui/screens/UIAchievement.h"

namespace zorvik {

using namespace screens;

namespace {
constexpr const char* kAchievedColour = "#7CE08A";
}

void ServicesAchievementsPanel::Show() {
    // Emptied before ShowPage, which then hides every row, so the last opening's list is not seen
    // while loading.
    lines_.clear();
    page_ = 0;
    ShowPage();
    Write(countText, "");
    Write(statusText, "Loading...");
    screens::Show(achievementsUI, true);
    std::vector<ServicesAchievement> states;
    // Definitions and states are paired by index, so the loop stops at the shorter of the two
    // lists.
    if (const AchievementManager* manager = AchievementManager::Instance())
        for (std::size_t i = 0; i < manager->AchievementList.size() && i < manager->States.size(); ++i)
            states.push_back({manager->AchievementList[i].Key, manager->States[i].Progress, manager->States[i].Achieved});
    const int request = ++request_;
    Ref<ServicesAchievementsPanel> self(this);
    GameServices::Current().ReportAchievements(
        std::move(states), [self, request](const std::string& error, std::vector<ServicesAchievement> list) {
            if (ServicesAchievementsPanel* panel = self.Get(); panel && panel->request_ == request)
                panel->OnList(error, std::move(list));
        });
}

void ServicesAchievementsPanel::Hide() {
    // Makes an answer still under way stale, so that it cannot fill the closed panel.
    ++request_;
    screens::Show(achievementsUI, false);
}

bool ServicesAchievementsPanel::IsShown() const { return Shown(achievementsUI); }

// Turns one entry into display text. Without a definition only the key can serve as the title; a
// locked spoiler gives away neither name nor description; otherwise the definition supplies both.
ServicesAchievementsPanel::Line ServicesAchievementsPanel::Describe(const ServicesAchievement& entry,
                                                                   const AchievementInfromation* definition) {
    Line line;
    line.achieved = entry.achieved;
    if (!definition) {
        line.title = entry.key;
        line.state = entry.achieved ? "Achieved" : "Locked";
        return line;
    }
    if (definition->Spoiler && !entry.achieved) {
        const AchievementManager* manager = AchievementManager::Instance();
        line.title = manager ? manager->SpoilerAchievementMessage : "Hidden";
        line.state = "Locked";
        return line;
    }
    line.title = definition->DisplayName;
    line.description = definition->Description;
    if (definition->Progression && !entry.achieved) {
        AchievementState state;
        // Capped at the goal so the text never runs past it: a progress of 14 towards a goal of 10
        // is shown as 10.
        state.Progress = static_cast<float>(std::min<double>(entry.progress, definition->ProgressGoal));
        line.state = UIAchievement::ProgressText(*definition, state, true);
    } else {
        line.state = entry.achieved ? "Achieved" : "Locked";
    }
    return line;
}

void ServicesAchievementsPanel::OnList(const std::string& error, std::vector<ServicesAchievement> list) {
    if (!error.empty()) {
        Write(statusText, "<color=#FFD54A>The achievements cannot be reached now.</color>");
        return;
    }
    const AchievementManager* manager = AchievementManager::Instance();
    // Marks the entries that matched a local definition, so the second loop adds only the rest.
    std::vector<bool> used(list.size(), false);
    if (manager)
        for (const AchievementInfromation& definition : manager->AchievementList) {
            // Searching per definition puts the lines in the order of AchievementList, whatever
            // order the services answered in.
            auto found = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.key == definition.Key; });
            if (found == list.end()) continue;
            used[static_cast<std::size_t>(found - list.begin())] = true;
            lines_.push_back(Describe(*found, &definition));
        }
    // Achievements of a newer version of the game, reported from another machine.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!used[i]) lines_.push_back(Describe(list[i], nullptr));
    // Counted over the finished lines, so entries without a local definition are part of both
    // numbers.
    const auto achieved = std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return l.achieved; });
    Write(countText, std::to_string(achieved) + " of " + std::to_string(lines_.size()) + " achieved");
    Write(statusText, lines_.empty() ? "No achievements yet: play a run!" : "");
    ShowPage();
}

void ServicesAchievementsPanel::ShowPage() {
    // Rounds up: if kRows were 5, 11 lines would give (11 + 4) / 5 = 3 pages. An empty list still
    // counts as one page, which keeps the upper bound of the clamp below at 0 or more.
    const int pages = std::max<int>(1, (static_cast<int>(lines_.size()) + kRows - 1) / kRows);
    // The one place that keeps page_ in range; the page buttons rely on it.
    page_ = std::clamp(page_, 0, pages - 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Row& row = rows[r];
        // The index of the line for row r. On the last page it can run past the end, and those
        // rows are hidden.
        const std::size_t at = static_cast<std::size_t>(page_ * kRows) + r;
        screens::Show(row.root, at < lines_.size());
        if (at >= lines_.size()) continue;
        const Line& line = lines_[at];
        Write(row.title, line.title);
        Write(row.description, line.description);
        Write(row.state, line.achieved ? std::string("<color=") + kAchievedColour + ">" + line.state + "</color>"
                                       : line.state);
    }
    // The page label stays empty while everything fits on one page.
    Write(pageText, lines_.size() > static_cast<std::size_t>(kRows)
                        ? std::to_string(page_ + 1) + " / " + std::to_string(pages)
                        : std::string());
    screens::Show(previousBtn, page_ > 0);
    screens::Show(nextBtn, page_ + 1 < pages);
}

void ServicesAchievementsPanel::NextPage() {
    // May step past the last page; ShowPage brings it back before anything is drawn.
    ++page_;
    ShowPage();
}

void ServicesAchievementsPanel::PreviousPage() {
    // May reach -1 on the first page, which ShowPage clamps to 0.
    --page_;
    ShowPage();
}

}  // namespace zorvik
