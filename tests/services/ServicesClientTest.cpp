// The game's services client against a real server started by the test, and
// against servers that are down, silent or answer garbage.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "platform/core/Application.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/RemoteGameServices.h"
#include "platform/services/Reachability.h"
#include "platform/services/SavedGames.h"
#include "support/LocalHttpServer.h"
#include "support/ServicesServer.h"
#include "support/TempFolder.h"

using namespace zorvik;
using zorvik::test::ServicesServer;
using zorvik::test::TempFolder;

namespace {

using Clock = std::chrono::steady_clock;

// Runs "frames" (the main-thread queue) until `done`; fails after `limit`.
// Returns the longest frame seen.
std::chrono::milliseconds PumpUntil(const std::function<bool()>& done,
                                    std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    // The limit counts from here over the whole wait, while each pass below times its own frame
    // separately.
    const auto start = Clock::now();
    std::chrono::milliseconds longest{0};
    // Callbacks write plain locals of the tests with no lock. That holds because they run inside
    // RunPending, on the same thread that evaluates `done`.
    while (!done()) {
        const auto frame = Clock::now();
        MainThreadQueue::RunPending();
        // The clock covers RunPending alone, not the sleep or `done`. The cast drops fractions, so
        // a frame of 19.9 ms counts as 19.
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - frame));
        // Missing the limit is recorded without throwing or ending the test, so the caller goes on
        // with whatever its callback has or has not set.
        if (Clock::now() - start > limit) {
            ADD_FAILURE() << "no completion in time";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return longest;
}

// A socket listening on a free loopback port; the port goes to `port`.
int ListenOnLoopback(int backlog, int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the kernel to pick a free one. Tests can
    // then run side by side without agreeing on port numbers.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, backlog);
    // getsockname reads this as the room available and writes back the length used, so it must be
    // set before the call. The call is what reveals the port chosen by bind.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// A port that accepts connections (the kernel's backlog) but never answers.
class SilentServer {
public:
    // Nothing ever calls accept, yet the kernel completes the handshake for a waiting connection.
    // The client therefore gets past connecting and is left waiting for a reply, which a refused
    // port could not test.
    SilentServer() { fd_ = ListenOnLoopback(16, port_); }
    ~SilentServer() { ::close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// `done` is needed beside the other two: an empty error and no score are also the starting state,
// so they cannot tell "not answered yet" from an answer.
struct ScoreResult {
    bool done = false;
    std::string error;
    std::optional<LeaderboardScore> score;
};

// Turns the asynchronous load into a blocking one by pumping the queue until the callback has run.
// After a time-out it returns the untouched result: no error, no score and `done` false.
ScoreResult LoadMine(GameServices& services) {
    ScoreResult r;
    services.LoadPlayerScore("ranking", [&](const std::string& error, std::optional<LeaderboardScore> s) {
        r = {true, error, s};
    });
    PumpUntil([&] { return r.done; });
    return r;
}

class ServicesClientTest : public ::testing::Test {
protected:
    // A callback still queued here refers to locals of a test body that has already returned.
    // Clearing the queue keeps the next test's pump from running it.
    void TearDown() override { MainThreadQueue::Clear(); }
    TempFolder dir;
};

TEST_F(ServicesClientTest, TwoPlayersShareTheBoardAndAnAccountFollowsItsPlayer) {
    ServicesServer server(dir.str());
    RemoteGameServices ann(server.url(), "Ann", "ann-secret-0123456789");
    RemoteGameServices bob(server.url(), "Bob", "bob-secret-0123456789");

    int submitted = 0;
    // Adds 1 only for an empty error. A refused submission leaves the count short of 2, and the
    // pump below then fails at its limit instead of passing on.
    ann.SubmitScore("ranking", 40, [&](const std::string& e, auto) { submitted += e.empty(); });
    bob.SubmitScore("ranking", 25, [&](const std::string& e, auto) { submitted += e.empty(); });
    PumpUntil([&] { return submitted == 2; });

    ScoreResult mine = LoadMine(bob);
    ASSERT_TRUE(mine.score);
    // Bob's 25 stands below Ann's 40, so he is second whichever of the two submissions arrived
    // first.
    EXPECT_EQ(mine.score->rank, 2);

    std::vector<LeaderboardScore> around;
    bool loaded = false;
    // One place on either side of rank 2 would span ranks 1 to 3. The board holds two scores, so
    // two rows are expected, the higher one first.
    bob.LoadScoresAround("ranking", 2, 1, 1, [&](const std::string&, std::vector<LeaderboardScore> s) {
        around = std::move(s);
        loaded = true;
    });
    PumpUntil([&] { return loaded; });
    ASSERT_EQ(around.size(), 2u);
    EXPECT_EQ(around[0].playerName, "Ann");
    EXPECT_EQ(around[1].playerName, "Bob");

    std::vector<PlayerProfile> profiles;
    // The flag is shared with the load above and must be lowered again, or the next pump would
    // return before the profiles arrive.
    loaded = false;
    bob.LoadProfiles({around[0].playerId}, [&](const std::string&, std::vector<PlayerProfile> p) {
        profiles = std::move(p);
        loaded = true;
    });
    PumpUntil([&] { return loaded; });
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].name, "Ann");
    ASSERT_TRUE(profiles[0].avatar);
    // Compares pixels rather than pointers: the avatar that came with the profile must equal the
    // one AvatarTexture makes from the name "Ann".
    EXPECT_EQ(profiles[0].avatar->pixels(), AvatarTexture("Ann")->pixels());

    // Ann writes her saved game; Ann on another machine (same name and secret) reads it.
    SavedGameHandle game;
    // Opens the saved game for the given account and leaves the handle in `game`. The handle is
    // dropped first, so one left from another account cannot pass for a successful open.
    auto open = [&](GameServices& services) {
        game = nullptr;
        bool opened = false;
        services.SavedGames().OpenWithAutomaticConflictResolution("Zorvik", [&](const std::string& e, SavedGameHandle g) {
            EXPECT_TRUE(e.empty()) << e;
            game = g;
            opened = true;
        });
        PumpUntil([&] { return opened; });
    };
    open(ann);
    ASSERT_TRUE(game && game->isOpen());
    bool committed = false;
    ann.SavedGames().CommitUpdate(game, "{\"version\":1}", [&](const std::string& e, SavedGameHandle) {
        EXPECT_TRUE(e.empty()) << e;
        committed = true;
    });
    // The commit must have finished before another client opens the same game, or that client
    // could still find the account without data.
    PumpUntil([&] { return committed; });

    // Reading needs an open handle, so each read opens the game anew for the account asked about
    // and replaces the shared `game`. No value means the account has no saved game, which differs
    // from an empty one.
    auto read = [&](GameServices& services) {
        open(services);
        std::optional<SavedGameBytes> bytes;
        bool done = false;
        services.SavedGames().ReadBinaryData(game, [&](const std::string&, std::optional<SavedGameBytes> b) {
            bytes = std::move(b);
            done = true;
        });
        PumpUntil([&] { return done; });
        return bytes;
    };
    // A separate client object shares nothing in memory with `ann`. Finding the record through it
    // shows that name and secret lead to the account.
    RemoteGameServices annElsewhere(server.url(), "Ann", "ann-secret-0123456789");
    EXPECT_EQ(read(annElsewhere), std::optional<SavedGameBytes>("{\"version\":1}"));
    EXPECT_EQ(read(bob), std::nullopt);  // Bob's account has none

    // Someone else with Ann's name but not her secret gets nothing at all.
    RemoteGameServices impostor(server.url(), "Ann", "not-anns-secret-000000");
    // Starts as true so that only an answer carrying an error can turn it false; an unanswered
    // sign-in cannot look like a refusal.
    bool signedIn = true;
    bool answered = false;
    impostor.SignIn([&](const std::string& e, const SignedInPlayer&) {
        signedIn = e.empty();
        answered = true;
    });
    PumpUntil([&] { return answered; });
    EXPECT_FALSE(signedIn);
}

// Both clients open the same account's game before either writes. The first commit moves the
// server on, which leaves the second client's handle out of date and brings its resolver into
// play.
TEST_F(ServicesClientTest, AStaleCommitLetsTheResolverChooseBetweenBothVersions) {
    ServicesServer server(dir.str());
    RemoteGameServices first(server.url(), "Ann", "ann-secret-0123456789");
    RemoteGameServices second(server.url(), "Ann", "ann-secret-0123456789");
    SavedGameHandle a, b;
    int opened = 0;
    std::string seenRemote;
    auto resolver = [&](const SavedGameHandle&, const SavedGameBytes&, const SavedGameHandle&,
                        const SavedGameBytes& remote) {
        // Keeps the text offered as the server's version, so the test can check that the resolver
        // saw "first" and not its own "second".
        seenRemote = remote;
        return ConflictChoice::UseRemote;
    };
    first.SavedGames().OpenWithAutomaticConflictResolution("Zorvik", [&](auto, SavedGameHandle g) { a = g; ++opened; });
    second.SavedGames().OpenWithManualConflictResolution("Zorvik", true, resolver,
                                                         [&](auto, SavedGameHandle g) { b = g; ++opened; });
    // Both handles must exist before the first commit. Had the second client opened afterwards, it
    // would start from the newer version and there would be no conflict.
    PumpUntil([&] { return opened == 2; });
    int committed = 0;
    first.SavedGames().CommitUpdate(a, "first", [&](const std::string& e, auto) { committed += e.empty(); });
    PumpUntil([&] { return committed == 1; });
    // This commit also has to report no error, although its own text loses: choosing the remote
    // version is a resolved conflict, not a failure.
    second.SavedGames().CommitUpdate(b, "second", [&](const std::string& e, auto) { committed += e.empty(); });
    PumpUntil([&] { return committed == 2; });
    EXPECT_EQ(seenRemote, "first");
    // Looks into the server's store directly, past both clients. Ann is the first player on a
    // fresh database and has number 1 there.
    EXPECT_EQ(server.store().ReadSavedGame(1, "Zorvik").data, std::optional<std::string>("first"));
}

// Sends the states, waits, and returns the merged list from the answer. An empty `states` changes
// nothing and just fetches the list. `error` may be null when the caller has no use for it.
std::vector<ServicesAchievement> Report(GameServices& services, std::vector<ServicesAchievement> states,
                                        std::string* error = nullptr) {
    std::vector<ServicesAchievement> list;
    bool done = false;
    services.ReportAchievements(std::move(states), [&](const std::string& e, std::vector<ServicesAchievement> l) {
        if (error) *error = e;
        list = std::move(l);
        done = true;
    });
    PumpUntil([&] { return done; });
    return list;
}

// What one machine achieved shows on the other, and a machine that is behind takes nothing back:
// the same on a server shared by two machines and on this device's own list.
TEST_F(ServicesClientTest, AchievementsFromEitherMachineAddUpAndNothingIsTakenBack) {
    ServicesServer server(dir.str());
    Application::SetPersistentDataPath(dir.str());  // beside the server's database, which has its own name
    RemoteGameServices home(server.url(), "Ann", "ann-secret-0123456789");
    RemoteGameServices work(server.url(), "Ann", "ann-secret-0123456789");
    // Two objects over the same data folder play the part of two machines: they can learn of each
    // other's achievements only through the file.
    LocalGameServices device, sameDevice;
    // Runs the same steps on the server pair and then on the device pair, so both kinds of service
    // are held to one merging rule.
    for (auto [first, second] : {std::pair<GameServices*, GameServices*>{&home, &work}, {&device, &sameDevice}}) {
        Report(*first, {{"FirstRun", 1, true}, {"Score100", 60, false}});
        // A text no service would return, so a callback that never ran fails the check below
        // instead of passing as an empty error.
        std::string error = "not called";
        // The second machine is behind on Score100, with 20 against 60, does not mention FirstRun,
        // and adds Coins20. The merged list keeps 60 and FirstRun, gains Coins20, and comes sorted
        // by key: three entries.
        const auto list = Report(*second, {{"Score100", 20, false}, {"Coins20", 5, false}}, &error);
        EXPECT_EQ(error, "") << first->Describe();
        ASSERT_EQ(list.size(), 3u) << first->Describe();
        EXPECT_EQ(list[0].key, "Coins20");
        EXPECT_EQ(list[1].key, "FirstRun");
        EXPECT_TRUE(list[1].achieved);
        EXPECT_EQ(list[2].key, "Score100");
        EXPECT_EQ(list[2].progress, 60);
    }
    // A damaged list on this device reads as empty and is written again whole.
    std::ofstream(std::filesystem::path(dir.str()) / "achievements.json") << "[{\"key\":";
    // The stream above is a temporary closed at the end of its statement, so the cut-off text is
    // on disk before this report reads it. The three earlier entries are gone and FirstRun stands
    // alone.
    const auto rebuilt = Report(device, {{"FirstRun", 1, true}});
    ASSERT_EQ(rebuilt.size(), 1u);
    // Reports nothing through the other object, so the single entry must come from the rewritten
    // file and not from the memory of `device`.
    EXPECT_EQ(Report(sameDevice, {}).size(), 1u);
}

TEST_F(ServicesClientTest, AServerThatNeverAnswersNeverHoldsUpAFrame) {
    SilentServer silent;
    RemoteGameServices services(silent.url(), "Ann", "ann-secret-0123456789");
    const auto start = Clock::now();
    ScoreResult r;
    // Written out instead of calling LoadMine, which throws away the longest frame that this test
    // needs.
    services.LoadPlayerScore("ranking", [&](const std::string& e, auto s) { r = {true, e, s}; });
    const auto longest = PumpUntil([&] { return r.done; });
    const auto waited = Clock::now() - start;
    // The request takes seconds while no frame may reach 20 ms, so the waiting has to happen off
    // the thread that runs the queue.
    EXPECT_LT(longest.count(), 20);
    EXPECT_EQ(r.error, GameServices::kUnreachable);
    EXPECT_GE(waited, std::chrono::milliseconds(4500));  // it waited for the time-out, not longer
    EXPECT_LT(waited, std::chrono::milliseconds(8000));
}

TEST_F(ServicesClientTest, DownGarbageAndOfflineAllReadAsUnreachable) {
    test::LocalHttpServer garbage;
    // The status is a plain 200, so the client has to notice from the body that this is no sign-in
    // answer.
    garbage.Serve("/v1/signin", "<html>not json</html>", 200, "text/html");
    garbage.Start();
    // Cuts the refusing address down to scheme, host and port, since the client adds its own
    // paths. One address refuses the connection, the other answers with HTML.
    for (const std::string& url : {zorvik::test::RefusingUrl().substr(0, zorvik::test::RefusingUrl().find("/versions")),
                                   "http://127.0.0.1:" + std::to_string(garbage.port())}) {
        RemoteGameServices services(url, "Ann", "ann-secret-0123456789");
        EXPECT_EQ(LoadMine(services).error, GameServices::kUnreachable) << url;
        bool opened = false;
        std::string error;
        services.SavedGames().OpenWithAutomaticConflictResolution("Zorvik", [&](const std::string& e, auto) {
            error = e;
            opened = true;
        });
        PumpUntil([&] { return opened; });
        EXPECT_EQ(error, GameServices::kUnreachable) << url;
    }
    ServicesServer server(dir.str());
    RemoteGameServices services(server.url(), "Ann", "ann-secret-0123456789");
    // The server is up and the account is good, so the offline switch alone accounts for the
    // failure here.
    Reachability::SetOffline(true);
    EXPECT_EQ(LoadMine(services).error, GameServices::kUnreachable);
    // The switch is not tied to a client, so it has to be turned back before other tests run. The
    // same client must then work again without being rebuilt.
    Reachability::SetOffline(false);
    EXPECT_TRUE(LoadMine(services).error.empty());
}

// An answer is read up to 1 MiB and 64 levels deep; past either it is no answer at all.
TEST_F(ServicesClientTest, AnAnswerTooLargeOrTooDeepReadsAsUnreachable) {
    const std::string token = R"("token":"t","player_id":"1","name":"Ann")";
    struct Case {
        std::string signIn;
        bool reachable;
    };
    // The first answer is the control. The second has padding that alone fills the size limit, so
    // the rest pushes it over. The third is short but nests 100 arrays inside the object, 101
    // levels against the 64 allowed.
    for (const Case& c : {Case{"{" + token + "}", true},
                          Case{"{" + token + R"(,"pad":")" + std::string(kMaxAnswerBytes, 'x') + "\"}", false},
                          Case{"{" + token + R"(,"pad":)" + std::string(100, '[') + std::string(100, ']') + "}", false}}) {
        test::LocalHttpServer server;
        server.ServePost("/v1/signin", c.signIn);
        // The score answer is good in all three rounds, so a failed load can only come from the
        // sign-in that precedes it.
        server.Serve("/v1/leaderboards/ranking/me", R"({"rank":1,"score":5})");
        server.Start();
        RemoteGameServices services("http://127.0.0.1:" + std::to_string(server.port()), "Ann", "ann-secret-0123456789");
        const ScoreResult r = LoadMine(services);
        EXPECT_EQ(r.error.empty(), c.reachable) << c.signIn.size() << ": " << r.error;
        if (c.reachable) {
            // The fallback of 0 makes a missing score fail the comparison instead of reading an
            // empty optional.
            EXPECT_EQ(r.score ? r.score->score : 0, 5);
        }
    }
}

// A member of another kind than the client reads once ended the process (the
// library raises on the worker thread); a number beyond its type wrapped round.
TEST_F(ServicesClientTest, AnswerMembersOfTheWrongKindOrRangeReadAsMissingAndNeverEndTheGame) {
    struct Case {
        const char* signIn;
        const char* mine;
        const char* profiles;
        bool scoreRead;
    };
    // In the first case the id and name are of the wrong kind, yet the token is enough to go on
    // and read the score. In the second the rank is 2^64 - 1, beyond a signed 64-bit number. In
    // the third the score is 1e300, beyond any integer type here.
    const Case cases[] = {
        {R"({"token":"t","player_id":7,"name":{"a":1}})", R"({"rank":1,"score":5})",
         R"({"profiles":[{"player_id":"1","name":5,"avatar":[1]}]})", true},
        {R"({"token":"t","player_id":"1","name":"Ann"})", R"({"rank":18446744073709551615,"score":5})",
         R"({"profiles":[{"player_id":"1","name":null}]})", false},
        {R"({"token":"t"})", R"({"rank":1,"score":1e300})", R"({"profiles":[7,{"player_id":"1"}]})", false},
    };
    for (const Case& c : cases) {
        test::LocalHttpServer server;
        server.ServePost("/v1/signin", c.signIn);
        server.Serve("/v1/leaderboards/ranking/me", c.mine);
        server.Serve("/v1/profiles", c.profiles);
        server.Start();
        RemoteGameServices services("http://127.0.0.1:" + std::to_string(server.port()), "Ann", "ann-secret-0123456789");
        const ScoreResult r = LoadMine(services);
        EXPECT_EQ(r.score.has_value(), c.scoreRead) << c.mine;
        if (r.score) {
            EXPECT_EQ(r.score->score, 5);
        }
        bool loaded = false;
        std::vector<PlayerProfile> found;
        services.LoadProfiles({"1"}, [&](const std::string& error, std::vector<PlayerProfile> profiles) {
            // A wrong member costs that member, not the request: the load itself must still report
            // no error.
            EXPECT_EQ(error, "") << c.profiles;
            found = std::move(profiles);
            loaded = true;
        });
        PumpUntil([&] { return loaded; });
        // The last case lists the number 7 beside a profile. The number is passed over, which
        // leaves one entry as in the other cases.
        ASSERT_EQ(found.size(), 1u) << c.profiles;
        EXPECT_EQ(found[0].name, "") << "a name that is not text reads as none";
        EXPECT_TRUE(found[0].avatar);
        // Done at the end of the round, while this round's server is still there to answer
        // whatever the client has under way.
        services.WaitForIdle();
    }
}

// A refusal whose reason is empty (or not text) once read as success: the scores
// around a rank and a submitted score came back with no error and nothing in them.
TEST_F(ServicesClientTest, ARefusalWithoutAReasonReadsAsUnreachableNotAsSuccess) {
    for (const char* refusal : {R"({"error":""})", R"({"error":7})", R"({})"}) {
        test::LocalHttpServer server;
        server.ServePost("/v1/signin", R"({"token":"t","player_id":"1","name":"Ann"})");
        server.Serve("/v1/leaderboards/ranking/around", refusal, 400);
        server.ServePost("/v1/leaderboards/ranking/scores", refusal, 400);
        server.Start();
        RemoteGameServices services("http://127.0.0.1:" + std::to_string(server.port()), "Ann", "ann-secret-0123456789");
        // Optional, because an empty error is the very result being ruled out: no value means "not
        // called yet", an empty string means "reported as success".
        std::optional<std::string> aroundError, submitError;
        services.LoadScoresAround("ranking", 1, 1, 1,
                                  [&](const std::string& error, std::vector<LeaderboardScore>) { aroundError = error; });
        services.SubmitScore("ranking", 5,
                             [&](const std::string& error, std::optional<LeaderboardScore>) { submitError = error; });
        // Tests whether both callbacks have run, not whether they carry text. An empty error ends
        // the wait too and then fails the comparisons below.
        PumpUntil([&] { return aroundError && submitError; });
        EXPECT_EQ(aroundError.value_or(""), GameServices::kUnreachable) << refusal;
        EXPECT_EQ(submitError.value_or(""), GameServices::kUnreachable) << refusal;
        services.WaitForIdle();
    }
}

// A server whose sign-in answer is a flood: one that declares a terabyte and
// trickles it, one that streams without a length and never ends, and one whose
// answer is just too long. Counts what it managed to send.
class FloodingServer {
public:
    enum class Kind { DeclaresATerabyte, StreamsForever, JustTooLong };
    explicit FloodingServer(Kind kind) {
        server_.Post("/v1/signin", [this, kind](const httplib::Request&, httplib::Response& res) {
            // Sends one block and counts it once the write has succeeded. Returning false ends the
            // answer, either because the server is stopping or because the client has gone.
            auto push = [this](httplib::DataSink& sink, std::size_t n) {
                const std::string block(n, 'x');
                if (stop_ || !sink.write(block.data(), block.size())) return false;
                sent_ += n;
                return true;
            };
            switch (kind) {
                case Kind::DeclaresATerabyte:
                    // Declares 2^40 bytes but sends one every 50 ms, about 100 in five seconds.
                    // The size limit would never be reached by counting, so a quick refusal must
                    // rest on the declared length. The provider runs after the handler has
                    // returned, hence the copy of `push`.
                    res.set_content_provider(std::size_t{1} << 40, "application/json",
                                             [push](std::size_t, std::size_t, httplib::DataSink& sink) {
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                                 return push(sink, 1);
                                             });
                    break;
                case Kind::StreamsForever:
                    // Chunked sending declares no length, so the client has to count. At 64 KiB a
                    // block, 16 blocks make up the 1 MiB limit.
                    res.set_chunked_content_provider("application/json", [push](std::size_t, httplib::DataSink& sink) {
                        return push(sink, 64 * 1024);
                    });
                    break;
                case Kind::JustTooLong:
                    // The JSON around the padding adds 10 bytes, so the body is that much over the
                    // limit. It does not pass through `push`, and sent() stays 0.
                    res.set_content("{\"pad\":\"" + std::string(kMaxAnswerBytes, 'x') + "\"}", "application/json");
                    break;
            }
        });
        // Binding before the thread starts makes the port known to url() at once. The wait below
        // lets the constructor return only when the server is running, so that stop() has a
        // running server to stop.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FloodingServer() {
        // Raised first so that a provider in the middle of an endless answer gives up. Otherwise
        // the server's thread might not finish and the join would hang.
        stop_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::size_t sent() const { return sent_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<std::size_t> sent_ = 0;
};

// A flood is refused while it arrives: from its declared length before a byte of
// the body is read, or once past the limit; never by reading on to the time-out.
TEST_F(ServicesClientTest, AFloodingAnswerIsRefusedAsItArrives) {
    using Kind = FloodingServer::Kind;
    for (Kind kind : {Kind::DeclaresATerabyte, Kind::StreamsForever, Kind::JustTooLong}) {
        FloodingServer flood(kind);
        RemoteGameServices services(flood.url(), "Ann", "ann-secret-0123456789");
        const auto start = Clock::now();
        const ScoreResult r = LoadMine(services);
        const auto waited = Clock::now() - start;
        // A scoped enum cannot be printed by the assertions, so its number names the failing kind:
        // 0, 1 or 2 in order of declaration.
        const int which = static_cast<int>(kind);
        EXPECT_EQ(r.error, GameServices::kUnreachable) << which;
        EXPECT_LT(waited, std::chrono::milliseconds(2000)) << which << ": read on instead of refusing";
        // What the server got into the connection before the client stopped reading:
        // the limit and the sockets' buffers, not a stream read for five seconds.
        EXPECT_LT(flood.sent(), 32u * 1024u * 1024u) << which;
    }
}

// A server whose answer's header lines never end, which the HTTP library would
// read on to the time-out; counts what it managed to send.
class EndlessHeadersServer {
public:
    // Works on a bare socket because the headers have to be malformed by never ending. The thread
    // starts in the body, when the members declared after it are already initialised.
    EndlessHeadersServer() {
        listener_ = ListenOnLoopback(4, port_);
        thread_ = std::thread([this] {
            const int peer = ::accept(listener_, nullptr, nullptr);
            if (peer < 0) return;
            // Published for the destructor, which may have to shut this connection down while the
            // thread is blocked in send.
            peer_ = peer;
            char request[4096];
            if (::recv(peer, request, sizeof request, 0) > 0) {
                std::string lines = "HTTP/1.1 200 OK\r\n";
                // Each line is 109 bytes, so the status line and 1000 headers make a block of
                // 109,017 bytes that is sent round and round.
                for (int i = 0; i < 1000; ++i) lines += "X-Pad: " + std::string(100, 'a') + "\r\n";
                std::size_t offset = 0;
                while (!stop_) {
                    // send may take just part of the block, so the offset remembers where to go
                    // on. MSG_NOSIGNAL turns a closed connection into an error return; without it
                    // SIGPIPE could end the whole test process.
                    const ssize_t n = ::send(peer, lines.data() + offset, lines.size() - offset, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent_ += static_cast<std::size_t>(n);
                    offset = (offset + static_cast<std::size_t>(n)) % lines.size();
                    // 17 is the length of the status line with its line ending. Starting again at
                    // 0 would repeat it among the headers, and the client could reject the answer
                    // for that instead of for its length.
                    if (offset == 0) offset = 17;  // the status line once, then header lines for ever
                }
            }
            ::close(peer);
        });
    }
    ~EndlessHeadersServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        // A client that has gone leaves a full send queue behind: unblock the send.
        if (peer_ >= 0) ::shutdown(peer_, SHUT_RDWR);
        // The two shutdowns free a thread blocked in accept or in send. The listener is closed
        // after the join, so its descriptor is not closed while the thread may still use it.
        thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::size_t sent() const { return sent_; }

private:
    int listener_ = -1;
    std::atomic<int> peer_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::atomic<std::size_t> sent_ = 0;
};

TEST_F(ServicesClientTest, AnAnswerWhoseHeadersNeverEndIsCutOff) {
    EndlessHeadersServer flood;
    RemoteGameServices services(flood.url(), "Ann", "ann-secret-0123456789");
    const auto start = Clock::now();
    const ScoreResult r = LoadMine(services);
    const auto waited = Clock::now() - start;
    // Taken right after the answer, because the server's thread may go on adding to the count.
    const std::size_t sent = flood.sent();
    EXPECT_EQ(r.error, GameServices::kUnreachable);
    EXPECT_LT(waited, std::chrono::milliseconds(2000)) << "read on to the time-out";
    EXPECT_LT(sent, 32u * 1024u * 1024u);
}

// Saved games may be longer than the other answers; the others keep the short limit.
TEST_F(ServicesClientTest, ASavedGameAnswerMayBeLongerThanTheOthers) {
    const std::string record(1536 * 1024, 'r');  // 1.5 MiB: 2 MiB in Base64
    // The record is 1,572,864 bytes, or 524,288 groups of three with none left over. That makes
    // 2,097,152 characters, and the loop replaces each '=' of the initial fill.
    std::string text(4 * ((record.size() + 2) / 3), '=');
    for (std::size_t i = 0; i < record.size() / 3; ++i) text.replace(4 * i, 4, "cnJy");  // "rrr"
    // Guards the premise: if the short limit were ever raised above this text, the test would no
    // longer show any difference between the two kinds of answer.
    ASSERT_GT(text.size(), kMaxAnswerBytes);
    test::LocalHttpServer server;
    server.ServePost("/v1/signin", R"({"token":"t","player_id":"1","name":"Ann"})");
    server.Serve("/v1/savedgames/Zorvik", R"({"version":3,"data":")" + text + "\"}");
    // Carries the same text as padding, so the two answers differ in kind and hardly in length.
    // This one must be refused while the saved game is read.
    server.Serve("/v1/leaderboards/ranking/me", R"({"rank":1,"score":5,"pad":")" + text + "\"}");
    server.Start();
    RemoteGameServices services("http://127.0.0.1:" + std::to_string(server.port()), "Ann", "ann-secret-0123456789");
    EXPECT_EQ(LoadMine(services).error, GameServices::kUnreachable);

    SavedGameHandle game;
    bool opened = false;
    services.SavedGames().OpenWithAutomaticConflictResolution("Zorvik", [&](const std::string& e, SavedGameHandle g) {
        EXPECT_TRUE(e.empty()) << e;
        game = g;
        opened = true;
    });
    PumpUntil([&] { return opened; });
    ASSERT_TRUE(game && game->isOpen());
    std::optional<SavedGameBytes> bytes;
    bool read = false;
    services.SavedGames().ReadBinaryData(game, [&](const std::string& e, std::optional<SavedGameBytes> b) {
        EXPECT_TRUE(e.empty()) << e;
        bytes = std::move(b);
        read = true;
    });
    PumpUntil([&] { return read; });
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, record);
}

}  // namespace

TEST_F(ServicesClientTest, ASavedGameTheGameCannotUseIsRefusedAndADamagedOneIsKept) {
    ServicesServer server(dir.str());
    RemoteGameServices ann(server.url(), "Ann", "ann-secret-0123456789");
    const std::filesystem::path cloud = dir.path() / "cloud";
    SavedGameClient::SetCloudFolder(cloud.string());
    SavedGameHandle game;
    auto open = [&] {
        bool opened = false;
        ann.SavedGames().OpenWithAutomaticConflictResolution("Zorvik", [&](const std::string&, SavedGameHandle g) {
            game = g;
            opened = true;
        });
        PumpUntil([&] { return opened; });
    };
    // Opens again before each read because the test changes the server's copy in between. `error`
    // is overwritten every time, so a message from an earlier read does not linger.
    auto read = [&](std::string& error) {
        open();
        std::optional<SavedGameBytes> bytes;
        bool done = false;
        ann.SavedGames().ReadBinaryData(game, [&](const std::string& e, std::optional<SavedGameBytes> b) {
            error = e;
            bytes = std::move(b);
            done = true;
        });
        PumpUntil([&] { return done; });
        return bytes;
    };
    open();
    bool committed = false;
    // No record check is installed yet, so this text reaches the server and can play the damaged
    // record later on.
    ann.SavedGames().CommitUpdate(game, "not a record", [&](const std::string&, SavedGameHandle) { committed = true; });
    PumpUntil([&] { return committed; });

    // The game's own check, as the saved-game store installs it.
    SavedGameClient::SetRecordCheck([](std::string_view bytes, std::string& why) {
        // The empty case is tested first because front() may not be called on an empty view. The
        // reason set below reappears inside the read error, in brackets after "damaged".
        if (!bytes.empty() && bytes.front() == '{') return true;
        why = "not an object";
        return false;
    });
    std::string error;
    EXPECT_FALSE(read(error).has_value());
    EXPECT_NE(error.find("damaged (not an object)"), std::string::npos) << error;
    const auto kept = test::SetAsideFiles(cloud, "Zorvik.remote");
    ASSERT_EQ(kept.size(), 1u) << "the server's damaged copy is kept before anything is written over it";
    EXPECT_EQ(test::ReadText(kept[0]), "not a record");

    // Larger than any saved game may be: refused before it is decoded.
    const long long version = server.store().ReadSavedGame(1, "Zorvik").version;
    // Written straight into the store under its current version. It is one byte over the limit and
    // made of '{', which the check would accept, so its size alone can be the reason for the
    // refusal.
    server.store().WriteSavedGame(1, "Zorvik", version, std::string(SavedGameClient::kMaxBytes + 1, '{'));
    EXPECT_FALSE(read(error).has_value());
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;

    // A record the check accepts comes through as it is.
    server.store().WriteSavedGame(1, "Zorvik", server.store().ReadSavedGame(1, "Zorvik").version, "{\"a\":1}");
    // The write above asked for the version again because the oversized write had moved it on.
    EXPECT_EQ(read(error), std::optional<SavedGameBytes>("{\"a\":1}"));
    EXPECT_TRUE(error.empty()) << error;
    // Both settings belong to the class and not to this test's client, so they are put back to
    // keep them out of later tests.
    SavedGameClient::SetRecordCheck(nullptr);
    SavedGameClient::SetCloudFolder({});
}
