/*
 * UpdateBestPlayer asks for the player's score, and OnMyScoreLoaded turns the answer into the
 * medal and the rank line. If IsShowRankProfile is set, it goes on to the neighbours: either
 * UserProfileManager already holds those for this rank, or they are requested and its two events
 * report progress. UpdateRank then replaces the waiting placeholders with names, and Update keeps
 * the avatars current while the game-over screen is up.
 */
#include "ui/screens/RankBlock.h"

#include <fmt/format.h>

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "progression/UserProfileManager.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

using namespace screens;

void RankBlock::OnEnable() {
    UserProfileManager::OnRecvLoadScores.Add(this, &RankBlock::OnRecvLoadScoresEvent);
    UserProfileManager::OnRecvUserProfiles.Add(this, &RankBlock::OnRecvUserProfilesEvent);
}

void RankBlock::OnDisable() {
    UserProfileManager::OnRecvLoadScores.Remove(this, &RankBlock::OnRecvLoadScoresEvent);
    UserProfileManager::OnRecvUserProfiles.Remove(this, &RankBlock::OnRecvUserProfilesEvent);
}

bool RankBlock::IsGameOver() const { return gameManager && gameManager->gameState() == GameState::GameOver; }

void RankBlock::Hide() {
    // Only the medal and the rank line are hidden here; the neighbours' objects keep their state
    // until OnMyScoreLoaded or UpdateRank resets them.
    Show(bestPlayer, false);
    ShowOf(MyRank, false);
}

void RankBlock::UpdateBestPlayer() {
    const int request = ++request_;
    Ref<RankBlock> self(this);
    GameServices::Current().LoadPlayerScore(
        kLeaderboard, [self, request](const std::string& error, std::optional<LeaderboardScore> score) {
            RankBlock* block = self.Get();
            if (!block || block->request_ != request) return;
            // An error is passed on as an empty score, so failure and "no score" take the same
            // path.
            block->OnMyScoreLoaded(kLeaderboard, error.empty() ? score : std::nullopt);
        });
}

void RankBlock::OnMyScoreLoaded(const std::string&, const std::optional<LeaderboardScore>& score) {
    const bool playing = gameManager && gameManager->gameState() == GameState::Playing;
    // An answer that arrives when the next run has already started must not put the rank over it;
    // a negative rank counts as no rank.
    if (!score || playing || score->rank < 0) {
        ShowOf(MyRank, false);
        return;
    }
    const long long rank = score->rank;
    // All medals are switched off before one is switched on, so an earlier place leaves nothing
    // behind. Rank 2, for example, enables placeImgs[1].
    if (rank >= 1 && rank <= 3) {
        for (const Ref<Image>& medal : placeImgs)
            if (Image* image = medal.Get()) image->SetEnabled(false);
        Show(bestPlayer, true);
        if (static_cast<std::size_t>(rank - 1) < placeImgs.size())
            if (Image* image = placeImgs[static_cast<std::size_t>(rank - 1)].Get()) image->SetEnabled(true);
    } else {
        Show(bestPlayer, false);
    }
    if (IsShowRankProfile) {
        ShowOf(MyRank, true);
        Write(MyRank, fmt::format("My ranking is <size=32><color=#EC0C82FF>{0}</color></size> th", rank));
    } else {
        ShowOf(MyRank, false);
    }

    Show(AheadOfRankObj, false);
    Show(BehindRankObj, false);
    UserProfileManager* profiles = UserProfileManager::Instance();
    const ScoreReporter* reporter = ScoreReporter::Instance();
    const bool initialised = reporter && reporter->IsSignedIn();
    // Leaving here does not clear IsShowRankProfile, so the next answer shows the rank line again.
    if (!profiles || !profiles->enableUserProfile || !IsShowRankProfile || !initialised) return;

    ShowOf(AheadOfRankUserName, false);
    ShowOf(BehindRankUserName, false);
    // The placeholders and frames go on before UpdateRank may run, because UpdateRank turns off
    // the placeholder of each side it has a neighbour for.
    for (const Ref<GameObject>* o : {&AheadOfWiatRankObj, &BehindWiatRankObj, &AheadFrame, &BehindFrame})
        Show(*o, true);
    // Neighbours stored for the same rank are shown at once; a changed rank needs a new request,
    // answered through the events below.
    if (profiles->MyRank == rank)
        UpdateRank();
    else
        profiles->RequestRankingScore(static_cast<int>(rank));
    // Good for one answer: unless it is set again, the next answer hides the rank line.
    IsShowRankProfile = false;
}

void RankBlock::UpdateRank() {
    Show(AheadOfRankObj, false);
    Show(BehindRankObj, false);
    ShowOf(AheadOfRankUserName, false);
    ShowOf(BehindRankUserName, false);
    const UserProfileManager* profiles = UserProfileManager::Instance();
    if (!profiles) return;
    // Both sides start hidden, so a side with no entry in userProfiles stays hidden.
    for (const ProfileUser& user : profiles->userProfiles) {
        if (user.pos == ProfilePosition::Behind) {
            Show(BehindRankObj, true);
            Show(BehindWiatRankObj, false);
            ShowOf(BehindRankUserName, true);
            Write(BehindRankUserName, user.UserName);
        } else if (user.pos == ProfilePosition::Ahead) {
            Show(AheadOfRankObj, true);
            Show(AheadOfWiatRankObj, false);
            ShowOf(AheadOfRankUserName, true);
            Write(AheadOfRankUserName, user.UserName);
        }
    }
}

void RankBlock::OnRecvLoadScoresEvent() {
    // The answer may come after the player has left the game-over screen, where the block must
    // stay as it is.
    if (!IsGameOver()) return;
    Show(AheadOfRankObj, true);
    Show(BehindRankObj, true);
}

void RankBlock::OnRecvUserProfilesEvent() {
    if (IsGameOver()) UpdateRank();
}

void RankBlock::ShowAvatar(const Ref<GameObject>& rankObj, const Ref<GameObject>& frame, const Ref<RawImage>& avatar,
                           bool ahead) {
    RawImage* image = avatar.Get();
    if (!image || !Shown(rankObj) || !Shown(frame)) return;
    const UserProfileManager* profiles = UserProfileManager::Instance();
    Texture2DRef own = profiles ? profiles->GetAvatarImage(ahead ? ProfilePosition::Ahead : ProfilePosition::Behind)
                                : nullptr;
    if (own) {
        // This runs every frame, so the texture is set only when it differs from the one on
        // display.
        if (image->texture() != own) image->SetTexture(std::move(own));
    } else if (!image->texture()) {
        image->SetTexture(AvatarImage);
    }
}

// Asks for the avatars again each frame, so a picture that arrives after the names replaces the
// default one without an event of its own. An inactive rank line stops the work.
void RankBlock::Update() {
    const UserProfileManager* profiles = UserProfileManager::Instance();
    const Text* rankText = MyRank.Get();
    if (!IsGameOver() || !profiles || !profiles->WithAvatarIcon || !rankText || !rankText->gameObject().activeSelf())
        return;
    ShowAvatar(AheadOfRankObj, AheadFrame, AheadAvatar, true);
    ShowAvatar(BehindRankObj, BehindFrame, BehindAvatar, false);
}

}  // namespace zorvik
