#pragma once
// How the services client reads what the server answered: the status and JSON body
// of an answer, then the members each request expects. An answer out of shape
// (garbage, a member of the wrong kind, a number out of range) reads as
// GameServices::kUnreachable, like no answer, and never as a value. The transport
// (RemoteGameServices) brings the bytes in; everything the server says is read here.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/GameServices.h"
#include "platform/services/SavedGames.h"

namespace zorvik {

struct ServicesAnswer {
    int status = 0;  // 0: down, cut off, or not a JSON object
    nlohmann::json body;

    bool ok() const { return status >= 200 && status < 300; }
    // What a caller is told: the offline text for anything but a refusal the server explained.
    std::string error() const;

    // An answer from its HTTP status and the bytes of its body; a body that is not
    // a JSON object counts as no answer.
    static ServicesAnswer FromBody(int status, std::string_view bytes);
};

// Whether a Content-Length value is a plain decimal number no larger than `limit`
// (a value that is not one is refused like one too large).
bool DeclaredLengthWithin(const std::string& value, std::size_t limit);

// What a request gives its caller: `error` empty on success.
template <class T>
struct ServicesRead {
    std::string error;
    T value{};
};

struct ServicesSession {
    std::string token;
    SignedInPlayer player;
};
// A sign-in answer's token and player; `name` is the player's own when the answer gives none.
std::optional<ServicesSession> ReadSignIn(const ServicesAnswer& answer, const std::string& name);

// The best score after a submission, and the player's own score (nullopt without one).
ServicesRead<std::optional<LeaderboardScore>> ReadSubmittedScore(const ServicesAnswer& answer);
ServicesRead<std::optional<LeaderboardScore>> ReadPlayerScore(const ServicesAnswer& answer);
// All the scores around a rank, or none when any of them is out of shape.
ServicesRead<std::vector<LeaderboardScore>> ReadScoresAround(const ServicesAnswer& answer);

// A profile as the answer gives it; `rgba` is the avatar's pixels when the answer
// carries a whole one (empty: the game draws one from the name).
struct ProfileAnswer {
    std::string id, name, rgba;
};
ServicesRead<std::vector<ProfileAnswer>> ReadProfiles(const ServicesAnswer& answer);

ServicesRead<std::vector<ServicesAchievement>> ReadAchievements(const ServicesAnswer& answer);

// The saved game's version in a successful answer (opened or written), from 0 up.
std::optional<long long> ReadSavedGameVersion(const ServicesAnswer& answer);
// The version someone else wrote, when a commit was refused as stale (409).
std::optional<long long> ReadConflictVersion(const ServicesAnswer& answer);

// A saved game's record as the server holds it. `refused`: the record came but is too
// large or fails the game's check (worth a log line); `damaged` then holds the decoded
// bytes that fail the check, for the caller to keep before anything is written over them.
struct SavedGameRecordRead {
    std::string error;
    std::optional<std::string> bytes;
    bool refused = false;
    std::optional<std::string> damaged;
};
// The "data" member (Base64) of a saved game's answer: null is a game never written
// (no bytes, no error).
SavedGameRecordRead ReadSavedGameData(const ServicesAnswer& answer, const SavedGameClient::RecordCheck& check);
// One record's Base64 text: within the size limit, decoded, and passing `check`.
SavedGameRecordRead CheckSavedGameText(const std::string& text, const SavedGameClient::RecordCheck& check);

}  // namespace zorvik
