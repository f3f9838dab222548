/*
 * Formats numbers and times, splits and trims UTF-8 text, and calls methods by name. The number
 * formatters share the separators in culture_, so a SetCulture call changes what CommaText,
 * MilionText and FormatBytes print afterwards. The fixed time layouts all go through
 * GetFormattedTime, whose TimePart arguments are printed by the fmt::formatter specialization
 * defined ahead of it. The line-based trimmers build on SplitStringAcrossLines, and
 * TokenToDictionary applies SplitAtChars twice. InvokeMemberMethod stands apart: it works on
 * copies of the arguments and writes outputs back only after a method has matched.
 */
#include "foundation/GameUtils.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/Utf8.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"

namespace zorvik {
namespace {
// One component of a time span, formatted as "Dn": at least
// n digits, zero-padded, a minus sign in front of the padding.
struct TimePart {
    long long value;
};
}  // namespace
}  // namespace zorvik

template <>
struct fmt::formatter<zorvik::TimePart> {
    // Stays 0 for a bare "{1}" or a "D" without digits, which means no padding.
    int digits = 0;

    constexpr auto parse(format_parse_context& ctx) {
        auto it = ctx.begin();
        if (it != ctx.end() && (*it == 'D' || *it == 'd')) {
            ++it;
            while (it != ctx.end() && *it >= '0' && *it <= '9') {
                digits = digits * 10 + (*it - '0');
                // Checked after every digit, so a long run of digits throws before the int can
                // overflow.
                if (digits > 99) throw format_error("time part: more than 99 digits");
                ++it;
            }
        }
        if (it != ctx.end() && *it != '}') throw format_error("time part: only Dn is understood");
        return it;
    }
    template <class Context>
    auto format(const zorvik::TimePart& part, Context& ctx) const {
        // Negating in unsigned arithmetic keeps the most negative long long representable, where a
        // plain minus would overflow.
        const unsigned long long magnitude =
            part.value < 0 ? 0ull - static_cast<unsigned long long>(part.value) : static_cast<unsigned long long>(part.value);
        // The sign is written outside the padded width, so -5 with D2 gives "-05".
        if (part.value < 0) return fmt::format_to(ctx.out(), "-{:0{}}", magnitude, digits);
        return fmt::format_to(ctx.out(), "{:0{}}", magnitude, digits);
    }
};

namespace zorvik {
namespace {

// Puts the separator wherever the number of digits still to write is a multiple of three. For
// 1234567 that is before i = 1 (6 left) and i = 4 (3 left), giving "1,234,567". The i > 0 test
// keeps 123456 from starting with a separator.
std::string Grouped(unsigned long long magnitude, const std::string& separator) {
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 * separator.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// "##.##": up to two decimals rounded half away from zero, no trailing zeros,
// no leading zero.
std::string UpToTwoDecimals(double value, const std::string& decimalSeparator) {
    // Rounding comes first because "{:.2f}" alone would print the exact tie 0.125 as "0.12"; here
    // it becomes 13 / 100 and prints "0.13".
    double rounded = std::round(value * 100.0) / 100.0;
    std::string text = fmt::format("{:.2f}", rounded);
    while (!text.empty() && text.back() == '0') text.pop_back();
    // The text had two decimals, so stripping zeros stops at the point at the latest: "1024.00"
    // becomes "1024." and then "1024", with the zero inside the whole part untouched.
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "0" || text == "-0") return {};
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    // The separator is swapped last, since the steps above look for a literal '.'.
    if (auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, decimalSeparator);
    return text;
}

// Keeps empty words, unlike SplitAtChars: "a  b" gives "a", "" and "b", and empty text gives one
// empty word. The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitAtSpaces(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (;;) {
        std::size_t space = text.find(' ', start);
        words.push_back(text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return words;
}

std::vector<std::string_view> SplitAtChars(std::string_view text, std::string_view delimiters) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The bound includes text.size(), where a trailing delimiter leaves `start`; substr then gives
    // an empty piece, which is dropped.
    while (start <= text.size()) {
        // Without delimiters nothing can match, so non-empty text comes back whole as one part.
        std::size_t at = delimiters.empty() ? std::string_view::npos : text.find_first_of(delimiters, start);
        std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!piece.empty()) parts.push_back(piece);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

// ---- Numbers -------------------------------------------------------------------

std::string GameUtils::CommaText(int data) {
    if (data == 0) return "0";
    // Widened before negating, because -INT_MIN does not fit in an int.
    const long long wide = data;
    const auto magnitude = static_cast<unsigned long long>(wide < 0 ? -wide : wide);
    std::string text = Grouped(magnitude, culture_.groupSeparator);
    if (data < 0) text.insert(text.begin(), '-');
    return text;
}

std::string GameUtils::MilionText(int haveGold) {
    // Negative amounts take this branch too. 10000 prints "10,000명", while 10001 already prints
    // "1만명".
    if (haveGold < 10001) return CommaText(haveGold) + "명";
    return fmt::format("{}만명", haveGold / 10000);
}

std::string GameUtils::FormatBytes(std::int64_t bytes) {
    struct Unit {
        const char* name;
        std::int64_t size;
    };
    // Must stay sorted from largest to smallest, since the first unit below `bytes` wins. For
    // 1536, GB and MB are too large, KB matches, and 1536 / 1024 gives "1.5 KB".
    static constexpr std::array<Unit, 4> kUnits{{{"GB", 1024LL * 1024 * 1024}, {"MB", 1024LL * 1024}, {"KB", 1024}, {"Bytes", 1}}};
    for (const Unit& u : kUnits)
        if (u.size < bytes)
            return UpToTwoDecimals(static_cast<double>(bytes) / static_cast<double>(u.size), culture_.decimalSeparator) +
                   " " + u.name;
    return "0 Bytes";
}

// ---- Time ------------------------------------------------------------------------

std::string GameUtils::GetFormattedTime(double seconds, std::string_view format) {
    const double ms = seconds * 1000.0;
    // The limit lies just under 2^63 (about 9.22e18), so llround cannot overflow. NaN and
    // infinities are refused here as well.
    if (!std::isfinite(ms) || std::abs(ms) >= 9.2e18) throw std::out_of_range("GetFormattedTime: seconds out of range");
    const long long total = std::llround(ms);  // to the millisecond, halves away from zero
    // Each division drops the smaller units and each remainder drops the larger ones. 3725.5 s is
    // 3725500 ms, which gives 1 hour, 62 % 60 = 2 minutes, 5 seconds and 500 ms. Hours wrap after
    // a day, so 25 hours show as 1.
    const TimePart hours{total / 3'600'000 % 24}, minutes{total / 60'000 % 60}, secs{total / 1000 % 60},
        millis{total % 1000};
    return fmt::vformat(fmt::string_view(format.data(), format.size()), fmt::make_format_args(hours, minutes, secs, millis));
}

std::string GameUtils::GetFormattedTimeMinutesSecondsMsSmall(double seconds) {
    return GetFormattedTime(seconds, "{1:D2}:{2:D2}.{3:D1}");
}
std::string GameUtils::GetFormattedTimeMinutesSecondsMs(double seconds) {
    // Whole hours are dropped, not carried into the minutes: 3725.5 s gives "02:05.500".
    return GetFormattedTime(seconds, "{1:D2}:{2:D2}.{3:D3}");
}
std::string GameUtils::GetFormattedTimeHoursMinutesSecondsMsSmall(double seconds) {
    return GetFormattedTime(seconds, "{0:D2}:{1:D2}:{2:D2}.{3:D1}");
}
std::string GameUtils::GetFormattedTimeHoursMinutesSecondsMs(double seconds) {
    return GetFormattedTime(seconds, "{0:D2}:{1:D2}:{2:D2}.{3:D3}");
}

double GameUtils::GetCurrentTimestamp() {
    return Clock::UtcNow().ToUnixSeconds() - static_cast<double>(kTimestampOriginUnix);
}

double GameUtils::TimestampAt(std::chrono::system_clock::time_point when) {
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch());
    // The origin is subtracted in whole microseconds before the conversion to double, so the
    // subtraction itself loses no precision.
    return static_cast<double>(sinceEpoch.count() - kTimestampOriginUnix * 1'000'000) / 1e6;
}

// ---- Text ------------------------------------------------------------------------

std::string GameUtils::GetStringTrimmedExact(std::string_view longString, int descriptionTextRowLength) {
    // A negative limit counts as 0, which would otherwise turn into a huge unsigned value and
    // never trim.
    const std::size_t limit = descriptionTextRowLength < 0 ? 0 : static_cast<std::size_t>(descriptionTextRowLength);
    // The dots come on top of the limit: "abcdef" with limit 4 gives "abcd...", seven characters.
    if (utf8::Length(longString) > limit) return std::string(utf8::Prefix(longString, limit)) + "...";
    return std::string(longString);
}

std::vector<std::string> GameUtils::SplitStringAcrossLines(std::string_view fullString, int maxStringLength) {
    std::vector<std::string> lines;
    std::string line;
    long long count = 0;
    for (std::string_view word : SplitAtSpaces(fullString)) {
        // The extra 1 is the trailing space each word is written with, so it counts towards the
        // line length.
        const auto length = static_cast<long long>(utf8::Length(word)) + 1;
        count += length;
        // Reaching the limit already breaks the line. With "aa bb cc" and a limit of 6, "aa "
        // counts 3 and "bb " would make 6, so each word ends up on its own line.
        if (count >= maxStringLength) {
            lines.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is cleared before being filled
            // again.
            line.clear();
            count = length;
        }
        line.append(word);
        line += ' ';
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

std::string GameUtils::GetStringTrimmed(std::string_view longString, int descriptionTextRowLength) {
    // Without this, empty text would come back as a single space, because the splitter sees one
    // empty word.
    if (longString.empty()) return {};
    std::vector<std::string> lines = SplitStringAcrossLines(longString, descriptionTextRowLength);
    std::string first = lines.empty() ? std::string() : lines.front();
    const long long length = static_cast<long long>(utf8::Length(first));
    if (length > descriptionTextRowLength) first += "...";
    return first;
}

std::string GameUtils::GetStringTrimmedWithBreaks(std::string_view longString, int lineLength) {
    std::string out;
    if (longString.empty()) return out;
    for (const std::string& line : SplitStringAcrossLines(longString, lineLength)) {
        out += line;
        // The last line gets its break too, so the result of non-empty text ends in a newline.
        out += '\n';
    }
    return out;
}

std::vector<std::string> GameUtils::TokenToStringArray(std::string_view value, const std::vector<std::string>& delimiters) {
    std::vector<std::string> out;
    std::size_t start = 0, i = 0;
    while (i < value.size()) {
        const std::string* hit = nullptr;
        // List order decides, not length: with "<" before "<>", the text "a<>b" splits into "a"
        // and ">b". Close to the end, compare sees a shorter piece, which cannot equal a longer
        // delimiter.
        for (const std::string& d : delimiters)
            if (!d.empty() && value.compare(i, d.size(), d) == 0) {
                hit = &d;
                break;
            }
        if (!hit) {
            ++i;
            continue;
        }
        // Nothing lies between adjacent delimiters or before a leading one, so no empty piece is
        // stored.
        if (i > start) out.emplace_back(value.substr(start, i - start));
        i += hit->size();
        start = i;
    }
    if (start < value.size()) out.emplace_back(value.substr(start));
    return out;
}

std::map<std::string, std::string> GameUtils::TokenToDictionary(std::string_view value, std::string_view itemDelimiters,
                                                                std::string_view keyValueDelimiters) {
    std::map<std::string, std::string> out;
    for (std::string_view item : SplitAtChars(value, itemDelimiters)) {
        std::vector<std::string_view> parts = SplitAtChars(item, keyValueDelimiters);
        // Empty parts are already gone, so "=5" has one part and is skipped just like "x". Parts
        // after the second are ignored: "mp=5=9" stores "5" under "mp".
        if (parts.size() < 2) continue;
        std::string key(parts[0]);
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        out[std::move(key)] = std::string(parts[1]);
    }
    return out;
}

// ---- Calls by name ---------------------------------------------------------------------

std::optional<MemberValue> GameUtils::InvokeMemberMethod(Object* currentObject, std::string_view methodName, int argCount,
                                                         MemberValue* arg1, bool isOut1, MemberValue* arg2, bool isOut2,
                                                         MemberValue* arg3, bool isOut3, MemberValue* arg4, bool isOut4,
                                                         MemberValue* arg5, bool isOut5, MemberValue* arg6, bool isOut6) {
    if (methodName.empty()) throw std::invalid_argument("methodName: empty");
    if (!currentObject) throw std::invalid_argument("currentObject: absent");
    if (argCount < 0 || argCount > 6) throw std::invalid_argument("argCount: must be 0 to 6");
    // The pairs go into arrays so that checking, copying and writing back can share one index.
    MemberValue* given[6] = {arg1, arg2, arg3, arg4, arg5, arg6};
    const bool outFlags[6] = {isOut1, isOut2, isOut3, isOut4, isOut5, isOut6};
    const auto count = static_cast<std::size_t>(argCount);

    // The call works on copies, so the caller's values stay as they were if an argument is absent,
    // no method matches or the call throws.
    std::array<MemberValue, 6> values;
    for (std::size_t i = 0; i < count; ++i) {
        // Only the first `argCount` pointers are checked; later ones may be null. Names count from
        // 1, to match the parameters.
        if (!given[i]) throw std::invalid_argument("arg" + std::to_string(i + 1) + ": absent");
        values[i] = *given[i];
    }
    std::optional<MemberValue> result =
        MemberMethods::Invoke(*currentObject, methodName, std::span(values.data(), count), std::span(outFlags, count));
    if (result) {
        // Changes to arguments not flagged as output are dropped with the copies.
        for (std::size_t i = 0; i < count; ++i)
            if (outFlags[i]) *given[i] = std::move(values[i]);
        return result;
    }
    // Tried only after MemberMethods found nothing. ReceiveMessage reports just whether it took
    // the name, so success is returned as an empty MemberValue, distinct from nullopt.
    if (count == 0)
        if (auto* behaviour = ObjectCast<Behaviour>(currentObject); behaviour && behaviour->ReceiveMessage(methodName))
            return MemberValue{};
    return std::nullopt;
}

}  // namespace zorvik
