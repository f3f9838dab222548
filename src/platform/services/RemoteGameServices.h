#pragma once
// The client of zorvik-services. Requests run one at a time on a background
// thread and complete on the main thread; each is bounded (3 s to connect,
// 5 s in all, a bounded answer), so a server that is down, slow, floods or answers garbage ends in
// kUnreachable like being offline. The client signs in with the player's name
// and secret when it first needs a token and again when the token is refused.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/runtime/BackgroundWorker.h"
#include "platform/services/GameServices.h"
#include "platform/services/ServicesAnswer.h"

namespace httplib {
class Client;
}

namespace zorvik {

class RemoteGameServices;

// Saved games kept by the server, one set per account, with a version per game:
// a commit over a version someone else wrote is a conflict, settled by the
// resolver given at open, or else by letting the newest commit (this one) win.
class RemoteSavedGames final : public SavedGameStore {
public:
    explicit RemoteSavedGames(RemoteGameServices& services) : services_(services) {}
    void OpenWithAutomaticConflictResolution(std::string_view name, OpenCallback done) override;
    void OpenWithManualConflictResolution(std::string_view name, bool prefetchDataOnConflict,
                                          ConflictResolver resolver, OpenCallback done) override;
    void ReadBinaryData(const SavedGameHandle& game, ReadCallback done) override;
    void CommitUpdate(const SavedGameHandle& game, SavedGameBytes data, CommitCallback done) override;
    void Delete(const SavedGameHandle& game) override;
    void WaitForIdle() override;

private:
    void Open(std::string name, ConflictResolver resolver, OpenCallback done);
    void Write(SavedGameHandle game, SavedGameBytes data, long long baseVersion, bool settled, CommitCallback done);

    RemoteGameServices& services_;
    std::map<std::string, ConflictResolver> resolvers_;  // main thread only; by saved-game name
};

// The most an answer may hold. A longer one counts as no answer, refused from its
// declared length before its body is read and cut off once more than this has
// arrived, so a flood never fills the memory. Scores, profiles (50 avatars are
// about 280 KiB) and achievements fit in 1 MiB.
inline constexpr std::size_t kMaxAnswerBytes = 1024u * 1024u;
// A saved game's answer: the largest saved game the game would refuse with a
// reason (one byte above SavedGameClient::kMaxBytes), in Base64, with room for its
// record.
inline constexpr std::size_t kMaxSavedGameAnswerBytes = (SavedGameClient::kMaxBytes / 3 + 1) * 4 + 64u * 1024u;

struct ServicesTimeouts {
    int connectMs = 3000;
    int totalMs = 5000;  // a whole request, connection included
};

class RemoteGameServices final : public GameServices {
public:
    using Timeouts = ServicesTimeouts;
    // `url` is http://HOST:PORT (see ServicesSettings::IsValidUrl).
    RemoteGameServices(std::string url, std::string player, std::string secret, Timeouts timeouts = Timeouts());
    ~RemoteGameServices() override;

    void SignIn(SignInCallback done) override;
    void SubmitScore(const std::string& board, long long score, SubmitCallback done) override;
    void LoadPlayerScore(const std::string& board, ScoreCallback done) override;
    void LoadScoresAround(const std::string& board, long long rank, int before, int after,
                          ScoresCallback done) override;
    void LoadProfiles(const std::vector<std::string>& ids, ProfilesCallback done) override;
    void ReportAchievements(std::vector<ServicesAchievement> states, AchievementsCallback done) override;
    SavedGameStore& SavedGames() override { return savedGames_; }
    std::string Describe() const override { return url_; }
    void WaitForIdle() override { worker_.Drain(); }

    // What a request gave: status 0 when nothing usable came back.
    using Answer = ServicesAnswer;

private:
    friend class RemoteSavedGames;
    void Enqueue(std::function<void()> job) { worker_.Enqueue(std::move(job)); }
    // Worker thread only.
    Answer Call(const std::string& method, const std::string& path, const std::string* body, bool signedIn,
                std::size_t maxAnswer = kMaxAnswerBytes);
    Answer Send(const std::string& method, const std::string& path, const std::string* body,
                std::size_t maxAnswer = kMaxAnswerBytes);
    bool SignInNow(SignedInPlayer* player);
    void WatchDeadlines();

    std::string url_, player_, secret_;
    Timeouts timeouts_;
    std::unique_ptr<httplib::Client> client_;  // worker thread only
    std::string token_;                        // worker thread only
    RemoteSavedGames savedGames_{*this};

    // A request still running at its deadline is cut off by this watchdog, and so
    // is one whose connection has brought in more than its answer may hold: the
    // HTTP library reads an answer's header lines without a bound of its own.
    std::mutex deadlineMutex_;
    std::condition_variable deadlineWake_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    int socket_ = -1;               // the connection's socket, as the library opened it
    std::uint64_t bytesAtStart_ = 0;  // what the connection had brought in when the request began
    std::uint64_t allowedBytes_ = 0;  // what it may bring in for this request, headers included
    bool stopping_ = false;
    std::thread watchdog_;

    BackgroundWorker worker_;  // last: it finishes its jobs before the rest goes away
};

}  // namespace zorvik
