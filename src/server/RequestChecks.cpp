/*
 * Validates request values by hand, without changing them or keeping state. The Check functions
 * stop at the first broken rule and return its message, which callers can pass straight into an
 * answer. Player names are decoded one code point at a time, while the other checks work on bytes.
 */
#include "server/RequestChecks.h"

#include <cstdint>

namespace zorvik::server {
namespace {

// The next code point of valid UTF-8 (no overlongs, surrogates or values past
// U+10FFFF), or nullopt.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // The last continuation byte sits at i + extra and must lie inside the text: a three-byte lead
    // at 0 in a two-byte text gives 2 >= 2 and is refused. Without this the loop below would read
    // past the end.
    if (i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest value that needs each length, indexed by the number of extra bytes. The bytes
    // C0 80 decode to 0, below 0x80, and so are refused as an overlong form.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    // The index moves only on success, by the whole sequence, so the caller's loop always starts
    // on a lead byte.
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Besides the ASCII and C1 controls this takes in line and paragraph separators, the marks that
// reorder text direction, and the byte order mark, all of which could change how a name displays
// without being seen.
bool IsControl(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029 ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

std::optional<std::string> CheckPlayerName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    std::size_t chars = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto cp = NextCodePoint(name, i);
        if (!cp) return "the name is not valid UTF-8";
        if (IsControl(*cp)) return "the name holds a control character";
        // Counts code points, not bytes, so an accepted name can take up to 128 bytes.
        if (++chars > kMaxNameChars) return "the name is longer than 32 characters";
    }
    if (name.front() == ' ' || name.back() == ' ') return "the name starts or ends with a space";
    return std::nullopt;
}

std::optional<std::string> CheckSecret(std::string_view secret) {
    if (secret.size() < kMinSecretBytes || secret.size() > kMaxSecretBytes)
        return "the secret must be 16 to 128 bytes";
    return std::nullopt;
}

std::optional<std::string> CheckAchievementKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxAchievementKeyBytes) return "an achievement key must be 1 to 64 characters";
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return "an achievement key holds letters, digits, '_', '-' and '.' only";
    }
    return std::nullopt;
}

// A single pass without recursion. Brackets inside strings don't count, and a backslash shields
// the next character, so an escaped quote doesn't end the string. Depth 64 passes and the 65th
// open bracket returns true. Unbalanced brackets are left for the parser to refuse.
bool NestsTooDeep(std::string_view json) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : json) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// With no slash allowed and no leading dot, names such as ".." can't get through.
std::optional<std::string> CheckSavedGameName(std::string_view name) {
    if (name.empty() || name.size() > kMaxSavedGameNameBytes || name.front() == '.')
        return "invalid saved game name";
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.' || c == ' ';
        if (!ok) return "invalid saved game name";
    }
    return std::nullopt;
}

}  // namespace zorvik::server
