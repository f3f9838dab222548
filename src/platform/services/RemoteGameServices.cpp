/*
 * Talks to the game services over HTTP for sign-in, scores, profiles, achievements and saved
 * games. A service call queues a job on the worker, where Call adds token handling to Send's
 * single bounded request; the answer is parsed there and the callback is posted to the main
 * thread. Send and the watchdog thread share the deadline and byte counts under deadlineMutex_,
 * and the watchdog stops a request that runs late or floods. A saved game's handle carries the
 * server's version in revision_ from open to commit, so that Write can notice a version saved in
 * between and have the conflict settled.
 */
#include "platform/services/RemoteGameServices.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <cctype>
#include <filesystem>
#include <regex>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/net/SocketBytes.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/services/Avatar.h"
#include "platform/services/DamagedCloudRecords.h"
#include "platform/services/Reachability.h"
#include "platform/services/SavedGames.h"

namespace zorvik {
using json = nlohmann::json;

namespace {

// EVP_EncodeBlock writes 4 characters for every started group of 3 bytes and then a terminating
// zero, so the buffer is one byte longer than the text. For 4 bytes that is 4 * 2 + 1 = 9, of
// which n = 8 are kept.
std::string Base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// One path segment, percent-encoded but for the unreserved characters.
std::string PathPart(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned so that a byte above 127 stays in the range isalnum accepts and c >> 4
    // stays a valid index into kHex. A space (0x20) becomes %20 and a slash %2F, so a name cannot
    // add a path segment of its own.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The server's copy of a record that fails the game's check is kept beside the
// cloud folder's own files before anything can be written over it; the answer
// says where, for the log, and the player is told once it is kept.
std::string KeepDamagedCopy(const std::string& folder, const std::string& name, const std::string& bytes) {
    // ec is not looked at; the write below decides whether a copy was kept.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / (name + ".remote.corrupt-" + UtcFileStamp())).string();
    std::string error;
    if (!WriteFileAtomically(path, bytes, error)) return "; no copy could be kept: " + error;
    MainThreadQueue::Post([path] { DamagedCloudRecords::Report(path); });
    return "; kept as " + path;
}

// A record read from the server, with a damaged one kept first (its error then says where).
SavedGameRecordRead KeepingDamaged(SavedGameRecordRead read, const std::string& folder, const std::string& name) {
    // Appended to read.error, so whoever logs or shows the error also names the copy.
    if (read.damaged) read.error += KeepDamagedCopy(folder, name, *read.damaged);
    return read;
}

// How often the watchdog looks at what a request's connection has brought in.
constexpr auto kFloodCheck = std::chrono::milliseconds(5);
// Room for an answer's status line and header lines beyond its body.
constexpr std::uint64_t kMaxHeaderBytes = 64 * 1024;

// Carries a result from the worker to the main thread. The arguments are captured by value, since
// the job that made them may be gone when the callback runs, and the lambda is mutable so that
// they can be moved on into done. An empty done is allowed.
template <typename Done, typename... Args>
void Complete(const Done& done, Args... args) {
    MainThreadQueue::Post([done, args...]() mutable {
        if (done) done(std::move(args)...);
    });
}

}  // namespace

RemoteGameServices::RemoteGameServices(std::string url, std::string player, std::string secret, Timeouts timeouts)
    : url_(std::move(url)), player_(std::move(player)), secret_(std::move(secret)), timeouts_(timeouts) {
    // A url_ that does not match the form below leaves these defaults, the local host and port 80,
    // in place. One that matches without a port keeps 80 as well.
    std::string host = "127.0.0.1";
    int port = 80;
    std::smatch m;
    static const std::regex form(R"(http://([A-Za-z0-9.\-]+)(?::([0-9]{1,5}))?/?)");
    if (std::regex_match(url_, m, form)) {
        host = m[1];
        // The pattern lets at most five digits through, so stoi cannot overflow.
        if (m[2].matched) port = std::stoi(m[2]);
    }
    client_ = std::make_unique<httplib::Client>(host, port);
    client_->set_connection_timeout(std::chrono::milliseconds(timeouts_.connectMs));
    // This limit and the next apply to a single wait on the socket. A server that trickles bytes
    // could stretch a request past totalMs with them alone, which is why the watchdog bounds the
    // whole.
    client_->set_read_timeout(std::chrono::milliseconds(timeouts_.totalMs));
    client_->set_write_timeout(std::chrono::milliseconds(timeouts_.totalMs));
    client_->set_keep_alive(true);
    client_->set_tcp_nodelay(true);
    // Called inside client_->send when the library opens a connection, so Send must have released
    // deadlineMutex_ by then. A new socket has brought in nothing yet, so the count Send took from
    // the previous one is replaced by 0.
    client_->set_socket_options([this](socket_t socket) {
        std::lock_guard lock(deadlineMutex_);
        socket_ = socket;
        bytesAtStart_ = 0;
    });
    // Started once client_ exists, since the watchdog calls stop on it.
    watchdog_ = std::thread([this] { WatchDeadlines(); });
}

// Drains the worker while the watchdog still runs, so that requests left in the queue keep their
// deadline. The watchdog is stopped after that, and joined because destroying a joinable
// std::thread ends the program.
RemoteGameServices::~RemoteGameServices() {
    worker_.Drain();
    {
        std::lock_guard lock(deadlineMutex_);
        // Set under the lock, so the watchdog cannot miss it between testing stopping_ and
        // starting to wait.
        stopping_ = true;
    }
    deadlineWake_.notify_all();
    watchdog_.join();
}

// Sleeps without a limit while no request runs, and otherwise wakes about every 5 ms to compare
// the time with the deadline and the socket's count with the allowance. At the default limit a
// request may bring in 1 MiB + 64 KiB = 1,114,112 bytes past bytesAtStart_; one more counts as
// flooding. Waiting releases deadlineMutex_, which is how Send gets to change the deadline.
void RemoteGameServices::WatchDeadlines() {
    std::unique_lock lock(deadlineMutex_);
    while (!stopping_) {
        if (!deadline_) {
            deadlineWake_.wait(lock);
            continue;
        }
        const auto due = *deadline_;
        deadlineWake_.wait_until(lock, std::min(due, std::chrono::steady_clock::now() + kFloodCheck));
        if (deadline_ != due) continue;  // the request ended (or another began) meanwhile
        const bool late = std::chrono::steady_clock::now() >= due;
        const bool flooded = socket_ >= 0 && SocketBytesReceived(socket_) > bytesAtStart_ + allowedBytes_;
        if (late || flooded) {
            // Cleared so that the request is stopped once; the loop then sleeps until Send sets a
            // new deadline.
            deadline_.reset();
            client_->stop();  // the request in flight fails at once
        }
    }
}

// Makes one request and blocks until it ends. The deadline is set before client_->send, so
// connecting counts towards it, and it is cleared after success and failure alike, so that the
// watchdog does not stop a later request on this one's account.
RemoteGameServices::Answer RemoteGameServices::Send(const std::string& method, const std::string& path,
                                                    const std::string* body, std::size_t maxAnswer) {
    httplib::Headers headers;
    // Empty during a sign-in, since SignInNow clears it first.
    if (!token_.empty()) headers.emplace("Authorization", "Bearer " + token_);
    {
        std::lock_guard lock(deadlineMutex_);
        deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeouts_.totalMs);
        allowedBytes_ = maxAnswer + kMaxHeaderBytes;
        // A kept-alive connection has already brought in earlier answers; with their count
        // remembered, this request is charged for its own bytes.
        bytesAtStart_ = socket_ >= 0 ? SocketBytesReceived(socket_) : 0;
    }
    deadlineWake_.notify_all();
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.headers = std::move(headers);
    if (body) {
        request.body = *body;
        request.set_header("Content-Type", "application/json");
    }
    // An answer that says it is too long is refused before its body is read, and
    // one that goes on past the limit is cut off as it arrives: a server that sends
    // more has cut itself off.
    request.response_handler = [maxAnswer](const httplib::Response& head) {
        if (!head.has_header("Content-Length")) return true;  // chunked, or up to the close
        return DeclaredLengthWithin(head.get_header_value("Content-Length"), maxAnswer);
    };
    std::string received;
    request.content_receiver = [&received, maxAnswer](const char* data, std::size_t size, std::uint64_t,
                                                      std::uint64_t) {
        // received never grows past maxAnswer, so the subtraction cannot wrap. With a limit of
        // 1,048,576 and 1,048,000 bytes held, a piece of 576 still fits and one of 577 ends the
        // request.
        if (size > maxAnswer - received.size()) return false;
        received.append(data, size);
        return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    const bool completed = client_->send(request, response, error);
    {
        std::lock_guard lock(deadlineMutex_);
        deadline_.reset();
    }
    deadlineWake_.notify_all();
    if (!completed) return {};
    return Answer::FromBody(response.status, received);
}

// The old token goes first, so a failed attempt leaves none behind and the next signed-in Call
// tries again. This uses Send, because Call could itself ask for a sign-in. player may be null
// when just the token is wanted, and is left untouched on failure.
bool RemoteGameServices::SignInNow(SignedInPlayer* player) {
    token_.clear();
    if (!Reachability::isOnline()) return false;
    const std::string body = json{{"name", player_}, {"secret", secret_}}.dump();
    std::optional<ServicesSession> session = ReadSignIn(Send("POST", "/v1/signin", &body), player_);
    if (!session) return false;
    token_ = std::move(session->token);
    if (player) *player = std::move(session->player);
    return true;
}

// Without a token this signs in first. On a 401 it signs in again and repeats the request once; a
// second 401, or the first if that sign-in fails, goes back to the caller. One call can thus make
// four requests (sign-in, request, sign-in, request), each with a fresh deadline.
RemoteGameServices::Answer RemoteGameServices::Call(const std::string& method, const std::string& path,
                                                    const std::string* body, bool signedIn, std::size_t maxAnswer) {
    if (!Reachability::isOnline()) return {};
    if (signedIn && token_.empty() && !SignInNow(nullptr)) return {};
    Answer a = Send(method, path, body, maxAnswer);
    if (signedIn && a.status == 401 && SignInNow(nullptr)) a = Send(method, path, body, maxAnswer);
    return a;
}

// Signs in anew even when a token is already held. Any failure reaches done as kUnreachable, with
// the player left at its defaults.
void RemoteGameServices::SignIn(SignInCallback done) {
    Enqueue([this, done] {
        SignedInPlayer player;
        const bool ok = SignInNow(&player);
        Complete(done, ok ? std::string() : std::string(kUnreachable), player);
    });
}

void RemoteGameServices::SubmitScore(const std::string& board, long long score, SubmitCallback done) {
    Enqueue([this, done, board, score] {
        const std::string body = json{{"score", score}}.dump();
        // body is a local passed by pointer, which works because Call returns after the request
        // has ended.
        auto best = ReadSubmittedScore(Call("POST", "/v1/leaderboards/" + PathPart(board) + "/scores", &body, true));
        Complete(done, std::move(best.error), std::move(best.value));
    });
}

void RemoteGameServices::LoadPlayerScore(const std::string& board, ScoreCallback done) {
    Enqueue([this, done, board] {
        auto mine = ReadPlayerScore(Call("GET", "/v1/leaderboards/" + PathPart(board) + "/me", nullptr, true));
        Complete(done, std::move(mine.error), std::move(mine.value));
    });
}

void RemoteGameServices::LoadScoresAround(const std::string& board, long long rank, int before, int after,
                                          ScoresCallback done) {
    Enqueue([this, done, board, rank, before, after] {
        // Rank 10 with 2 before and 3 after gives ?rank=10&before=2&after=3. The numbers go out as
        // given, with no range check here.
        const std::string path = "/v1/leaderboards/" + PathPart(board) + "/around?rank=" + std::to_string(rank) +
                                 "&before=" + std::to_string(before) + "&after=" + std::to_string(after);
        auto scores = ReadScoresAround(Call("GET", path, nullptr, true));
        Complete(done, std::move(scores.error), std::move(scores.value));
    });
}

// Ids that are empty or hold anything but digits are skipped, so the list needs no encoding: 12,
// a7 and 30 give ids=12,30. If none is left, no request is made and done still runs.
void RemoteGameServices::LoadProfiles(const std::vector<std::string>& ids, ProfilesCallback done) {
    Enqueue([this, done, ids] {
        std::string list;
        for (const std::string& id : ids) {
            if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
            if (!list.empty()) list += ',';
            list += id;
        }
        ServicesRead<std::vector<ProfileAnswer>> found;
        if (!list.empty()) found = ReadProfiles(Call("GET", "/v1/profiles?ids=" + list, nullptr, true));
        // The textures are built inside this posted job, and so on the main thread. The profiles
        // come in the order of the answer, not of ids, so a caller has to match them by id.
        MainThreadQueue::Post([done, found = std::move(found)] {
            std::vector<PlayerProfile> profiles;
            for (const ProfileAnswer& f : found.value) {
                Texture2DRef avatar;
                if (!f.rgba.empty()) {
                    avatar = std::make_shared<Texture2D>(AvatarPixels::kSize, AvatarPixels::kSize);
                    avatar->pixels().assign(f.rgba.begin(), f.rgba.end());
                    avatar->Apply();
                } else {
                    avatar = AvatarTexture(f.name);
                }
                profiles.push_back({f.id, f.name, std::move(avatar)});
            }
            if (done) done(found.error, std::move(profiles));
        });
    });
}

// Sends the whole list in one PUT, even when it is empty. done gets what was read from the answer,
// not the states passed in.
void RemoteGameServices::ReportAchievements(std::vector<ServicesAchievement> states, AchievementsCallback done) {
    Enqueue([this, done, states = std::move(states)] {
        json list = json::array();
        for (const auto& a : states) list.push_back({{"key", a.key}, {"progress", a.progress}, {"achieved", a.achieved}});
        const std::string body = json{{"achievements", std::move(list)}}.dump();
        auto merged = ReadAchievements(Call("PUT", "/v1/achievements", &body, true));
        Complete(done, std::move(merged.error), std::move(merged.value));
    });
}

// ---- Saved games ----

void RemoteSavedGames::WaitForIdle() { services_.WaitForIdle(); }

// Forgets a resolver left by an earlier manual open of this name; otherwise Write would still find
// it and ask it.
void RemoteSavedGames::OpenWithAutomaticConflictResolution(std::string_view name, OpenCallback done) {
    resolvers_.erase(std::string(name));
    Open(std::string(name), nullptr, std::move(done));
}

// The prefetch flag is ignored, as the resolver is handed the data in any case. resolvers_ is
// keyed by name, so the latest open decides for all handles of that name.
void RemoteSavedGames::OpenWithManualConflictResolution(std::string_view name, bool, ConflictResolver resolver,
                                                        OpenCallback done) {
    // Conflicts show up at commit here, with both versions' data at hand.
    resolvers_[std::string(name)] = resolver;
    Open(std::string(name), std::move(resolver), std::move(done));
}

// Keeps just the version from the answer, as decimal text in revision_, which CommitUpdate turns
// back into the base version. The same request serves ReadBinaryData and can bring the game's data
// along, hence the larger limit. On failure done gets a null handle.
void RemoteSavedGames::Open(std::string name, ConflictResolver, OpenCallback done) {
    if (!SavedGameClient::IsValidName(name)) {
        MainThreadQueue::Post([done, name] { if (done) done("Invalid saved game name: " + name, nullptr); });
        return;
    }
    services_.Enqueue([this, name, done] {
        auto a = services_.Call("GET", "/v1/savedgames/" + PathPart(name), nullptr, true, kMaxSavedGameAnswerBytes);
        const std::optional<long long> stored = ReadSavedGameVersion(a);
        const bool good = stored.has_value();
        const long long version = stored.value_or(0);
        MainThreadQueue::Post([done, name, good, version, error = a.error()] {
            if (!good) {
                if (done) done(error.empty() ? std::string(GameServices::kUnreachable) : error, nullptr);
                return;
            }
            auto game = std::make_shared<SavedGameMetadata>(name);
            game->open_ = true;
            game->revision_ = std::to_string(version);
            if (done) done({}, game);
        });
    });
}

void RemoteSavedGames::ReadBinaryData(const SavedGameHandle& game, ReadCallback done) {
    if (!game || !game->isOpen()) {
        MainThreadQueue::Post([done] { if (done) done("Saved game is not open", std::nullopt); });
        return;
    }
    // The check and the folder are taken here, before queuing, so the worker does not read
    // SavedGameClient's settings.
    services_.Enqueue([this, name = game->name(), done, check = SavedGameClient::recordCheck(),
                       folder = SavedGameClient::cloudFolder()] {
        auto a = services_.Call("GET", "/v1/savedgames/" + PathPart(name), nullptr, true, kMaxSavedGameAnswerBytes);
        SavedGameRecordRead read = KeepingDamaged(ReadSavedGameData(a, check), folder, name);
        MainThreadQueue::Post([done, read = std::move(read)] {
            if (read.refused) Debug::LogError(read.error);
            if (done) done(read.error, read.bytes);
        });
    });
}

// revision_ must hold decimal text, as Open and Write leave it, or be empty, which counts as
// version 0.
void RemoteSavedGames::CommitUpdate(const SavedGameHandle& game, SavedGameBytes data, CommitCallback done) {
    if (!game || !game->isOpen()) {
        MainThreadQueue::Post([done, game] { if (done) done("Saved game is not open", game); });
        return;
    }
    Write(game, std::move(data), std::stoll(game->revision_.empty() ? "0" : game->revision_), false,
          std::move(done));
}

// `settled`: a conflict was already resolved once; a second one is not chased.
void RemoteSavedGames::Write(SavedGameHandle game, SavedGameBytes data, long long baseVersion, bool settled,
                             CommitCallback done) {
    // Example: the handle is at version 4 and the server at 6. The PUT names base 4 and is
    // answered with conflict 6; the other version is fetched and a choice made on the main thread.
    // UseRemote ends the commit with revision 6, while UseBase sends the data again with base 6
    // and settled true.
    services_.Enqueue([this, game, data, baseVersion, settled, done, check = SavedGameClient::recordCheck(),
                       folder = SavedGameClient::cloudFolder()] {
        const std::string path = "/v1/savedgames/" + PathPart(game->name());
        const std::string body = json{{"base_version", baseVersion}, {"data", Base64(data)}}.dump();
        auto a = services_.Call("PUT", path, &body, true);
        // With settled true a conflict goes on to the ordinary result handling below, so a commit
        // has at most two rounds.
        if (const std::optional<long long> conflict = ReadConflictVersion(a); conflict && !settled) {
            const long long theirs = *conflict;
            auto remote = services_.Call("GET", path, nullptr, true, kMaxSavedGameAnswerBytes);
            std::string remoteBytes, damage;
            if (remote.ok() && remote.body.value("data", json()).is_string()) {
                // A damaged version is kept here before this commit can replace it; the
                // resolver sees it empty, as a version that does not parse.
                SavedGameRecordRead read = KeepingDamaged(
                    CheckSavedGameText(remote.body["data"].get_ref<const std::string&>(), check), folder, game->name());
                remoteBytes = read.bytes.value_or("");
                damage = std::move(read.error);
            }
            MainThreadQueue::Post([this, game, data, theirs, remoteBytes, damage, done] {
                if (!damage.empty() && damage != GameServices::kUnreachable) Debug::LogError(damage);
                auto it = resolvers_.find(game->name());
                ConflictChoice choice = ConflictChoice::UseBase;  // automatic: the newest commit, this one, wins
                if (it != resolvers_.end() && it->second) {
                    auto other = std::make_shared<SavedGameMetadata>(game->name());
                    // Here the base is the data being committed and the remote is the server's
                    // version; other carries nothing but the name.
                    choice = it->second(game, data, other, remoteBytes);
                }
                // The caller's data is dropped, and done gets an empty error although nothing was
                // written.
                if (choice == ConflictChoice::UseRemote) {
                    game->open_ = false;
                    game->revision_ = std::to_string(theirs);
                    if (done) done({}, game);
                    return;
                }
                Write(game, data, theirs, true, done);
            });
            return;
        }
        const std::optional<long long> stored = ReadSavedGameVersion(a);
        const bool good = stored.has_value();
        const long long version = stored.value_or(0);
        std::string error = good ? std::string() : a.error().empty() ? GameServices::kUnreachable : a.error();
        // A failure closes the handle too and leaves revision_ as it was, so another attempt needs
        // a new open.
        MainThreadQueue::Post([game, good, version, error, done] {
            // A commit ends the open session, as on the phone.
            game->open_ = false;
            if (good) game->revision_ = std::to_string(version);
            if (done) done(good ? std::string() : "Cannot write saved game: " + error, game);
        });
    });
}

// The handle is closed at once, so later reads and commits through it are refused even before the
// request has run. The answer is not looked at, and the caller gets no word of the outcome.
void RemoteSavedGames::Delete(const SavedGameHandle& game) {
    if (!game) return;
    game->open_ = false;
    services_.Enqueue([this, name = game->name()] {
        services_.Call("DELETE", "/v1/savedgames/" + PathPart(name), nullptr, true);
    });
}

}  // namespace zorvik
