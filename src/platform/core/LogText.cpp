/*
 * Checks and escapes text one UTF-8 sequence at a time. Utf8Length decodes and validates the
 * sequence at the front; IsValidUtf8 stops at the first failure, while LogText writes the failing
 * byte as hex and carries on.
 */
#include "platform/core/LogText.h"

#include <algorithm>
#include <cstdint>

namespace zorvik {
namespace {

// The length of the UTF-8 sequence at the start of `s` (1 to 4), or 0 when the
// bytes there are not one: overlong forms, surrogates and values past U+10FFFF
// are refused like stray bytes.
std::size_t Utf8Length(std::string_view s, std::uint32_t& codePoint) {
    // Reads s[0] unchecked, so `s` must not be empty; both callers loop only while bytes remain.
    const auto c = static_cast<unsigned char>(s[0]);
    std::size_t n;
    if (c < 0x80) {
        codePoint = c;
        return 1;
    }
    if ((c >> 5) == 0x6) {
        n = 2;
        codePoint = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
        n = 3;
        codePoint = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
        n = 4;
        codePoint = c & 0x07;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[k]);
        if ((cc >> 6) != 0x2) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (cc & 0x3F);
    }
    // The bit patterns alone would let C0 80 through as 0; a two-byte form must reach 0x80.
    if ((n == 2 && codePoint < 0x80) || (n == 3 && codePoint < 0x800) || (n == 4 && codePoint < 0x10000) ||
        codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return n;
}

void AppendHex(std::string& out, unsigned char c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t codePoint = 0;
        const std::size_t n = Utf8Length(text.substr(i), codePoint);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string LogText(std::string_view bytes, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(bytes.size(), maxBytes) + 16);
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint32_t codePoint = 0;
        const std::size_t n = Utf8Length(bytes.substr(i), codePoint);
        // The limit counts input bytes, not the longer escaped output. With maxBytes 80, a
        // two-byte character at offset 79 would end at 81, so it is left out whole.
        if (i + (n == 0 ? 1 : n) > maxBytes) break;
        if (n == 0) {
            AppendHex(out, static_cast<unsigned char>(bytes[i]));
            // Skipping just one byte lets decoding pick up again at the next valid character.
            ++i;
            continue;
        }
        switch (codePoint) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            default:
                if (codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint <= 0x9F)) {
                    // C1 controls take two bytes in UTF-8, so U+0085 comes out as \xc2\x85.
                    for (std::size_t k = 0; k < n; ++k) AppendHex(out, static_cast<unsigned char>(bytes[i + k]));
                } else {
                    out.append(bytes.substr(i, n));
                }
        }
        i += n;
    }
    // Bytes remain only when the limit broke the loop, so text that fits gets no suffix.
    if (i < bytes.size()) out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

}  // namespace zorvik
