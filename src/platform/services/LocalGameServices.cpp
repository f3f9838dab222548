/*
 * Answers the game's requests for sign-in, scores, achievements and profiles from files in the
 * data folder. Apart from SignIn, which reads the profile in the call itself, a request becomes a
 * job on worker_ that does the file work and posts the callback to MainThreadQueue. The writing
 * jobs read a file, change it in memory and write it back whole without a lock, so they depend on
 * running one after another. Ranks are not stored: they are worked out from the sorted scores each
 * time a board is read.
 */
#include "platform/services/LocalGameServices.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/json/JsonText.h"
#include "platform/json/NumberCast.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/services/Avatar.h"
#include "platform/services/LocalProfile.h"

namespace zorvik {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

std::string DataFile(const char* name) { return (fs::path(Application::persistentDataPath()) / name).string(); }

// Far above what this machine's players can score into it.
constexpr std::size_t kMaxBoardsBytes = 4u * 1024u * 1024u;

// Every board, as stored. A file that is not a boards object is set aside (logged)
// before anyone reads past it or writes over it, so no board is lost unseen.
json ReadBoards() {
    const std::string path = DataFile("leaderboards.json");
    BoundedRead read = ReadFileUpTo(path, kMaxBoardsBytes);
    // No file is the normal first run and is not logged. Any other status but Ok, such as a file
    // over the limit, goes on to be set aside.
    if (read.status == BoundedRead::Status::Missing) return json::object();
    std::string why = read.error;
    if (read.status == BoundedRead::Status::Ok) {
        JsonError error;
        std::optional<json> all = ParseJson(read.bytes, &error);
        if (all && all->is_object()) return std::move(*all);
        // Text that parses to something else, such as "[]", gets the first reason; text that does
        // not parse gets the parser's message.
        why = all ? "not a JSON object" : error.message;
    }
    std::string error;
    const std::string aside = SetFileAside(path, error);
    const std::string message =
        aside.empty() ? fmt::format("The leaderboards {} are damaged ({}) and could not be moved aside: {}", path, why, error)
                      : fmt::format("The leaderboards {} are damaged ({}); kept as {}; starting empty", path, why, aside);
    // Boards are read inside worker jobs, so the log line is handed to the main thread.
    MainThreadQueue::Post([message] { Debug::LogError(message); });
    return json::object();
}

// One board's scores, best first (ties: who got there first).
std::vector<LeaderboardScore> ReadBoard(const std::string& board) {
    std::vector<LeaderboardScore> out;
    const json all = ReadBoards();
    // The contains check must come first: operator[] on a const json must not be given a missing
    // key.
    if (!all.contains(board) || !all[board].is_array()) return out;
    for (const json& e : all[board]) {
        // A missing id yields the null default, so one type test covers both absent and wrong. A
        // bad entry is skipped and the rest of the board still loads.
        if (!e.is_object() || !e.value("id", json()).is_string()) continue;
        const std::optional<long long> score = JsonInteger<long long>(e.value("score", json()));
        if (!score) continue;
        out.push_back({0, e["id"].get<std::string>(), TextOr(e, "name", {}), *score});
    }
    // The stable sort keeps file order among equal scores. Stored scores 50, 70, 70 become 70, 70,
    // 50 with ranks 1, 2, 3, so a tie still gets separate ranks.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    for (std::size_t i = 0; i < out.size(); ++i) out[i].rank = static_cast<long long>(i) + 1;
    return out;
}

// Reads the whole file again and replaces one key, so the other boards are written back as they
// were. The order of the list matters, since ReadBoard settles ties by it.
bool WriteBoard(const std::string& board, const std::vector<LeaderboardScore>& scores) {
    const std::string path = DataFile("leaderboards.json");
    json all = ReadBoards();
    json list = json::array();
    for (const auto& s : scores) list.push_back({{"id", s.playerId}, {"name", s.playerName}, {"score", s.score}});
    all[board] = std::move(list);
    std::string error;
    return WriteFileAtomically(path, all.dump(1), error);
}

std::optional<LeaderboardScore> Find(const std::vector<LeaderboardScore>& scores, const std::string& id) {
    for (const auto& s : scores)
        if (s.playerId == id) return s;
    return std::nullopt;
}

// The stored list merged with `reported`: the larger progress, achieved once achieved.
std::vector<ServicesAchievement> MergeAchievements(std::vector<ServicesAchievement> list,
                                                   const std::vector<ServicesAchievement>& reported) {
    for (const ServicesAchievement& r : reported) {
        auto held = std::find_if(list.begin(), list.end(), [&](const auto& a) { return a.key == r.key; });
        if (held == list.end()) {
            list.push_back(r);
        } else {
            held->progress = std::max(held->progress, r.progress);
            held->achieved = held->achieved || r.achieved;
        }
    }
    // Sorting makes the result independent of the order of the reports; ReportAchievements
    // compares the lists position by position.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return list;
}

// A damaged list reads as empty and is rewritten whole from the game's states,
// which hold everything it held.
std::vector<ServicesAchievement> ReadAchievements(const std::string& path) {
    std::vector<ServicesAchievement> out;
    BoundedRead read = ReadFileUpTo(path, kMaxBoardsBytes);
    const std::optional<json> all = read.status == BoundedRead::Status::Ok ? ParseJson(read.bytes) : std::nullopt;
    if (!all || !all->is_array()) return out;
    for (const json& e : *all) {
        // The three fields are checked before the typed reads below, which would throw on a wrong
        // type. An entry that fails is skipped alone.
        if (!e.is_object() || !e.value("key", json()).is_string() || !e.value("progress", json()).is_number() ||
            !e.value("achieved", json()).is_boolean())
            continue;
        out.push_back({e["key"].get<std::string>(), e["progress"].get<double>(), e["achieved"].get<bool>()});
    }
    return out;
}

}  // namespace

Texture2DRef AvatarTexture(const std::string& name) {
    const AvatarPixels pixels = DrawAvatar(name);
    auto texture = std::make_shared<Texture2D>(AvatarPixels::kSize, AvatarPixels::kSize);
    texture->pixels() = pixels.rgba;
    texture->Apply();
    return texture;
}

// Waits for the score, achievement and profile jobs first, then for the saved games, which have
// their own client.
void LocalGameServices::WaitForIdle() {
    worker_.Drain();
    SavedGameClient::Instance().WaitForIdle();
}

// Read at once (a line of text, once a launch) and answered on the next frame,
// so a headless run's sign-in lands on the same frame every time.
void LocalGameServices::SignIn(SignInCallback done) {
    worker_.Drain();  // a profile being made by a queued job is seen whole
    SignedInPlayer player = LoadOrMakeLocalProfile(DataFile("profile.txt"));
    MainThreadQueue::Post([done, player] { if (done) done({}, player); });
}

// Keeps the player's best score. With 500 held, submitting 300 under the same name writes nothing
// and answers with 500.
void LocalGameServices::SubmitScore(const std::string& board, long long score, SubmitCallback done) {
    worker_.Enqueue([done, board, score, profile = DataFile("profile.txt")] {
        const SignedInPlayer me = LoadOrMakeLocalProfile(profile);
        auto scores = ReadBoard(board);
        auto mine = std::find_if(scores.begin(), scores.end(), [&](const auto& s) { return s.playerId == me.id; });
        bool ok = true;
        // A changed profile name also forces a write, so the board shows the new name; the larger
        // score is kept.
        if (mine == scores.end() || mine->score < score || mine->playerName != me.name) {
            // A new entry goes to the end and a raised one keeps its place, so in both cases
            // players who already had that score stay ahead.
            if (mine == scores.end())
                scores.push_back({0, me.id, me.name, score});
            else
                *mine = {0, me.id, me.name, std::max(mine->score, score)};
            ok = WriteBoard(board, scores);
            // The changed entry has rank 0 until the board is read again and sorted. After a
            // failed write this brings back what the disk holds, so the answer is the stored
            // score, not the submitted one.
            scores = ReadBoard(board);
        }
        auto best = Find(scores, me.id);
        MainThreadQueue::Post([done, ok, best] {
            if (done) done(ok ? std::string() : std::string("Cannot write the leaderboard"), best);
        });
    });
}

void LocalGameServices::LoadPlayerScore(const std::string& board, ScoreCallback done) {
    worker_.Enqueue([done, board, profile = DataFile("profile.txt")] {
        // A player without a score on the board gets nullopt with an empty error text, so that is
        // not a failure.
        auto mine = Find(ReadBoard(board), LoadOrMakeLocalProfile(profile).id);
        MainThreadQueue::Post([done, mine] { if (done) done({}, mine); });
    });
}

void LocalGameServices::LoadScoresAround(const std::string& board, long long rank, int before, int after,
                                         ScoresCallback done) {
    worker_.Enqueue([done, board, rank, before, after] {
        std::vector<LeaderboardScore> window;
        // Rank 10 with 2 before and 3 after selects ranks 8 to 13. Near either end of the board
        // the window is simply shorter: rank 1 with 5 before starts at 1.
        for (const auto& s : ReadBoard(board))
            if (s.rank >= rank - before && s.rank <= rank + after) window.push_back(s);
        MainThreadQueue::Post([done, window = std::move(window)]() mutable {
            if (done) done({}, std::move(window));
        });
    });
}

void LocalGameServices::ReportAchievements(std::vector<ServicesAchievement> states, AchievementsCallback done) {
    worker_.Enqueue([done, states = std::move(states), path = DataFile("achievements.json")] {
        const auto stored = ReadAchievements(path);
        auto list = MergeAchievements(stored, states);
        std::string error;
        // The sizes are compared first because std::equal reads as many stored entries as the
        // merged list has. An unchanged list is not written, but one stored out of key order is.
        if (list.size() != stored.size() || !std::equal(list.begin(), list.end(), stored.begin(), [](auto& a, auto& b) {
                return a.key == b.key && a.progress == b.progress && a.achieved == b.achieved;
            })) {
            json out = json::array();
            for (const auto& a : list) out.push_back({{"key", a.key}, {"progress", a.progress}, {"achieved", a.achieved}});
            if (!WriteFileAtomically(path, out.dump(1), error)) error = "Cannot write the achievements list";
        }
        // The merged list is delivered even when the write failed, together with the error text.
        MainThreadQueue::Post([done, error, list = std::move(list)]() mutable {
            if (done) done(error, std::move(list));
        });
    });
}

void LocalGameServices::LoadProfiles(const std::vector<std::string>& ids, ProfilesCallback done) {
    worker_.Enqueue([done, ids, profile = DataFile("profile.txt")] {
        // A local player's profile is whatever name the boards last recorded for it.
        const SignedInPlayer me = LoadOrMakeLocalProfile(profile);
        std::vector<std::pair<std::string, std::string>> found;
        const json all = ReadBoards();
        // The answer follows the order of the first mention of each id. Repeated ids are answered
        // once and unknown ones are left out, so it can be shorter than the request.
        for (const std::string& id : ids) {
            if (std::any_of(found.begin(), found.end(), [&](const auto& f) { return f.first == id; })) continue;
            std::optional<std::string> name;
            // Set before the boards are searched, so the player's current name wins over an older
            // one recorded there.
            if (id == me.id) name = me.name;
            if (all.is_object())
                for (const auto& [board, list] : all.items())
                    if (!name && list.is_array())
                        for (const json& e : list)
                            if (TextOr(e, "id", {}) == id) name = TextOr(e, "name", {});
            if (name) found.emplace_back(id, *name);
        }
        // Only ids and names leave the worker; the avatar textures are made inside this closure on
        // the main thread.
        MainThreadQueue::Post([done, found] {
            std::vector<PlayerProfile> profiles;
            for (const auto& [id, name] : found) profiles.push_back({id, name, AvatarTexture(name)});
            if (done) done({}, std::move(profiles));
        });
    });
}

}  // namespace zorvik
