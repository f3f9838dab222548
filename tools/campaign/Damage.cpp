/*
 * Turns a file's own bytes into a damaged version and writes it out. WriteDamaged is the entry
 * point: the huge kind is made directly on disk, and the rest are built in memory by Damaged and
 * then written. Damaged first works out whether the input is a replay, JSON or preferences, so
 * that the damage can land on values behind an outer layer that still reads. One name table drives
 * the lookups in both directions and the list of kinds.
 */
#include "Damage.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <random>
#include <unistd.h>

#include "platform/core/FileIO.h"
#include "platform/json/JsonText.h"
#include "platform/prefs/PlayerPrefs.h"

namespace zorvik::campaign {

namespace {

using OrderedJson = nlohmann::ordered_json;

// The row order is also the order of AllDamageKinds(). A kind without a row would be named "?" and
// be left out of that list, and the array size has to grow with the rows.
constexpr std::array<std::pair<DamageKind, std::string_view>, 8> kNames{{
    {DamageKind::Empty, "empty"},
    {DamageKind::Truncated, "truncated"},
    {DamageKind::Random, "random"},
    {DamageKind::WrongShape, "wrong-shape"},
    {DamageKind::Huge, "huge"},
    {DamageKind::Nested, "nested"},
    {DamageKind::OutOfRange, "out-of-range"},
    {DamageKind::InvalidUtf8, "invalid-utf8"},
}};

constexpr std::size_t kHugeBytes = 100u * 1024u * 1024u;
// Nested() writes this many opening brackets and as many closing ones, 200000 bytes in all. The
// text is balanced, valid JSON, so depth is the only thing wrong with it.
constexpr int kNestedLevels = 100000;
// A lone lead byte followed by a byte that cannot continue it, then a byte no UTF-8 text holds.
constexpr std::string_view kBadUtf8 = "\xC3\x28\xFF";
constexpr std::string_view kReplayMagic = "zorvik-replay ";

// Numbers a stored or authored value should never hold, taken in turn.
struct OutOfRangeNumbers {
    // Carried by reference through the whole recursion, so neighbouring numbers get different
    // values; the seventh number starts again at -1.
    int next = 0;
    OrderedJson Take() {
        static const std::array<OrderedJson, 6> values{-1, std::numeric_limits<std::int32_t>::max(),
                                                       std::numeric_limits<std::int32_t>::min(), 1e300, -1e300,
                                                       std::numeric_limits<std::int64_t>::max()};
        return values[static_cast<std::size_t>(next++) % values.size()];
    }
};

// Walks objects and arrays in place. Strings, booleans and nulls stay as they are, so the document
// keeps its shape and only its numbers go wrong.
void ReplaceNumbers(OrderedJson& j, OutOfRangeNumbers& numbers) {
    if (j.is_number()) {
        j = numbers.Take();
    } else if (j.is_structured()) {
        for (auto& child : j) ReplaceNumbers(child, numbers);
    }
}

// Puts the bad bytes inside the first string value (after a ':'), else in the middle.
std::string WithBadUtf8(std::string_view text) {
    std::string out(text);
    // A text scan rather than a parse, so it also works on input that is not valid JSON. In {"n":
    // 1, "s": "x"} the first colon leads to a 1 and is skipped; the second leads to a quote, and
    // the bytes go in just before x.
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] != ':') continue;
        std::size_t q = out.find_first_not_of(" \t\r\n", i + 1);
        if (q != std::string::npos && out[q] == '"') {
            out.insert(q + 1, kBadUtf8);
            return out;
        }
    }
    // Empty text gives position 0, so the result is then the bad bytes alone.
    out.insert(out.size() / 2, kBadUtf8);
    return out;
}

// Swaps each run of digits for twenty nines, which is beyond even an unsigned 64-bit integer.
// Other characters stay, so "12.5" becomes two such runs with the dot between them.
std::string DigitsOutOfRange(std::string_view text) {
    std::string out;
    bool inNumber = false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (digit && !inNumber) out += "99999999999999999999";
        if (!digit) out += c;
        inNumber = digit;
    }
    return out;
}

std::string Nested() {
    std::string out(kNestedLevels, '[');
    out.append(kNestedLevels, ']');
    return out;
}

bool IsPrefs(std::string_view text, std::vector<PlayerPrefs::Entry>& entries) {
    std::string error;
    return PlayerPrefs::Decode(text, entries, error);
}

// Entries alternate between low and high by position, whatever their type: the first gets -1, the
// lowest float or an empty string, the second the largest int, infinity or 70000 characters.
// Encoding again at the end is what renews the checksum.
std::string PrefsOutOfRange(std::vector<PlayerPrefs::Entry> entries) {
    int n = 0;
    for (PlayerPrefs::Entry& e : entries) {
        const bool low = n++ % 2 == 0;
        if (e.type == PlayerPrefs::Entry::Type::Int)
            e.intValue = low ? -1 : std::numeric_limits<int>::max();
        else if (e.type == PlayerPrefs::Entry::Type::Float)
            e.floatValue = low ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::infinity();
        else
            e.stringValue.assign(low ? 0 : 70000, low ? ' ' : 'x');
    }
    return PlayerPrefs::Encode(entries);
}

// A replay's damage goes into its JSON header, where the numbers and names are.
bool SplitReplay(std::string_view text, std::string& magic, std::string& header, std::string& body) {
    // The magic line keeps its newline, while the header's closing newline goes to the body.
    // Joining magic, header and body therefore gives back the original bytes, and a replaced
    // header needs no separators added.
    if (!text.starts_with(kReplayMagic)) return false;
    std::size_t first = text.find('\n');
    if (first == std::string_view::npos) return false;
    std::size_t second = text.find('\n', first + 1);
    if (second == std::string_view::npos) return false;
    magic = std::string(text.substr(0, first + 1));
    header = std::string(text.substr(first + 1, second - first - 1));
    body = std::string(text.substr(second));
    return true;
}

std::string Damaged(DamageKind kind, std::string_view original, std::uint64_t seed) {
    std::vector<PlayerPrefs::Entry> prefs;
    std::string magic, header, body;
    const bool replay = SplitReplay(original, magic, header, body);
    // Stays empty when the text does not parse, which sends OutOfRange to the plain digit
    // replacement.
    std::optional<OrderedJson> json = ParseOrderedJson(replay ? std::string_view(header) : original);
    switch (kind) {
        case DamageKind::Empty: return {};
        case DamageKind::Truncated: return std::string(original.substr(0, original.size() / 2));
        case DamageKind::Random: {
            std::mt19937_64 random(seed);
            // Follows the original's size within bounds: a 10-byte file yields 256 bytes, a 1 MiB
            // file 64 KiB. The same seed and size give the same bytes.
            std::string out(std::clamp<std::size_t>(original.size(), 256, 64 * 1024), '\0');
            for (char& c : out) c = static_cast<char>(random() & 0xFF);
            return out;
        }
        case DamageKind::WrongShape: {
            // Picks the opposite top-level type: an array becomes an object, and anything else,
            // unparsable text included, becomes an array.
            const std::string shape = json && json->is_array() ? R"({"wrong":"shape","items":7})"
                                                               : R"([["wrong"],{"shape":1},null,"items"])";
            return replay ? magic + shape + body : shape;
        }
        case DamageKind::Nested: return replay ? magic + Nested() + body : Nested();
        case DamageKind::OutOfRange:
            // Preferences are tried before general JSON, because changing numbers in the text
            // alone would leave the checksum stale and the reader would stop there.
            if (IsPrefs(original, prefs)) return PrefsOutOfRange(std::move(prefs));
            if (json) {
                OutOfRangeNumbers numbers;
                ReplaceNumbers(*json, numbers);
                // The replay header is dumped without indentation to stay on one line, since the
                // first newline after it marks where the body starts.
                return replay ? magic + json->dump() + body : json->dump(1);
            }
            return DigitsOutOfRange(original);
        case DamageKind::InvalidUtf8:
            if (IsPrefs(original, prefs) && !prefs.empty()) {
                // Signed, so the reader meets the bytes themselves; the writer may refuse them,
                // and then the bytes go in raw (the checksum no longer matches).
                for (PlayerPrefs::Entry& e : prefs)
                    if (e.type == PlayerPrefs::Entry::Type::String) e.stringValue += kBadUtf8;
                try {
                    return PlayerPrefs::Encode(prefs);
                } catch (const std::exception&) {
                    return WithBadUtf8(original);
                }
            }
            return replay ? magic + WithBadUtf8(header) + body : WithBadUtf8(original);
        case DamageKind::Huge: break;
    }
    return {};
}

}  // namespace

std::string_view DamageName(DamageKind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind) return name;
    return "?";
}

std::optional<DamageKind> DamageByName(std::string_view name) {
    for (const auto& [k, n] : kNames)
        if (n == name) return k;
    return std::nullopt;
}

const std::vector<DamageKind>& AllDamageKinds() {
    // Built once, on the first call, so the returned reference stays valid and later calls cost
    // nothing.
    static const std::vector<DamageKind> kinds = [] {
        std::vector<DamageKind> out;
        for (const auto& entry : kNames) out.push_back(entry.first);
        return out;
    }();
    return kinds;
}

bool WriteDamaged(DamageKind kind, std::string_view original, const std::string& target, std::uint64_t seed,
                  std::string& error) {
    if (kind != DamageKind::Huge) return WriteAndSync(target, Damaged(kind, original, seed), error);
    // Sparse: a reader that reads it whole pays for it, the disk does not.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(kHugeBytes)) != 0) {
        // errno is read before close, which could overwrite it.
        error = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace zorvik::campaign
