#include "platform/prefs/PrefsText.h"

#include <charconv>
#include <cmath>

// The JSON library's own shortest-digits printer: the floats must come out as its dump
// printed them, digit for digit, or the checksum of every saved file would change.
#include <nlohmann/detail/conversions/to_chars.hpp>

namespace zorvik {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// A JSON string as the library printed it (UTF-8 kept as it is): only the quote, the
// backslash and the control characters are escaped. The text is valid UTF-8, so no
// byte of a multi-byte character can be mistaken for one of those.
void AppendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(kHexDigits[c >> 4]);
                    out.push_back(kHexDigits[c & 0xF]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

void AppendHexQuoted(std::string& out, std::string_view bytes) {
    out.push_back('"');
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        out.push_back(kHexDigits[c >> 4]);
        out.push_back(kHexDigits[c & 0xF]);
    }
    out.push_back('"');
}

void AppendInt(std::string& out, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace

bool PrefsTextWriter::IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t n;  // continuation bytes
        std::uint32_t cp;
        if (c < 0x80) { n = 0; cp = c; }
        else if ((c >> 5) == 0x6) { n = 1; cp = c & 0x1F; }
        else if ((c >> 4) == 0xE) { n = 2; cp = c & 0x0F; }
        else if ((c >> 3) == 0x1E) { n = 3; cp = c & 0x07; }
        else return false;
        if (s.size() - i - 1 < n) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

void PrefsTextWriter::Checksum(std::string_view text, char (&out)[16]) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    for (int i = 15; i >= 0; --i, h >>= 4) out[i] = kHexDigits[h & 0xF];
}

void PrefsTextWriter::Begin() {
    compact_.assign(1, '[');
    entries_.clear();
    count_ = 0;
}

void PrefsTextWriter::Add(const PlayerPrefs::Entry& e) {
    if (count_++ > 0) {
        compact_ += ',';
        entries_ += ",\n";
    }
    compact_ += '{';
    entries_ += "  {\n";
    bool first = true;
    // Each value is written once into the compact list and copied from there into the
    // laid-out one: the two differ only around the values.
    auto field = [&](const char* name, auto&& writeValue) {
        if (!first) {
            compact_ += ',';
            entries_ += ",\n";
        }
        first = false;
        compact_ += '"';
        compact_ += name;
        compact_ += "\":";
        entries_ += "   \"";
        entries_ += name;
        entries_ += "\": ";
        const std::size_t at = compact_.size();
        writeValue(compact_);
        entries_.append(compact_, at, std::string::npos);
    };
    auto text = [&](const char* name, const char* hexName, std::string_view value) {
        if (IsValidUtf8(value))
            field(name, [&](std::string& out) { AppendQuoted(out, value); });
        else
            field(hexName, [&](std::string& out) { AppendHexQuoted(out, value); });
    };
    text("key", "key_hex", e.key);
    switch (e.type) {
        case PlayerPrefs::Entry::Type::Int:
            field("type", [](std::string& out) { out += "\"int\""; });
            field("value", [&](std::string& out) { AppendInt(out, e.intValue); });
            break;
        case PlayerPrefs::Entry::Type::Float:
            field("type", [](std::string& out) { out += "\"float\""; });
            field("value", [&](std::string& out) {
                const float f = e.floatValue;
                if (std::isfinite(f)) {
                    char digits[64];
                    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, static_cast<double>(f));
                    out.append(digits, static_cast<std::size_t>(end - digits));
                } else {
                    out += std::isnan(f) ? "\"nan\"" : (f > 0 ? "\"inf\"" : "\"-inf\"");
                }
            });
            break;
        case PlayerPrefs::Entry::Type::String:
            field("type", [](std::string& out) { out += "\"string\""; });
            text("value", "value_hex", e.stringValue);
            break;
    }
    compact_ += '}';
    entries_ += "\n  }";
}

const std::string& PrefsTextWriter::Finish() {
    compact_ += ']';
    char sum[16];
    Checksum(compact_, sum);
    text_.assign("{\n \"format\": ");
    AppendQuoted(text_, kFormat);
    text_ += ",\n \"version\": ";
    AppendInt(text_, kFormatVersion);
    text_ += ",\n \"checksum\": \"";
    text_.append(sum, sizeof sum);
    text_ += "\",\n \"entries\": ";
    if (count_ == 0) {
        text_ += "[]";
    } else {
        text_ += "[\n";
        text_ += entries_;
        text_ += "\n ]";
    }
    text_ += "\n}\n";
    return text_;
}

}  // namespace zorvik
