/*
 * Turns a rank into a short list of neighbouring players through two chained service requests:
 * scores first, then the profiles for the ids in those scores. The replies meet in userProfiles
 * and MyRank, which a new ranking request resets before it starts. Each callback holds a Ref and
 * gives up if the manager is gone by the time the reply comes. Separately, the end of a run sends
 * its score to the leaderboard.
 */
#include "progression/UserProfileManager.h"

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kit/ScoreManager.h"
#include "platform/kit/ScoreReporter.h"

namespace zorvik {

void UserProfileManager::Awake() { instance_.Claim(*this); }

void UserProfileManager::OnEnable() { GameManager::GameStateChanged.Add(this, &UserProfileManager::OnGameStateChanged); }

// GameStateChanged is static and outlives this object, so the handler must come off here or the
// event would keep an entry for a manager that is disabled or gone.
void UserProfileManager::OnDisable() {
    GameManager::GameStateChanged.Remove(this, &UserProfileManager::OnGameStateChanged);
}

// The leaderboard hears of every run as it ends, before the game-over screen asks for the rank.
void UserProfileManager::OnGameStateChanged(GameState newState, GameState) {
    // Only the claimed instance reports, so a second copy that is still subscribed does not send
    // the same run twice.
    if (!instance_.Is(*this) || newState != GameState::GameOver) return;
    ScoreReporter* reporter = ScoreReporter::Instance();
    const ScoreManager* score = ScoreManager::Instance();
    if (reporter && score) reporter->ReportScore(score->Score());
}

std::string UserProfileManager::BoardName() const {
    const ScoreReporter* reporter = ScoreReporter::Instance();
    return reporter ? reporter->leaderboardName : std::string("ranking");
}

// A smaller rank is a better place: with myRank 5, rank 4 is Ahead, 5 is Mine, 6 is Behind, and 3
// or 7 is None.
ProfilePosition UserProfileManager::PositionOf(long long rank, long long myRank) {
    if (myRank == rank + 1) return ProfilePosition::Ahead;
    if (rank == myRank) return ProfilePosition::Mine;
    if (rank == myRank + 1) return ProfilePosition::Behind;
    return ProfilePosition::None;
}

void UserProfileManager::ResetRequestList() {
    pending_rank.clear();
    userProfiles.clear();
}

void UserProfileManager::RequestRankingScore(int rank) {
    // Set before the request goes out, because OnProfiles compares each score's rank with MyRank
    // when the profiles arrive.
    MyRank = rank;
    ResetRequestList();
    Ref<UserProfileManager> self(this);
    GameServices::Current().LoadScoresAround(
        BoardName(), rank, 1, 1, [self](const std::string&, std::vector<LeaderboardScore> scores) {
            UserProfileManager* manager = self.Get();
            if (!manager) return;
            // The error text is not examined: an empty list ends the request here, and the
            // completion event still fires so that listeners are not left waiting.
            if (scores.empty()) {
                OnRecvUserProfiles.Invoke();
                return;
            }
            OnRecvLoadScores.Invoke();
            manager->LoadProfilesOf(std::move(scores), true);
        });
}

void UserProfileManager::LoadProfilesOf(std::vector<LeaderboardScore> scores, bool raise) {
    std::vector<std::string> ids;
    for (const LeaderboardScore& s : scores) ids.push_back(s.playerId);
    Ref<UserProfileManager> self(this);
    // The scores move into the callback because OnProfiles needs their ranks after this method has
    // returned; the ids were copied out beforehand.
    GameServices::Current().LoadProfiles(
        ids, [self, scores = std::move(scores), raise](const std::string&, std::vector<PlayerProfile> profiles) {
            if (UserProfileManager* manager = self.Get()) manager->OnProfiles(scores, profiles, raise);
        });
}

// Results of an older request that arrive late are appended like the current one's.
void UserProfileManager::OnProfiles(const std::vector<LeaderboardScore>& scores,
                                    const std::vector<PlayerProfile>& profiles, bool raise) {
    // Walking the scores rather than the profiles keeps the order of the score list, whatever
    // order the profiles come in.
    for (const LeaderboardScore& s : scores) {
        const PlayerProfile* profile = nullptr;
        for (const PlayerProfile& p : profiles)
            if (p.id == s.playerId) {
                profile = &p;
                break;
            }
        if (!profile) continue;  // a score whose player has no profile is skipped
        userProfiles.push_back({profile->id, profile->name, profile->avatar, PositionOf(s.rank, MyRank)});
    }
    if (raise) OnRecvUserProfiles.Invoke();
}

void UserProfileManager::DoLoadLeaderboard() {
    Ref<UserProfileManager> self(this);
    GameServices::Current().LoadPlayerScore(
        BoardName(), [self](const std::string& error, std::optional<LeaderboardScore> mine) {
            UserProfileManager* manager = self.Get();
            if (!manager || !error.empty() || !mine) return;  // a failed load does nothing
            // With raise false the player's own entry is appended silently.
            manager->LoadProfilesOf({*mine}, false);
        });
}

// The result points into the caller's vector, so it holds only until that vector is changed or
// destroyed.
const ProfileUser* UserProfileManager::FindUser(const std::vector<ProfileUser>& users, const std::string& userid) {
    for (const ProfileUser& u : users)
        if (u.ID == userid) return &u;
    return nullptr;
}

// Null can mean that nobody holds that position or that the profile there has no avatar yet.
Texture2DRef UserProfileManager::GetAvatarImage(ProfilePosition pos) const {
    for (const ProfileUser& u : userProfiles)
        if (u.pos == pos) return u.Avater;
    return nullptr;
}

}  // namespace zorvik
