#pragma once
// The game services: sign-in, leaderboards with the players around a rank and
// their avatars, and the cloud saved games. Two backends sit behind this one
// interface: the on-disk one (the default: offline, this machine's players
// only) and the client of our own services server (--services URL), which
// several players share.
//
// Every call returns at once; its completion runs on the main thread at the
// start of a later frame, never inside the call. A backend that cannot reach
// its store (no network, a server down, slow or answering garbage) completes
// with kUnreachable, the same as being offline, and the game plays on.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"
#include "platform/services/SavedGames.h"

namespace zorvik {

// One player's best score on a leaderboard; rank 1 is the best.
struct LeaderboardScore {
    long long rank = 0;
    std::string playerId;
    std::string playerName;
    long long score = 0;
};

struct PlayerProfile {
    std::string id;
    std::string name;
    Texture2DRef avatar;  // 32x32, drawn from the name
};

// One achievement as the services keep it for the player.
struct ServicesAchievement {
    std::string key;
    double progress = 0;
    bool achieved = false;
};

struct SignedInPlayer {
    std::string id;
    std::string name;
};

class GameServices {
public:
    static constexpr const char* kUnreachable = "Network is not reachable";

    // `error` is empty on success.
    using SignInCallback = std::function<void(const std::string& error, const SignedInPlayer& player)>;
    using SubmitCallback = std::function<void(const std::string& error, std::optional<LeaderboardScore> best)>;
    // `score` is nullopt when the player has no score on the board.
    using ScoreCallback = std::function<void(const std::string& error, std::optional<LeaderboardScore> score)>;
    using ScoresCallback = std::function<void(const std::string& error, std::vector<LeaderboardScore> scores)>;
    using ProfilesCallback = std::function<void(const std::string& error, std::vector<PlayerProfile> profiles)>;
    using AchievementsCallback = std::function<void(const std::string& error, std::vector<ServicesAchievement> list)>;

    virtual ~GameServices() = default;

    // The backend in use; the on-disk one until another is installed.
    static GameServices& Current();
    // Installs a backend (null: back to the on-disk one). The previous backend
    // finishes its queued work first.
    static void Use(std::unique_ptr<GameServices> backend);

    virtual void SignIn(SignInCallback done) = 0;
    virtual void SubmitScore(const std::string& board, long long score, SubmitCallback done) = 0;
    virtual void LoadPlayerScore(const std::string& board, ScoreCallback done) = 0;
    // The scores at ranks [rank - before, rank + after] that exist, best first.
    virtual void LoadScoresAround(const std::string& board, long long rank, int before, int after,
                                  ScoresCallback done) = 0;
    // The profiles of the given player ids that exist, in no particular order.
    virtual void LoadProfiles(const std::vector<std::string>& ids, ProfilesCallback done) = 0;
    virtual SavedGameStore& SavedGames() = 0;
    // Reports the game's achievement states and answers with the player's list
    // as the services keep it, in key order. The services never take anything
    // back: progress keeps the larger value, and what was achieved on any
    // machine stays achieved.
    virtual void ReportAchievements(std::vector<ServicesAchievement> states, AchievementsCallback done) = 0;

    // Where the services live, for the settings panel: "this device" or the server's address.
    virtual std::string Describe() const = 0;
    // Blocks until queued work is done; completions then wait for the next frame.
    virtual void WaitForIdle() = 0;
};

// Pixels of a drawn avatar as a texture (main thread: textures go to the GPU).
Texture2DRef AvatarTexture(const std::string& name);

}  // namespace zorvik
