/*
 * Turns the server's raw answers into values the rest of the game can use. FromBody first makes a
 * status and a JSON object out of the bytes, and each Read function then picks out the members its
 * request expects. Wrong shapes end as an error text or an empty optional, so callers never meet a
 * half-read value. Score and achievement lists are taken whole or not at all, while profiles are
 * read entry by entry. Saved game records also pass through Base64 decoding, a size limit and the
 * game's own check. Nothing here keeps state between calls.
 */
#include "platform/services/ServicesAnswer.h"

#include <openssl/evp.h>

#include "platform/json/JsonText.h"
#include "platform/json/NumberCast.h"
#include "platform/services/Avatar.h"

namespace zorvik {
using json = nlohmann::json;

namespace {

// Every four characters decode to three bytes, so the buffer is sized from the text before
// decoding. The padding is then cut off again: "TWE=" decodes to 3 bytes and keeps 2 ("Ma"), and
// "TQ==" keeps 1 ("M"). An empty text gives an empty string, not nullopt.
std::optional<std::string> FromBase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // DecodeBlock counts padding as zero bytes.
    std::size_t size = static_cast<std::size_t>(n);
    if (!text.empty() && text.back() == '=') --size;
    if (text.size() > 1 && text[text.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

// Rank and score must both be present as integers that fit, or there is no score at all. The
// player's id and name are optional and keep their defaults when missing or not text.
std::optional<LeaderboardScore> ScoreFrom(const json& j) {
    if (!j.is_object()) return std::nullopt;
    auto rank = j.find("rank");
    auto score = j.find("score");
    if (rank == j.end() || score == j.end()) return std::nullopt;
    const std::optional<long long> rankValue = JsonInteger<long long>(*rank), scoreValue = JsonInteger<long long>(*score);
    if (!rankValue || !scoreValue) return std::nullopt;
    LeaderboardScore s;
    s.rank = *rankValue;
    s.score = *scoreValue;
    if (auto id = j.find("player_id"); id != j.end() && id->is_string()) s.playerId = id->get<std::string>();
    if (auto name = j.find("name"); name != j.end() && name->is_string()) s.playerName = name->get<std::string>();
    return s;
}

// A saved game's version as the server numbers them, from 0 up.
std::optional<long long> VersionOf(const json& body) {
    auto it = body.find("version");
    return it != body.end() ? JsonInteger<long long>(*it, 0) : std::nullopt;
}

// The member `key` of an object body, or null.
const json& MemberOrNull(const json& body, const char* key) {
    // Static because a reference to it is returned and has to outlive the call. Callers can then
    // test the kind of a missing member directly, as null is neither a string nor an array.
    static const json null;
    if (!body.is_object()) return null;
    auto it = body.find(key);
    return it != body.end() ? *it : null;
}

// The most base64 text a saved game within the size limit can take.
constexpr std::size_t kMaxSavedGameText = 4 * ((SavedGameClient::kMaxBytes + 2) / 3);

}  // namespace

std::string ServicesAnswer::error() const {
    if (ok()) return {};
    // An empty reason would read as success to every caller.
    const json& reason = MemberOrNull(body, "error");
    // Only a 4xx with a non-empty text is passed on in the server's words. A 403 with a reason
    // shows that reason, whereas a 429, a 500 or status 0 gives the offline text even when the
    // body has an "error".
    if (status >= 400 && status < 500 && status != 429 && reason.is_string() && !reason.get_ref<const std::string&>().empty())
        return reason.get<std::string>();
    return GameServices::kUnreachable;
}

ServicesAnswer ServicesAnswer::FromBody(int status, std::string_view bytes) {
    ServicesAnswer answer;
    std::optional<json> parsed = ParseJson(bytes);
    if (!parsed || !parsed->is_object()) return answer;  // garbage counts as no answer
    // The status is copied only once the body has proved to be an object. A 200 with the body "[]"
    // therefore keeps status 0 and ok() is false.
    answer.status = status;
    answer.body = std::move(*parsed);
    return answer;
}

bool DeclaredLengthWithin(const std::string& value, std::size_t limit) {
    // Nineteen digits at most reach 9999999999999999999, which is below 2^64, so stoull cannot
    // overflow and throw. The digits-only test also rules out signs and spaces, which stoull would
    // accept.
    if (value.empty() || value.size() > 19 || value.find_first_not_of("0123456789") != std::string::npos) return false;
    return std::stoull(value) <= limit;
}

std::optional<ServicesSession> ReadSignIn(const ServicesAnswer& answer, const std::string& name) {
    // The token is the one member a sign-in cannot do without. Checking its kind here also makes
    // the lookup below valid, since operator[] on a const object requires the key to exist.
    if (!answer.ok() || !MemberOrNull(answer.body, "token").is_string()) return std::nullopt;
    ServicesSession session;
    session.token = answer.body["token"].get<std::string>();
    session.player.id = TextOr(answer.body, "player_id", {});
    session.player.name = TextOr(answer.body, "name", name);
    return session;
}

ServicesRead<std::optional<LeaderboardScore>> ReadSubmittedScore(const ServicesAnswer& answer) {
    auto best = answer.ok() ? ScoreFrom(answer.body) : std::nullopt;
    // Three cases meet here: a readable score comes with the empty error of a successful answer, a
    // failed request passes on its own error, and a success without a readable score counts as
    // unreachable.
    return {best || !answer.ok() ? answer.error() : std::string(GameServices::kUnreachable), best};
}

ServicesRead<std::optional<LeaderboardScore>> ReadPlayerScore(const ServicesAnswer& answer) {
    // Tested before anything else because a 404 is a normal result here: no error and no score.
    // Other failures give the offline text, whatever reason the server sent.
    if (answer.status == 404) return {};  // no score on the board yet
    auto mine = answer.ok() ? ScoreFrom(answer.body) : std::nullopt;
    return {mine ? std::string() : std::string(GameServices::kUnreachable), mine};
}

ServicesRead<std::vector<LeaderboardScore>> ReadScoresAround(const ServicesAnswer& answer) {
    const json& list = MemberOrNull(answer.body, "scores");
    bool good = answer.ok() && list.is_array();
    ServicesRead<std::vector<LeaderboardScore>> read;
    if (good)
        for (const json& e : list) {
            auto s = ScoreFrom(e);
            if (!s) {
                good = false;
                break;
            }
            read.value.push_back(std::move(*s));
        }
    // Entries read before the bad one are dropped too. If the third of three scores lacks its
    // rank, the caller gets an empty list and an error, not two scores.
    if (!good) read.value.clear();
    read.error = good ? std::string() : answer.ok() ? std::string(GameServices::kUnreachable) : answer.error();
    return read;
}

ServicesRead<std::vector<ProfileAnswer>> ReadProfiles(const ServicesAnswer& answer) {
    const json& list = MemberOrNull(answer.body, "profiles");
    ServicesRead<std::vector<ProfileAnswer>> read;
    if (!answer.ok() || !list.is_array()) {
        read.error = GameServices::kUnreachable;
        return read;
    }
    for (const json& p : list) {
        // One bad profile is skipped and the others are still returned, unlike the score and
        // achievement lists. Without an id, an entry could not be matched to a player.
        if (!p.is_object() || !MemberOrNull(p, "player_id").is_string()) continue;
        ProfileAnswer f{p["player_id"].get<std::string>(), TextOr(p, "name", {}), {}};
        // Pixels are kept only at exactly the size of an avatar. Missing, undecodable or wrongly
        // sized ones leave rgba empty without making the read fail.
        if (auto pixels = FromBase64(TextOr(p, "avatar", {})); pixels && pixels->size() == AvatarPixels::kBytes)
            f.rgba = std::move(*pixels);
        read.value.push_back(std::move(f));
    }
    return read;
}

ServicesRead<std::vector<ServicesAchievement>> ReadAchievements(const ServicesAnswer& answer) {
    const json& list = MemberOrNull(answer.body, "achievements");
    bool good = answer.ok() && list.is_array();
    ServicesRead<std::vector<ServicesAchievement>> read;
    if (good)
        for (const json& e : list) {
            // All three kinds are checked before the values are taken, because get would throw on
            // a wrong one. A single bad entry empties the whole list, as in ReadScoresAround.
            if (!e.is_object() || !MemberOrNull(e, "key").is_string() || !MemberOrNull(e, "progress").is_number() ||
                !MemberOrNull(e, "achieved").is_boolean()) {
                good = false;
                break;
            }
            read.value.push_back({e["key"].get<std::string>(), e["progress"].get<double>(), e["achieved"].get<bool>()});
        }
    if (!good) read.value.clear();
    read.error = good ? std::string() : answer.ok() ? std::string(GameServices::kUnreachable) : answer.error();
    return read;
}

std::optional<long long> ReadSavedGameVersion(const ServicesAnswer& answer) {
    return answer.ok() ? VersionOf(answer.body) : std::nullopt;
}

// Any status but 409 gives nullopt, so a version returned here always belongs to a refused commit,
// never to a successful one.
std::optional<long long> ReadConflictVersion(const ServicesAnswer& answer) {
    return answer.status == 409 ? VersionOf(answer.body) : std::nullopt;
}

SavedGameRecordRead CheckSavedGameText(const std::string& text, const SavedGameClient::RecordCheck& check) {
    const std::string tooLarge =
        "The cloud saved game is larger than " + std::to_string(SavedGameClient::kMaxBytes) + " bytes";
    SavedGameRecordRead read;
    // Far too long a text is refused before it is decoded.
    if (text.size() > kMaxSavedGameText) {
        read.error = tooLarge;
        read.refused = true;
        return read;
    }
    std::optional<std::string> bytes = FromBase64(text);
    // Undecodable text counts as a broken answer and leaves `refused` false. That flag is kept for
    // records that did arrive but cannot be accepted.
    if (!bytes) {
        read.error = GameServices::kUnreachable;
        return read;
    }
    // The bound on the text is rounded up to whole groups of four: 5592408 characters can decode
    // to 4194306 bytes, 2 above the limit of 4194304. The exact size therefore has to be tested
    // again after decoding.
    if (bytes->size() > SavedGameClient::kMaxBytes) {
        read.error = tooLarge;
        read.refused = true;
        return read;
    }
    std::string why;
    // An empty check accepts any bytes. On failure the bytes move into `damaged` and `bytes` stays
    // unset, so a caller cannot take them for a usable record.
    if (check && !check(*bytes, why)) {
        read.error = "The cloud saved game is damaged (" + why + ")";
        read.refused = true;
        read.damaged = std::move(bytes);
        return read;
    }
    read.bytes = std::move(bytes);
    return read;
}

SavedGameRecordRead ReadSavedGameData(const ServicesAnswer& answer, const SavedGameClient::RecordCheck& check) {
    SavedGameRecordRead read;
    read.error = answer.error();
    if (!read.error.empty()) return read;
    const json& data = MemberOrNull(answer.body, "data");
    if (data.is_string()) return CheckSavedGameText(data.get_ref<const std::string&>(), check);
    // A null or missing "data" leaves both error and bytes empty, which means never written. Any
    // other kind, such as a number, is a malformed answer.
    if (!data.is_null()) read.error = GameServices::kUnreachable;
    return read;
}

}  // namespace zorvik
