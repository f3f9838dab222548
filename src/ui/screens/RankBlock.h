#pragma once
// RankBlock: the game-over screen's leaderboard place ("My ranking is ... th"),
// the medal for places 1 to 3, and the players just ahead and just behind with
// their names and avatars. It asks the game services for the player's score on
// "ranking" and the profile manager for the neighbours, and fills itself as
// their answers arrive; a failed answer hides the rank.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture2D.h"
#include "platform/services/GameServices.h"

namespace zorvik {

class GameManager;
class GameObject;
class Image;
class RawImage;
class Text;

class RankBlock : public Behaviour {
    ZV_COMPONENT(RankBlock)
public:
    static constexpr const char* kLeaderboard = "ranking";

    // ---- Set in the scene (any may be missing) ----
    Ref<GameManager> gameManager;
    Ref<GameObject> bestPlayer;
    std::vector<Ref<Image>> placeImgs;  // the medal of places 1, 2 and 3
    Ref<Text> MyRank;
    Ref<GameObject> AheadOfRankObj, AheadOfWiatRankObj, AheadFrame;
    Ref<Text> AheadOfRankUserName;
    Ref<RawImage> AheadAvatar;
    Ref<GameObject> BehindRankObj, BehindWiatRankObj, BehindFrame;
    Ref<Text> BehindRankUserName;
    Ref<RawImage> BehindAvatar;
    Texture2DRef AvatarImage;  // shown until a neighbour's own avatar is there

    // Whether the next answer shows the rank line and asks for the neighbours
    // (the game-over screen sets it; the start screen clears it).
    bool IsShowRankProfile = false;

    void Hide();
    // Asks the game services for the player's score; the answer goes to OnMyScoreLoaded.
    void UpdateBestPlayer();
    void OnMyScoreLoaded(const std::string& ldbName, const std::optional<LeaderboardScore>& score);
    void UpdateRank();
    void OnRecvLoadScoresEvent();
    void OnRecvUserProfilesEvent();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool IsGameOver() const;
    void ShowAvatar(const Ref<GameObject>& rankObj, const Ref<GameObject>& frame, const Ref<RawImage>& avatar,
                    bool ahead);
    int request_ = 0;  // answers to an older UpdateBestPlayer are dropped
};

}  // namespace zorvik
