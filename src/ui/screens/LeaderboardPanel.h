#pragma once
// LeaderboardPanel: the game services' leaderboard screen for "ranking": the
// ten best players with their avatars, and the player's own place beneath
// when it is further down. Each opening asks the services afresh. Avatars are
// drawn from the names, as the services draw them, so the list needs no
// profile request of its own.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/GameServices.h"

namespace zorvik {

class GameObject;
class RawImage;
class Text;

class LeaderboardPanel : public Behaviour {
    ZV_COMPONENT(LeaderboardPanel)
public:
    static constexpr int kRows = 10;

    struct Row {
        Ref<GameObject> root;
        Ref<Text> rank, name, score;
        Ref<RawImage> avatar;
    };

    // ---- Set in the scene (any may be missing) ----
    Ref<GameObject> leaderboardUI;
    std::vector<Row> rows;  // kRows for the top, then one for the player's own place
    Ref<Text> statusText;

    void Show();
    void Hide();
    bool IsShown() const;

private:
    void OnTop(const std::string& error, std::vector<LeaderboardScore> scores);
    void OnMine(const std::optional<LeaderboardScore>& mine);
    void Fill(Row& row, const LeaderboardScore& score);

    std::vector<LeaderboardScore> shown_;  // the scores in the rows, in row order
    int request_ = 0;                      // answers to an older opening are dropped
};

}  // namespace zorvik
