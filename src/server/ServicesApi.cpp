/*
 * Answers the game's HTTP requests from the store, as JSON. Register sets up the server and binds
 * the list from Routes, whose entries each call one static function of Handlers. Apart from
 * sign-in, the handlers authenticate first, then check path, query and body, and touch the
 * requested data only once these pass. The helpers that return an optional have already written
 * the refusal when it is empty, so a handler just returns. Sign-in hands out the token that the
 * other requests must carry.
 */
#include "server/ServicesApi.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <chrono>

#include "platform/services/Avatar.h"
#include "server/RankIndex.h"
#include "server/RequestChecks.h"
#include "server/Secrets.h"

namespace zorvik::server {
namespace {

using json = nlohmann::json;

// 1 MiB becomes 1398104 characters of Base64, and the limit is 1572864 bytes. Raising
// kMaxSavedGameBytes means raising this too.
constexpr std::size_t kMaxBodyBytes = 1536 * 1024;  // a 1 MiB saved game in Base64, with room for the JSON
constexpr std::size_t kThreads = 64;

// Wall-clock time, used both to set a session's expiry and to test it, so the two stay comparable.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// dump() throws on text that isn't valid UTF-8, so strings that come from a request need checking
// before they are echoed or stored for later answers.
void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& why) { Reply(res, status, {{"error", why}}); }

// The request's JSON object, or nullopt after answering 400.
std::optional<json> Body(const httplib::Request& req, httplib::Response& res) {
    // Looks at the raw text, so a deeply nested body is turned away before any JSON value is
    // built.
    if (NestsTooDeep(req.body)) {
        Refuse(res, 400, "the body nests deeper than 64 levels");
        return std::nullopt;
    }
    // The last argument turns exceptions off: bad text yields a discarded value, which is answered
    // with 400 instead of reaching the exception handler as a 500.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded()) {
        Refuse(res, 400, "malformed JSON");
        return std::nullopt;
    }
    if (!body.is_object()) {
        Refuse(res, 400, "the body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

// A string field, or nullopt after answering 400.
std::optional<std::string> StringField(const json& body, const char* key, httplib::Response& res) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_string()) {
        Refuse(res, 400, std::string("\"") + key + "\" must be a string");
        return std::nullopt;
    }
    return it->get<std::string>();
}

// An integer field in [low, high], or nullopt after answering 400.
std::optional<long long> IntField(const json& body, const char* key, long long low, long long high,
                                  httplib::Response& res) {
    auto it = body.find(key);
    // A number written with a fraction or exponent, such as 5.0, is held as floating point and is
    // refused here.
    if (it == body.end() || !(it->is_number_integer() || it->is_number_unsigned())) {
        Refuse(res, 400, std::string("\"") + key + "\" must be an integer");
        return std::nullopt;
    }
    // The parser keeps non-negative numbers as unsigned, and these are compared as unsigned first:
    // 18446744073709551615 would turn into -1 as a long long. That branch doesn't test `low`, so
    // `low` must be 0 or less, as it is in both uses.
    if (it->is_number_unsigned() ? it->get<unsigned long long>() > static_cast<unsigned long long>(high)
                                 : (it->get<long long>() < low || it->get<long long>() > high)) {
        Refuse(res, 400, std::string("\"") + key + "\" is out of range");
        return std::nullopt;
    }
    return it->get<long long>();
}

// A query parameter as an integer in [low, high] (absent: `fallback`), or nullopt after answering 400.
std::optional<long long> IntParam(const httplib::Request& req, const char* key, long long fallback, long long low,
                                  long long high, httplib::Response& res) {
    if (!req.has_param(key)) return fallback;
    const std::string text = req.get_param_value(key);
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses text left over after the digits, such as "5x"; an empty value fails
    // through `ec`.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        Refuse(res, 400, std::string("\"") + key + "\" must be an integer from " + std::to_string(low) + " to " +
                             std::to_string(high));
        return std::nullopt;
    }
    return value;
}

std::string Base64(const std::string& bytes) {
    // The encoded length includes a terminator, which is taken off below.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();  // the terminator
    return out;
}

std::optional<std::string> FromBase64(const std::string& text, std::size_t limit) {
    // Four characters give at most three bytes, and the extra 3 cover an incomplete last group: 10
    // characters reserve 9 bytes.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    std::size_t n = 0;
    // With null for both the ignore list and the end pointer, whitespace or trailing text makes
    // decoding fail. This variant also requires the "=" padding.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &n, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        n > limit)
        return std::nullopt;
    out.resize(n);
    return out;
}

json AchievementsJson(const std::vector<AchievementRecord>& list) {
    json out = json::array();
    for (const AchievementRecord& a : list)
        out.push_back({{"key", a.key}, {"progress", a.progress}, {"achieved", a.achieved}});
    return {{"achievements", std::move(out)}};
}

json ScoreJson(const RankedScore& s) {
    // Ids go out as strings, so a reader that holds numbers as doubles can't round a large one.
    return {{"rank", s.rank}, {"player_id", std::to_string(s.accountId)}, {"name", s.name}, {"score", s.score}};
}

}  // namespace

struct ServicesApi::Handlers {
    // The signed-in account of the request, or nullopt after answering 401 or 429.
    static std::optional<Account> Authenticate(ServicesApi& api, const httplib::Request& req, httplib::Response& res) {
        const std::string header = req.get_header_value("Authorization");
        constexpr std::string_view kBearer = "Bearer ";
        const std::string token = header.rfind(kBearer, 0) == 0 ? header.substr(kBearer.size()) : std::string();
        std::optional<Account> account;
        // NewToken makes 64 characters, so any other length is refused without asking the store.
        // The store is searched by digest, never by the token itself.
        if (token.size() == 64) account = api.store_.SessionAccount(Secrets::TokenDigest(token), NowSeconds());
        if (!account) {
            Refuse(res, 401, "sign in first: the token is missing, wrong or expired");
            return std::nullopt;
        }
        // Counted per account, so all its sessions share one bucket. Requests with a bad token
        // never get this far and use up nobody's allowance.
        if (!api.accountRate_.Allow(std::to_string(account->id))) {
            Refuse(res, 429, "too many requests; slow down");
            return std::nullopt;
        }
        return account;
    }

    // The board named in the path, or nullopt after answering 404.
    static std::optional<std::string> Board(ServicesApi& api, const httplib::Request& req, httplib::Response& res) {
        // The first capture of the route's pattern, so this works only for routes built on the
        // board pattern in Routes.
        const std::string board = req.matches[1];
        if (std::find(api.options_.boards.begin(), api.options_.boards.end(), board) == api.options_.boards.end()) {
            Refuse(res, 404, "there is no leaderboard \"" + board + "\"");
            return std::nullopt;
        }
        return board;
    }

    // Signing in and registering are one request: an unknown name becomes a new account with the
    // given secret, and a known name must be shown its secret.
    static void SignIn(ServicesApi& api, const httplib::Request& req, httplib::Response& res) {
        auto body = Body(req, res);
        if (!body) return;
        auto name = StringField(*body, "name", res);
        if (!name) return;
        auto secret = StringField(*body, "secret", res);
        if (!secret) return;
        if (auto why = CheckPlayerName(*name)) return Refuse(res, 400, *why);
        if (auto why = CheckSecret(*secret)) return Refuse(res, 400, *why);
        // Comes after the cheap checks and before any hashing, so attempts over the limit cost no
        // hash. A wrong secret uses up the allowance just as a right one does.
        if (!api.signInRate_.Allow(*name)) return Refuse(res, 429, "too many sign-ins for this name; wait a moment");

        std::optional<Account> account;
        auto known = api.store_.FindAccount(*name);
        if (!known) {
            const std::string hash = Secrets::HashSecret(*secret, api.options_.secretCost);
            // An empty hash means hashing failed. It must not be stored, or the account would have
            // no secret that could verify.
            if (hash.empty()) return Refuse(res, 503, "the server is busy; try again");
            account = api.store_.CreateAccount(*name, hash);
            // Another sign-in made the name meanwhile (the same player on two
            // machines, perhaps): check the secret against that account.
            if (!account) known = api.store_.FindAccount(*name);
        }
        // Reached both for a name known from the start and for one that another request created
        // first. A freshly created account skips it, having just had its secret hashed.
        if (known) {
            if (!Secrets::VerifySecret(*secret, known->secretHash))
                return Refuse(res, 403, "this name belongs to another player");
            account = known->account;
        }
        // Still empty only when creating failed and the second lookup found nothing either.
        if (!account) return Refuse(res, 503, "the server is busy; try again");
        const std::string token = Secrets::NewToken();
        // The session is stored before the token goes out, and only as a digest, so this answer is
        // the one place the token can be read.
        api.store_.AddSession(Secrets::TokenDigest(token), account->id, NowSeconds() + api.options_.sessionSeconds);
        Reply(res, 200, {{"token", token}, {"player_id", std::to_string(account->id)}, {"name", account->name}});
    }

    static void SubmitScore(ServicesApi& api, const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(api, req, res);
        if (!account) return;
        auto board = Board(api, req, res);
        if (!board) return;
        auto body = Body(req, res);
        if (!body) return;
        // RankIndex silently ignores scores outside this range, so the limit is enforced here,
        // where the caller gets a 400.
        auto score = IntField(*body, "score", 0, RankIndex::kMaxScore, res);
        if (!score) return;
        // The answer carries the score the store returns, which need not be the one just
        // submitted.
        const RankedScore best = api.store_.SubmitScore(*board, account->id, *score);
        Reply(res, 200, {{"rank", best.rank}, {"score", best.score}});
    }

    static void MyScore(ServicesApi& api, const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(api, req, res);
        if (!account) return;
        auto board = Board(api, req, res);
        if (!board) return;
        auto mine = api.store_.PlayerScore(*board, account->id);
        // Having no score is a 404, so a caller never has to read a special rank as "none".
        if (!mine) return Refuse(res, 404, "no score on this leaderboard yet");
        Reply(res, 200, {{"rank", mine->rank}, {"score", mine->score}});
    }

    static void Around(ServicesApi& api, const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(api, req, res);
        if (!account) return;
        auto board = Board(api, req, res);
        if (!board) return;
        auto rank = IntParam(req, "rank", 1, 1, 1'000'000'000, res);
        if (!rank) return;
        auto before = IntParam(req, "before", 1, 0, kMaxWindow, res);
        if (!before) return;
        auto after = IntParam(req, "after", 1, 0, kMaxWindow, res);
        if (!after) return;
        json scores = json::array();
        // The window can begin below place 1: rank 1 with before 10 asks from -9. ScoresAt
        // therefore has to cope with places past either end. A window spans at most 21 places.
        for (const RankedScore& s : api.store_.ScoresAt(*board, *rank - *before, *rank + *after))
            scores.push_back(ScoreJson(s));
        Reply(res, 200, {{"scores", std::move(scores)}});
    }

    static void Profiles(ServicesApi& api, const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(api, req, res);
        if (!account) return;
        std::vector<AccountId> ids;
        const std::string list = req.get_param_value("ids");
        // Takes one id per comma-separated piece. "12,7,12" gives 12 and 7, a trailing comma just
        // ends the loop, and an empty piece before a comma is refused because it holds no digits.
        for (std::size_t start = 0; start < list.size();) {
            std::size_t end = list.find(',', start);
            if (end == std::string::npos) end = list.size();
            AccountId id = 0;
            auto [stop, ec] = std::from_chars(list.data() + start, list.data() + end, id);
            if (ec != std::errc() || stop != list.data() + end || id <= 0)
                return Refuse(res, 400, "\"ids\" must be player ids separated by commas");
            // Repeats are dropped before the limit is tested, so 50 counts different ids. The
            // linear search stays short because the list is bounded.
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
            if (ids.size() > static_cast<std::size_t>(kMaxProfilesPerRequest))
                return Refuse(res, 400, "at most 50 profiles at once");
            start = end + 1;
        }
        json profiles = json::array();
        for (const Account& a : api.store_.Accounts(ids)) {
            // The picture depends on the name alone and is drawn anew for each answer. The pixels
            // are sent as Base64 because JSON can't hold raw bytes.
            const AvatarPixels avatar = DrawAvatar(a.name);
            profiles.push_back({{"player_id", std::to_string(a.id)},
                                {"name", a.name},
                                {"avatar", Base64(std::string(avatar.rgba.begin(), avatar.rgba.end()))}});
        }
        Reply(res, 200, {{"profiles", std::move(profiles)}});
    }

    static void LoadAchievements(ServicesApi& api, const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(api, req, res);
        if (!account) return;
        Reply(res, 200, AchievementsJson(api.store_.Achievements(account->id)));
    }

    // The game reports its states; the answer is the account's merged list.
    static void ReportAchievements(ServicesApi& api, const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(api, req, res);
        if (!account) return;
        auto body = Body(req, res);
        if (!body) return;
        auto list = body->find("achievements");
        if (list == body->end() || !list->is_array()) return Refuse(res, 400, "\"achievements\" must be a list");
        if (list->size() > kMaxAchievements) return Refuse(res, 400, "at most 256 achievements at once");
        // The whole list is checked before anything is merged, so one bad item refuses the request
        // and leaves the stored achievements as they were.
        std::vector<AchievementRecord> reported;
        for (const json& item : *list) {
            if (!item.is_object()) return Refuse(res, 400, "each achievement must be an object");
            auto key = StringField(item, "key", res);
            if (!key) return;
            if (auto why = CheckAchievementKey(*key)) return Refuse(res, 400, *why);
            auto progress = item.find("progress");
            // Type first, then range: get<double>() throws on a value that isn't a number, and the
            // short-circuit keeps it from being called on one.
            if (progress == item.end() || !progress->is_number() || !(progress->get<double>() >= 0) ||
                progress->get<double>() > kMaxAchievementProgress)
                return Refuse(res, 400, "\"progress\" must be a number from 0 to 1e9");
            auto achieved = item.find("achieved");
            if (achieved == item.end() || !achieved->is_boolean())
                return Refuse(res, 400, "\"achieved\" must be true or false");
            reported.push_back({*key, progress->get<double>(), achieved->get<bool>()});
        }
        // The limit is passed on because the size check above bounds just one request: two reports
        // of 200 different keys each would pass it and add up to 400.
        Reply(res, 200, AchievementsJson(api.store_.MergeAchievements(account->id, reported, kMaxAchievements)));
    }

    static void ReadSavedGame(ServicesApi& api, const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(api, req, res);
        if (!account) return;
        const std::string name = req.matches[1];
        // The route lets through any character except a slash, so this check is what narrows the
        // name.
        if (auto why = CheckSavedGameName(name)) return Refuse(res, 400, *why);
        const SavedGameRecord saved = api.store_.ReadSavedGame(account->id, name);
        // A game without data is still a 200, with null for "data" and a version beside it, so the
        // caller can tell it from a game saved with empty content, which gives "".
        Reply(res, 200, {{"version", saved.version}, {"data", saved.data ? json(Base64(*saved.data)) : json()}});
    }

    // The caller names the version its copy is based on, and the store decides whether that still
    // holds. This keeps two machines from silently overwriting each other's saved game.
    static void WriteSavedGame(ServicesApi& api, const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(api, req, res);
        if (!account) return;
        const std::string name = req.matches[1];
        if (auto why = CheckSavedGameName(name)) return Refuse(res, 400, *why);
        auto body = Body(req, res);
        if (!body) return;
        // The upper bound stops one short of the largest value, so base_version + 1 can't
        // overflow.
        auto base = IntField(*body, "base_version", 0, std::numeric_limits<long long>::max() - 1, res);
        if (!base) return;
        auto encoded = StringField(*body, "data", res);
        if (!encoded) return;
        // Decoded in full before the store is called, so broken or oversized data never replaces a
        // saved game. The limit applies to the decoded bytes.
        auto data = FromBase64(*encoded, kMaxSavedGameBytes);
        if (!data) return Refuse(res, 400, "\"data\" must be Base64 of at most 1 MiB");
        const SavedGameWrite written = api.store_.WriteSavedGame(account->id, name, *base, *data);
        // The version comes from the store, so the caller learns which one it has to catch up
        // with.
        if (written.conflict)
            return Reply(res, 409, {{"error", "the saved game changed since it was read"}, {"version", written.version}});
        Reply(res, 200, {{"version", written.version}});
    }

    // Takes no base version, so unlike a write it can't be refused as a conflict. The answer is an
    // empty object whatever the store did.
    static void DeleteSavedGame(ServicesApi& api, const httplib::Request& req, httplib::Response& res) {
        auto account = Authenticate(api, req, res);
        if (!account) return;
        const std::string name = req.matches[1];
        if (auto why = CheckSavedGameName(name)) return Refuse(res, 400, *why);
        api.store_.DeleteSavedGame(account->id, name);
        Reply(res, 200, json::object());
    }
};

// The limiters read options_, as the parameter has been moved from by then. Members are
// initialised in the order the class declares them, so options_ has to be declared before both
// limiters.
ServicesApi::ServicesApi(ServicesStore& store, ApiOptions options)
    : store_(store),
      options_(std::move(options)),
      accountRate_(options_.requestsPerSecond, options_.requestBurst),
      signInRate_(options_.signInsPerSecond, options_.signInBurst) {}

// Lists the requests without needing a server. Each handler captures `this`, so the ServicesApi
// must outlive the routes and any server they are registered with.
std::vector<ServicesRoute> ServicesApi::Routes() {
    using H = Handlers;
    auto route = [this](std::string method, std::string path,
                        void (*handler)(ServicesApi&, const httplib::Request&, httplib::Response&)) {
        return ServicesRoute{std::move(method), std::move(path),
                             [this, handler](const httplib::Request& req, httplib::Response& res) { handler(*this, req, res); }};
    };
    // The paths are regular expressions, and the handlers read matches[1]. Another capture group
    // placed before this one would shift what they see.
    const std::string board = R"(/v1/leaderboards/([A-Za-z0-9_-]{1,32}))";
    // The 100 here counterpart is kMaxSavedGameNameBytes; a longer limit there has no effect until
    // this pattern allows it.
    const std::string saved = R"(/v1/savedgames/([^/]{1,100}))";
    return {
        route("POST", "/v1/signin", &H::SignIn),
        route("POST", board + "/scores", &H::SubmitScore),
        route("GET", board + "/me", &H::MyScore),
        route("GET", board + "/around", &H::Around),
        route("GET", "/v1/profiles", &H::Profiles),
        route("GET", "/v1/achievements", &H::LoadAchievements),
        route("PUT", "/v1/achievements", &H::ReportAchievements),
        route("GET", saved, &H::ReadSavedGame),
        route("PUT", saved, &H::WriteSavedGame),
        route("DELETE", saved, &H::DeleteSavedGame),
    };
}

void ServicesApi::Register(httplib::Server& server) {
    // Answers are small: sent at once, not held back waiting for more to send.
    server.set_tcp_nodelay(true);
    // A kept-alive connection holds its thread between requests: enough threads
    // for many players at once, and a bound so a crowd cannot exhaust the machine.
    server.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    // The library refuses a larger body itself, before a handler runs, and the error handler below
    // gives that 413 its message.
    server.set_payload_max_length(kMaxBodyBytes);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    // An idle connection gives its thread back after 5 seconds. A longer wait would let quiet
    // players occupy more of the 64 threads.
    server.set_keep_alive_timeout(5);
    server.set_keep_alive_max_count(1000);

    // The handles can be moved out because Routes returns a fresh list, which lives until the loop
    // ends.
    for (ServicesRoute& r : Routes()) {
        // Whatever isn't GET, POST or PUT is registered as DELETE, so a route with a new method
        // needs its own branch here.
        if (r.method == "GET") server.Get(r.path, std::move(r.handle));
        else if (r.method == "POST") server.Post(r.path, std::move(r.handle));
        else if (r.method == "PUT") server.Put(r.path, std::move(r.handle));
        else server.Delete(r.path, std::move(r.handle));
    }

    // A fault inside a handler answers 500 and leaves the server running.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
        std::string why = "internal error";
        try {
            // Rethrowing is the way to get at the exception's type and text. Something not derived
            // from std::exception leaves the plain message.
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            why += std::string(": ") + e.what();
        } catch (...) {
        }
        Refuse(res, 500, why);
    });
    // Statuses the library sets itself (unknown path, body too large) get a message too.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library also calls this for refusals the handlers wrote, so an answer that already
        // has a body must be left alone or its reason would be replaced.
        if (!res.body.empty()) return;
        const char* why = res.status == 404   ? "no such request"
                          : res.status == 413 ? "the request is too large"
                          : res.status == 400 ? "bad request"
                                              : "request refused";
        Refuse(res, res.status, why);
    });
}

}  // namespace zorvik::server
