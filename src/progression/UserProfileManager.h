#pragma once
// UserProfileManager: the players just ahead of and behind the player on the
// leaderboard, with their names and avatars, for the game-over screen. It asks
// the game services for the scores around a rank, then for the profiles behind
// them, keeps one ProfileUser per score and raises two events as they arrive.
// It also reports each finished run's score to the leaderboard. One live
// instance, kept across scene loads.

#include <cstdint>
#include <string>
#include <vector>

#include "flow/GameState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/services/GameServices.h"

namespace zorvik {

enum class ProfilePosition : std::int32_t { None = 0, Ahead = 1, Mine = 2, Behind = 3 };

struct ProfileUser {
    std::string ID;
    std::string UserName;
    Texture2DRef Avater;  // may be absent while the service is still drawing it
    ProfilePosition pos = ProfilePosition::None;
};

struct ProfileRank {
    ProfilePosition pos = ProfilePosition::None;
    std::string userID;
    int rank = 0;
};

class UserProfileManager : public Behaviour {
    ZV_COMPONENT(UserProfileManager)
public:
    static UserProfileManager* Instance() { return instance_.Get(); }

    bool enableUserProfile = true;  // show the neighbours at all
    bool WithAvatarIcon = true;     // show their avatars

    // Scores have arrived and are not empty.
    static inline Event<> OnRecvLoadScores;
    // The profile list is complete (also raised when no scores came back).
    static inline Event<> OnRecvUserProfiles;

    std::vector<ProfileRank> pending_rank;  // kept empty; cleared with the profiles
    std::vector<ProfileUser> userProfiles;  // the profiles of the last request
    int MyRank = -1;                        // the rank of the last request; -1 before any

    // Fetches the scores and profiles around `rank`.
    void RequestRankingScore(int rank);
    // The avatar of the first profile at `pos`, or null.
    Texture2DRef GetAvatarImage(ProfilePosition pos) const;
    void ResetRequestList();
    // The same fetch for the friends-only scope, without raising OnRecvUserProfiles.
    // Our services keep no friend lists, so the scope holds the player alone.
    void DoLoadLeaderboard();
    static const ProfileUser* FindUser(const std::vector<ProfileUser>& users, const std::string& userid);
    // The manager waits for no avatar itself (they come with the profiles), so there is nothing to stop.
    void ClearCoroutineAvatarImage() {}

    // Where a score of rank `rank` stands next to `myRank`.
    static ProfilePosition PositionOf(long long rank, long long myRank);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(GameState newState, GameState oldState);
    void LoadProfilesOf(std::vector<LeaderboardScore> scores, bool raise);
    void OnProfiles(const std::vector<LeaderboardScore>& scores, const std::vector<PlayerProfile>& profiles,
                    bool raise);
    std::string BoardName() const;

    static inline SingleInstance<UserProfileManager> instance_;
};

}  // namespace zorvik
