/*
 * Opening the panel runs two requests in a chain: Show empties the rows and asks for the top
 * scores, OnTop fills them and then asks for the player's own score, and OnMine adds that one
 * beneath if it is not already listed. Show and Hide both raise request_, and an answer is used
 * only while the number it captured is still the current one.
 */
#include "ui/screens/LeaderboardPanel.h"

#include "foundation/GameUtils.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "ui/screens/RankBlock.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

using namespace screens;

void LeaderboardPanel::Show() {
    for (Row& row : rows) screens::Show(row.root, false);
    shown_.clear();
    Write(statusText, "Loading...");
    screens::Show(leaderboardUI, true);
    // Raised before the request goes out, so the callback matches even if the answer comes back
    // during the call.
    const int request = ++request_;
    Ref<LeaderboardPanel> self(this);
    GameServices::Current().LoadScoresAround(
        RankBlock::kLeaderboard, 1, 0, kRows - 1,
        [self, request](const std::string& error, std::vector<LeaderboardScore> scores) {
            if (LeaderboardPanel* panel = self.Get(); panel && panel->request_ == request)
                panel->OnTop(error, std::move(scores));
        });
}

void LeaderboardPanel::Hide() {
    // With no request behind the new number, an answer still on its way finds no match and cannot
    // fill a closed panel.
    ++request_;
    screens::Show(leaderboardUI, false);
}

bool LeaderboardPanel::IsShown() const { return Shown(leaderboardUI); }

void LeaderboardPanel::Fill(Row& row, const LeaderboardScore& score) {
    screens::Show(row.root, true);
    Write(row.rank, std::to_string(score.rank));
    Write(row.name, score.playerName);
    Write(row.score, GameUtils::CommaText(static_cast<int>(score.score)));
    if (RawImage* avatar = row.avatar.Get()) avatar->SetTexture(AvatarTexture(score.playerName));
    shown_.push_back(score);
}

void LeaderboardPanel::OnTop(const std::string& error, std::vector<LeaderboardScore> scores) {
    if (!error.empty()) {
        Write(statusText, "<color=#FFD54A>The leaderboard cannot be reached now.</color>");
        return;
    }
    Write(statusText, scores.empty() ? "No scores yet: play a run!" : "");
    for (std::size_t i = 0; i < scores.size() && i < static_cast<std::size_t>(kRows) && i < rows.size(); ++i)
        Fill(rows[i], scores[i]);
    // Takes the current number without raising it: this second request belongs to the same opening
    // as the first.
    const int request = request_;
    Ref<LeaderboardPanel> self(this);
    GameServices::Current().LoadPlayerScore(
        RankBlock::kLeaderboard, [self, request](const std::string& error, std::optional<LeaderboardScore> mine) {
            if (LeaderboardPanel* panel = self.Get(); panel && panel->request_ == request && error.empty())
                panel->OnMine(mine);
        });
}

void LeaderboardPanel::OnMine(const std::optional<LeaderboardScore>& mine) {
    // A rank of 10 or better is already among the top rows; rank 11 goes into rows[10], which must
    // exist.
    if (!mine || mine->rank <= kRows || rows.size() <= static_cast<std::size_t>(kRows)) return;
    Fill(rows[kRows], *mine);
}

}  // namespace zorvik
