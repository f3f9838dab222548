#pragma once
// The on-disk game services: one local profile ("profile.txt": "<id> <name>"),
// leaderboards in "leaderboards.json" that hold this machine's players only,
// the achievements list in "achievements.json", and saved games in the cloud folder.
// Nothing is invented: a board without a score of yours is empty. Files are read and
// written on a background thread; a damaged boards file is set aside as
// "leaderboards.json.corrupt-<time>" (logged) before a score is read from it or
// written over it.

#include "platform/runtime/BackgroundWorker.h"
#include "platform/services/GameServices.h"

namespace zorvik {

class LocalGameServices final : public GameServices {
public:
    void SignIn(SignInCallback done) override;
    void SubmitScore(const std::string& board, long long score, SubmitCallback done) override;
    void LoadPlayerScore(const std::string& board, ScoreCallback done) override;
    void LoadScoresAround(const std::string& board, long long rank, int before, int after,
                          ScoresCallback done) override;
    void LoadProfiles(const std::vector<std::string>& ids, ProfilesCallback done) override;
    void ReportAchievements(std::vector<ServicesAchievement> states, AchievementsCallback done) override;
    SavedGameStore& SavedGames() override { return SavedGameClient::Instance(); }
    std::string Describe() const override { return "this device"; }
    void WaitForIdle() override;

private:
    BackgroundWorker worker_;
};

}  // namespace zorvik
