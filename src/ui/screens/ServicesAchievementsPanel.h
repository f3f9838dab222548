#pragma once
// ServicesAchievementsPanel: the game services' achievements screen. Opening it
// reports the game's achievement states to the services and shows the list the
// services answer with for the signed-in player: what any of the player's
// machines achieved, and the best progress any of them made. Rows are named
// from the game's definitions (a key this version does not know shows as it
// is); a hidden one not achieved yet shows only "Hidden". Pages of kRows.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/GameServices.h"

namespace zorvik {

class GameObject;
class Text;
struct AchievementInfromation;

class ServicesAchievementsPanel : public Behaviour {
    ZV_COMPONENT(ServicesAchievementsPanel)
public:
    static constexpr int kRows = 8;

    struct Row {
        Ref<GameObject> root;
        Ref<Text> title, description, state;
    };

    // ---- Set in the scene (any may be missing) ----
    Ref<GameObject> achievementsUI;
    std::vector<Row> rows;  // kRows
    Ref<Text> countText, pageText, statusText;
    Ref<GameObject> previousBtn, nextBtn;

    void Show();
    void Hide();
    bool IsShown() const;
    void NextPage();
    void PreviousPage();

    // One row's texts, from the services' entry and the game's definition (null when unknown).
    struct Line {
        std::string title, description, state;
        bool achieved = false;
    };
    static Line Describe(const ServicesAchievement& entry, const AchievementInfromation* definition);

private:
    void OnList(const std::string& error, std::vector<ServicesAchievement> list);
    void ShowPage();

    std::vector<Line> lines_;  // in the game's order, then keys it does not know
    int page_ = 0;
    int request_ = 0;  // answers to an older opening are dropped
};

}  // namespace zorvik
