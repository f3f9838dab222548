// Feeds arbitrary bytes to the services client's readers of what the server
// answered, the ones RemoteGameServices uses on every answer: the first byte picks
// the request (sign-in, a submitted score, the player's score, the scores around a
// rank, profiles, achievements, a saved game's version or its record, or a declared
// answer length), the next two are the HTTP status, the rest is the body. Each
// answer reads as a value or as an error, never both, never a crash.
//
// The bytes are read in this process, not over a socket: a connection and two
// threads per input held the target to a few hundred inputs a second. The HTTP
// framing around the body (status line, headers, lengths, floods, endless headers)
// is the transport's, and tests/services/ServicesClientTest.cpp and
// tools/campaign-hostile put it against real sockets.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/services/Avatar.h"
#include "platform/services/RemoteGameServices.h"
#include "platform/services/ServicesAnswer.h"
#include "progression/SavedGameData.h"

using namespace zorvik;

namespace {

const std::string kUnreachable = GameServices::kUnreachable;

// The record check the game installs (SavedGameManager::Awake).
bool GameRecordCheck(std::string_view bytes, std::string& why) { return SavedGameData::FromJson(bytes, &why).has_value(); }

// What the length check must say: digits only, at most 19 of them, and no more than the limit.
bool LengthWithinByHand(const std::string& value, std::size_t limit) {
    if (value.empty() || value.size() > 19) return false;
    unsigned long long n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<unsigned long long>(c - '0');
    }
    return n <= limit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int status = ((data[1] << 8) | data[2]) % 600;
    const std::string body(reinterpret_cast<const char*>(data) + 3, size - 3);
    const ServicesAnswer answer = ServicesAnswer::FromBody(status, body);
    if (answer.status != 0 && (answer.status != status || !answer.body.is_object())) std::abort();
    if (answer.ok() != answer.error().empty()) std::abort();

    switch (data[0] % 9) {
        case 0: {
            auto session = ReadSignIn(answer, "Fuzz");
            if (session && !answer.ok()) std::abort();
            break;
        }
        case 1: {
            auto best = ReadSubmittedScore(answer);
            if (best.value.has_value() == !best.error.empty()) std::abort();
            break;
        }
        case 2: {
            auto mine = ReadPlayerScore(answer);
            if (mine.value && !mine.error.empty()) std::abort();
            if (!mine.value && mine.error.empty() && answer.status != 404) std::abort();  // none only when the server says so
            break;
        }
        case 3: {
            auto scores = ReadScoresAround(answer);
            if (!scores.error.empty() && !scores.value.empty()) std::abort();
            break;
        }
        case 4: {
            auto profiles = ReadProfiles(answer);
            if (!profiles.error.empty() && (profiles.error != kUnreachable || !profiles.value.empty())) std::abort();
            for (const ProfileAnswer& p : profiles.value)
                if (!p.rgba.empty() && p.rgba.size() != AvatarPixels::kBytes) std::abort();
            break;
        }
        case 5: {
            auto achievements = ReadAchievements(answer);
            if (!achievements.error.empty() && !achievements.value.empty()) std::abort();
            break;
        }
        case 6: {
            auto version = ReadSavedGameVersion(answer);
            auto conflict = ReadConflictVersion(answer);
            if ((version && (*version < 0 || !answer.ok())) || (conflict && (*conflict < 0 || answer.status != 409)))
                std::abort();
            break;
        }
        case 7: {
            auto record = ReadSavedGameData(answer, &GameRecordCheck);
            if (record.bytes && (!record.error.empty() || record.refused)) std::abort();
            if (record.bytes) {
                std::string why;
                if (!GameRecordCheck(*record.bytes, why) || record.bytes->size() > SavedGameClient::kMaxBytes) std::abort();
            }
            if (record.damaged && (!record.refused || record.error.empty())) std::abort();
            if (record.refused && record.error.empty()) std::abort();
            break;
        }
        case 8: {
            const std::size_t limit = (data[1] & 1) ? kMaxSavedGameAnswerBytes : kMaxAnswerBytes;
            if (DeclaredLengthWithin(body, limit) != LengthWithinByHand(body, limit)) std::abort();
            break;
        }
    }
    return 0;
}
