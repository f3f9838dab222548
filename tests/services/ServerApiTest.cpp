// The services server through its HTTP API: sign-in, ranks, saved games per
// account, and the answers to bad input.

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

#include "server/RankIndex.h"
#include "support/ServicesServer.h"
#include "support/TempFolder.h"

using namespace zorvik;
using json = nlohmann::json;
using zorvik::test::ServicesServer;
using zorvik::test::TempFolder;

namespace {

// A status of 0 means that no HTTP answer came at all, so a comparison with any real status fails.
struct Reply {
    int status = 0;
    json body;
};

class ServerApiTest : public ::testing::Test {
protected:
    // Opens a new client for each request, so nothing but the token ties two calls together. An
    // empty token sends no Authorization header at all. The body is ignored for GET and DELETE,
    // and a method other than the three named goes out as POST.
    Reply Call(const std::string& method, const std::string& path, const std::string& body = {},
               const std::string& token = {}) {
        httplib::Client client("127.0.0.1", server.port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        httplib::Result r = method == "GET"      ? client.Get(path.c_str(), headers)
                            : method == "PUT"    ? client.Put(path.c_str(), headers, body, "application/json")
                            : method == "DELETE" ? client.Delete(path.c_str(), headers)
                                                 : client.Post(path.c_str(), headers, body, "application/json");
        if (!r) return {};
        // With exceptions turned off, an answer that is not JSON becomes a discarded value, which
        // is neither an object nor null, and the test's own checks report it.
        return {r->status, json::parse(r->body, nullptr, false)};
    }
    // All names share the default secret, so signing in twice under one name reaches the same
    // account.
    std::string SignIn(const std::string& name, const std::string& secret = "a-secret-of-twenty-chars") {
        Reply r = Call("POST", "/v1/signin", json{{"name", name}, {"secret", secret}}.dump());
        EXPECT_EQ(r.status, 200) << r.body.dump();
        return r.body.value("token", std::string());
    }
    Reply Submit(const std::string& token, long long score) {
        return Call("POST", "/v1/leaderboards/ranking/scores", json{{"score", score}}.dump(), token);
    }

    // The order matters: the folder is made before the server that keeps its data there, and is
    // removed only after the server is gone.
    TempFolder dir;
    ServicesServer server{dir.str()};
};

// Tests the index alone, with no server. The order is score downwards, then seq upwards; the order
// of the Insert calls has no say.
TEST(RankIndexTest, PlacesScoresBestFirstWithTiesInArrivalOrder) {
    constexpr long long kTop = server::RankIndex::kMaxScore;
    server::RankIndex index;
    // (score, seq, account); seq 3 arrives after seq 4, as a rebuild may deliver it.
    const long long entries[][3] = {{50, 1, 11}, {10, 2, 12}, {30, 4, 14}, {30, 3, 13}, {0, 5, 15}, {kTop, 6, 16},
                                    {30, 7, 17}, {-1, 8, 18}, {kTop + 1, 9, 19}};
    // Both ends of the range are held, 0 and kTop. The scores just outside, -1 and kTop + 1, are
    // dropped without an error.
    for (const auto& e : entries) index.Insert(e[0], e[1], e[2]);
    EXPECT_EQ(index.total(), 7);  // the two out of range are not held
    EXPECT_EQ(index.CountAbove(kTop), 0);
    // Counts strictly greater scores: kTop and 50, but none of the three entries on 30.
    EXPECT_EQ(index.CountAbove(30), 2);
    EXPECT_EQ(index.CountAbove(0), 6);

    // The three on 30 stand by seq 3, 4, 7, which gives accounts 13, 14, 17, although seq 4 was
    // inserted before seq 3.
    const long long accountAt[] = {16, 11, 13, 14, 17, 12, 15};
    for (long long place = 1; place <= 7; ++place) {
        const auto entry = index.At(place);
        ASSERT_TRUE(entry) << place;
        EXPECT_EQ(entry->account, accountAt[place - 1]) << place;
        // For an entry that is held, PlaceOf must undo At.
        EXPECT_EQ(index.PlaceOf(entry->score, entry->seq), place);
    }
    // Places run from 1 to the total; outside them there is no entry.
    EXPECT_FALSE(index.At(0));
    EXPECT_FALSE(index.At(8));
    // PlaceOf also answers for an entry that is not held: 2 above, 3 ties before it, so place 6.
    EXPECT_EQ(index.PlaceOf(30, 100), 6);  // a newcomer on 30 would come after every 30 held

    // Score and seq must both belong to one entry: 30 is held but not with seq 100, and seq 3 is
    // held but not on 31.
    EXPECT_FALSE(index.Erase(30, 100));
    EXPECT_FALSE(index.Erase(31, 3));
    ASSERT_TRUE(index.Erase(30, 3));  // the first of the ties leaves: the others move up
    EXPECT_EQ(index.total(), 6);
    // Left are kTop, 50, 30, 30, 10, 0, so accounts 14 and 17 take places 3 and 4, and the 10
    // moves from 6 to 5.
    EXPECT_EQ(index.At(3)->account, 14);
    EXPECT_EQ(index.At(4)->account, 17);
    EXPECT_EQ(index.PlaceOf(10, 2), 5);
    // Removes the entry at the very top of the score range; the 50 has to follow it as first.
    ASSERT_TRUE(index.Erase(kTop, 6));
    EXPECT_EQ(index.At(1)->account, 11);
}

TEST_F(ServerApiTest, RanksBestScoresWithTiesToWhoGotThereFirst) {
    const std::string ann = SignIn("Ann"), bob = SignIn("Bob"), cid = SignIn("Cid");
    // A rank is the place at the moment of the answer: Ann is first while alone, then Bob's 50
    // passes her, and she reads 2 further down.
    EXPECT_EQ(Submit(ann, 30).body["rank"], 1);
    EXPECT_EQ(Submit(bob, 50).body["rank"], 1);
    EXPECT_EQ(Submit(cid, 30).body["rank"], 3);  // same score as Ann, later
    Reply lower = Submit(bob, 5);                 // a worse run keeps the best
    EXPECT_EQ(lower.body["score"], 50);
    EXPECT_EQ(lower.body["rank"], 1);
    EXPECT_EQ(Call("GET", "/v1/leaderboards/ranking/me", {}, ann).body["rank"], 2);

    // One before and one after rank 2 gives ranks 1 to 3.
    Reply around = Call("GET", "/v1/leaderboards/ranking/around?rank=2&before=1&after=1", {}, ann);
    ASSERT_EQ(around.status, 200);
    ASSERT_EQ(around.body["scores"].size(), 3u);
    EXPECT_EQ(around.body["scores"][0]["name"], "Bob");
    EXPECT_EQ(around.body["scores"][1]["name"], "Ann");
    EXPECT_EQ(around.body["scores"][2]["name"], "Cid");
    EXPECT_EQ(around.body["scores"][2]["rank"], 3);

    // The top player has no one ahead; the window is cut at the ends.
    Reply top = Call("GET", "/v1/leaderboards/ranking/around?rank=1&before=1&after=1", {}, bob);
    // Nobody stands before rank 1, so the same window holds two entries and is not filled up from
    // below.
    ASSERT_EQ(top.body["scores"].size(), 2u);
    EXPECT_EQ(top.body["scores"][0]["rank"], 1);

    // The id from the board is what the profile request takes, and Cid may ask for Bob's profile.
    const std::string id = around.body["scores"][0]["player_id"];
    Reply profiles = Call("GET", "/v1/profiles?ids=" + id, {}, cid);
    ASSERT_EQ(profiles.body["profiles"].size(), 1u);
    EXPECT_EQ(profiles.body["profiles"][0]["name"], "Bob");
    // 32 x 32 x 4 is 4,096 bytes; Base64 writes 4 characters for every 3 bytes begun, so 1,366 x 4
    // = 5,464.
    EXPECT_EQ(profiles.body["profiles"][0]["avatar"].get<std::string>().size(), 5464u);  // Base64 of 32x32 RGBA
}

// Both tokens are used after the second sign-in, which shows that a new one does not cancel the
// one before.
TEST_F(ServerApiTest, ANameIsKeptForItsSecretAndEachSignInGetsItsOwnToken) {
    const std::string first = SignIn("Ann");
    const std::string second = SignIn("Ann");
    EXPECT_NE(first, second);
    EXPECT_EQ(Call("GET", "/v1/savedgames/Zorvik", {}, first).status, 200);
    EXPECT_EQ(Call("GET", "/v1/savedgames/Zorvik", {}, second).status, 200);
    // The same name in another case is the same account: impersonation is refused.
    Reply other = Call("POST", "/v1/signin", json{{"name", "ANN"}, {"secret", "somebody-elses-secret"}}.dump());
    EXPECT_EQ(other.status, 403);
    EXPECT_TRUE(other.body["error"].is_string());
}

TEST_F(ServerApiTest, ASavedGameBelongsToOneAccountAndCarriesAVersion) {
    const std::string ann = SignIn("Ann"), bob = SignIn("Bob");
    // A base_version of 0 says that the writer saw no saved game. The first write makes version 1,
    // so sending this same body again must be a conflict.
    const std::string data = json{{"base_version", 0}, {"data", "aGVsbG8="}}.dump();
    Reply written = Call("PUT", "/v1/savedgames/Zorvik", data, ann);
    ASSERT_EQ(written.status, 200);
    EXPECT_EQ(written.body["version"], 1);
    EXPECT_EQ(Call("GET", "/v1/savedgames/Zorvik", {}, ann).body["data"], "aGVsbG8=");
    // Bob reaches only his own saved game of that name, which does not exist.
    Reply bobs = Call("GET", "/v1/savedgames/Zorvik", {}, bob);
    EXPECT_TRUE(bobs.body["data"].is_null());
    EXPECT_EQ(bobs.body["version"], 0);
    // A write over a version it did not read is a conflict, and changes nothing.
    Reply stale = Call("PUT", "/v1/savedgames/Zorvik", data, ann);
    EXPECT_EQ(stale.status, 409);
    // The refusal carries the version now stored, still 1, so the writer can tell what it missed.
    EXPECT_EQ(stale.body["version"], 1);
    EXPECT_EQ(Call("DELETE", "/v1/savedgames/Zorvik", {}, ann).status, 200);
    // After the delete the data reads as null, just as for Bob, who never saved.
    EXPECT_TRUE(Call("GET", "/v1/savedgames/Zorvik", {}, ann).body["data"].is_null());
}

// Every row must be refused with its status and a JSON object that holds an error text; one good
// request at the end shows that the server still answers.
TEST_F(ServerApiTest, BadInputIsRefusedWithAReasonAndTheServerGoesOn) {
    const std::string ann = SignIn("Ann");
    const std::string wrong(64, 'a');
    // Two limits are told apart. This body of 2 MiB is refused for its size with 413, whatever it
    // contains.
    const std::string huge(2 * 1024 * 1024, 'x');
    // This one is valid JSON below that size. Its 1,400,000 Base64 characters decode to 1,050,000
    // bytes, just over the 1,048,576 of 1 MiB, so the saved game's own limit answers with 400.
    const std::string bigSave = json{{"base_version", 0}, {"data", std::string(1400000, 'A')}}.dump();
    struct Case {
        const char* what;
        std::string method, path, body, token;
        int status;
    };
    // Some rows sit right at a limit: 33 characters in a name, kMaxScore + 1 as a score. The
    // invalid UTF-8 is a byte that opens a two-byte sequence followed by one that cannot continue
    // it; it is joined by hand because the JSON library's dump() throws on such text. The 100,000
    // open brackets test that deep nesting is answered and does not use up the stack.
    const Case cases[] = {
        {"no token", "GET", "/v1/leaderboards/ranking/me", "", "", 401},
        {"wrong token", "GET", "/v1/leaderboards/ranking/me", "", wrong, 401},
        {"short token", "GET", "/v1/savedgames/Zorvik", "", "abc", 401},
        {"broken JSON", "POST", "/v1/leaderboards/ranking/scores", "{\"score\":", ann, 400},
        {"not an object", "POST", "/v1/signin", "[1,2]", "", 400},
        {"oversized body", "POST", "/v1/leaderboards/ranking/scores", huge, ann, 413},
        {"saved game over 1 MiB", "PUT", "/v1/savedgames/Zorvik", bigSave, ann, 400},
        {"not Base64", "PUT", "/v1/savedgames/Zorvik", R"({"base_version":0,"data":"@@@"})", ann, 400},
        {"control character in a name", "POST", "/v1/signin",
         json{{"name", "Ann\x07"}, {"secret", "a-secret-of-twenty-chars"}}.dump(), "", 400},
        {"name of 33 characters", "POST", "/v1/signin",
         json{{"name", std::string(33, 'n')}, {"secret", "a-secret-of-twenty-chars"}}.dump(), "", 400},
        {"invalid UTF-8 name", "POST", "/v1/signin",
         std::string(R"({"name":"A)") + "\xC3\x28" + R"(","secret":"a-secret-of-twenty-chars"})", "", 400},
        {"short secret", "POST", "/v1/signin", R"({"name":"Zed","secret":"short"})", "", 400},
        {"negative score", "POST", "/v1/leaderboards/ranking/scores", R"({"score":-1})", ann, 400},
        {"huge score", "POST", "/v1/leaderboards/ranking/scores", R"({"score":99999999999999999999})", ann, 400},
        {"score past the maximum", "POST", "/v1/leaderboards/ranking/scores",
         json{{"score", server::RankIndex::kMaxScore + 1}}.dump(), ann, 400},
        {"fractional score", "POST", "/v1/leaderboards/ranking/scores", R"({"score":1.5})", ann, 400},
        {"unknown board", "POST", "/v1/leaderboards/other/scores", R"({"score":1})", ann, 404},
        {"window too wide", "GET", "/v1/leaderboards/ranking/around?rank=1&before=500", "", ann, 400},
        {"bad profile ids", "GET", "/v1/profiles?ids=1,x", "", ann, 400},
        {"bad saved game name", "GET", "/v1/savedgames/.hidden", "", ann, 400},
        {"unknown path", "GET", "/v2/anything", "", "", 404},
        {"nested 100,000 deep", "POST", "/v1/leaderboards/ranking/scores", std::string(100000, '['), ann, 400},
        {"achievements not a list", "PUT", "/v1/achievements", R"({"achievements":{}})", ann, 400},
        {"achievement key with a slash", "PUT", "/v1/achievements",
         R"({"achievements":[{"key":"a/b","progress":1,"achieved":false}]})", ann, 400},
        {"negative progress", "PUT", "/v1/achievements",
         R"({"achievements":[{"key":"Score100","progress":-1,"achieved":false}]})", ann, 400},
        {"achieved not a flag", "PUT", "/v1/achievements",
         R"({"achievements":[{"key":"Score100","progress":1,"achieved":1}]})", ann, 400},
        {"achievements without a token", "GET", "/v1/achievements", "", "", 401},
    };
    for (const Case& c : cases) {
        Reply r = Call(c.method, c.path, c.body, c.token);
        EXPECT_EQ(r.status, c.status) << c.what;
        // is_object comes first because [] with a key throws on a value such as a list. A missing
        // error reads as null and fails is_string.
        EXPECT_TRUE(r.body.is_object() && r.body["error"].is_string()) << c.what << ": " << r.body.dump();
    }
    EXPECT_EQ(Submit(ann, 7).status, 200);  // still serving
}

TEST_F(ServerApiTest, AchievementsMergeWithoutTakingAnythingBack) {
    const std::string ann = SignIn("Ann"), bob = SignIn("Bob");
    // Wraps the list in the object the API expects and hands back the reply, which holds the
    // merged list.
    auto report = [&](const std::string& token, json list) {
        return Call("PUT", "/v1/achievements", json{{"achievements", std::move(list)}}.dump(), token);
    };
    // The JSON library reads braces of key and value pairs as an object, and a list of such
    // objects as an array.
    Reply first = report(ann, {{{"key", "Score100"}, {"progress", 40}, {"achieved", false}},
                               {{"key", "FirstRun"}, {"progress", 1}, {"achieved", true}}});
    ASSERT_EQ(first.status, 200) << first.body.dump();
    // A machine that is behind reports less: the services keep the better of each.
    Reply behind = report(ann, {{{"key", "Score100"}, {"progress", 10}, {"achieved", false}},
                                {{"key", "FirstRun"}, {"progress", 0}, {"achieved", false}}});
    ASSERT_EQ(behind.status, 200);
    // Each field is merged by itself: progress keeps the greater of 40 and 10 and of 1 and 0, and
    // achieved stays true once it was. FirstRun comes first here although it was reported second.
    // Arrays compare in order, so the order counts; 40 and 40.0 compare equal.
    const json expected = json::array({{{"key", "FirstRun"}, {"progress", 1.0}, {"achieved", true}},
                                        {{"key", "Score100"}, {"progress", 40.0}, {"achieved", false}}});
    EXPECT_EQ(behind.body["achievements"], expected);
    EXPECT_EQ(Call("GET", "/v1/achievements", {}, ann).body["achievements"], expected);
    // An account with no reports gets an empty list, not null.
    EXPECT_EQ(Call("GET", "/v1/achievements", {}, bob).body["achievements"], json::array());  // each account its own
}

TEST_F(ServerApiTest, AnAccountOverItsRequestRateIsAskedToSlowDown) {
    TempFolder other;
    // The tight limits go to a server of their own on its own folder, so the fixture's server
    // keeps its usual ones.
    server::ApiOptions tight;
    tight.requestsPerSecond = 0.1;
    tight.requestBurst = 3;
    ServicesServer slow(other.str(), tight);
    httplib::Client client("127.0.0.1", slow.port());
    auto r = client.Post("/v1/signin", json{{"name", "Ann"}, {"secret", "a-secret-of-twenty-chars"}}.dump(),
                         "application/json");
    ASSERT_TRUE(r);
    const std::string token = json::parse(r->body)["token"];
    httplib::Headers auth{{"Authorization", "Bearer " + token}};
    int limited = 0;
    // A burst of 3 lets three of the five requests through and the other two get 429; the sign-in
    // is not counted against the account. At 0.1 a second one more request is earned only after
    // ten seconds, so the count holds as long as the loop is quicker than that.
    for (int i = 0; i < 5; ++i) limited += client.Get("/v1/savedgames/Zorvik", auth)->status == 429;
    EXPECT_EQ(limited, 2);
}

// The second server opens the folder while the first is still running, so what it knows of Ann can
// only come from the stored data. Its store is asked directly, without HTTP or a token.
TEST_F(ServerApiTest, ScoresAndAccountsOutliveARestart) {
    const std::string ann = SignIn("Ann");
    Submit(ann, 12);
    {
        ServicesServer again(dir.str());  // a second process on the same database
        EXPECT_EQ(again.store().ScoreCount("ranking"), 1);
        auto top = again.store().ScoresAt("ranking", 1, 1);
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0].name, "Ann");
        EXPECT_EQ(top[0].score, 12);
    }
}

}  // namespace
