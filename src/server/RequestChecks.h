#pragma once
// What the server accepts from a request, in one place: each check says why a
// value is refused, so the answer's message can tell the caller.

#include <optional>
#include <string>
#include <string_view>

namespace zorvik::server {

constexpr std::size_t kMaxNameChars = 32;
constexpr std::size_t kMinSecretBytes = 16;
constexpr std::size_t kMaxSecretBytes = 128;
constexpr std::size_t kMaxSavedGameBytes = 1 << 20;  // 1 MiB, before Base64
constexpr std::size_t kMaxSavedGameNameBytes = 100;
constexpr int kMaxProfilesPerRequest = 50;
constexpr int kMaxWindow = 10;  // places asked for on either side of a rank
constexpr std::size_t kMaxAchievementKeyBytes = 64;
constexpr std::size_t kMaxAchievements = 256;  // per account, and per request
constexpr double kMaxAchievementProgress = 1e9;
constexpr int kMaxJsonDepth = 64;  // a request body nests no deeper

// Each returns nullopt when the value is acceptable, else the reason.
// A name: 1 to 32 characters of printable UTF-8, no leading or trailing space.
std::optional<std::string> CheckPlayerName(std::string_view name);
std::optional<std::string> CheckSecret(std::string_view secret);
// Achievement keys: 1 to 64 of letters, digits, '_', '-' and '.'.
std::optional<std::string> CheckAchievementKey(std::string_view key);
// Arrays and objects nested deeper than kMaxJsonDepth, found before the text is parsed.
bool NestsTooDeep(std::string_view json);
// Saved-game names: letters, digits, '_', '-', '.' and spaces, not starting with '.'.
std::optional<std::string> CheckSavedGameName(std::string_view name);

}  // namespace zorvik::server
