#pragma once
// Number and text formatting, the saved-game time stamp, text splitting, and a
// few scene and call helpers the game's classes share.
//
// Text is UTF-8; lengths are counted in characters, never in bytes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/MemberMethods.h"
#include "platform/core/World.h"

namespace zorvik {

// The separators numbers are written with. The default is the invariant culture's.
struct NumberCulture {
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
};

class GameUtils {
public:
    static const NumberCulture& culture() { return culture_; }
    static void SetCulture(NumberCulture culture) { culture_ = std::move(culture); }

    // ---- Numbers ----
    // Grouped thousands with a leading minus for negatives: 1234567 -> "1,234,567"; 0 -> "0".
    static std::string CommaText(int data);
    // Below 10001 CommaText + "명"; from 10001 the whole ten-thousands + "만명" (25000 -> "2만명").
    static std::string MilionText(int haveGold);
    // The largest unit whose size is strictly below `bytes`, up to two decimals:
    // 1024 -> "1024 Bytes", 1025 -> "1 KB"; 1 or less -> "0 Bytes".
    static std::string FormatBytes(std::int64_t bytes);

    // ---- Time ----
    // Formats `format` ({fmt} syntax with positional arguments) with the hours
    // of the day, minutes, seconds and milliseconds of `seconds` (rounded to the
    // millisecond) as arguments 0 to 3. Each argument takes "Dn" as its
    // format: at least n digits, zero-padded ("{1:D2}"). Throws
    // fmt::format_error for a malformed format and std::out_of_range for a
    // span that does not fit in 64-bit milliseconds.
    static std::string GetFormattedTime(double seconds, std::string_view format);
    static std::string GetFormattedTimeMinutesSecondsMsSmall(double seconds);     // "{1:D2}:{2:D2}.{3:D1}"
    static std::string GetFormattedTimeMinutesSecondsMs(double seconds);          // "{1:D2}:{2:D2}.{3:D3}"
    static std::string GetFormattedTimeHoursMinutesSecondsMsSmall(double seconds);  // "{0:D2}:{1:D2}:{2:D2}.{3:D1}"
    static std::string GetFormattedTimeHoursMinutesSecondsMs(double seconds);     // "{0:D2}:{1:D2}:{2:D2}.{3:D3}"

    // Seconds, with fraction, from 1970-01-01 08:00:00 UTC: the Unix time minus 28800.
    static double GetCurrentTimestamp();
    static double TimestampAt(std::chrono::system_clock::time_point when);
    static constexpr std::int64_t kTimestampOriginUnix = 28800;

    // ---- Text ----
    static std::string GetStringTrimmedExact(std::string_view longString, int descriptionTextRowLength);
    // Splits at single spaces into lines of about `maxStringLength` characters;
    // every word keeps a trailing space.
    static std::vector<std::string> SplitStringAcrossLines(std::string_view fullString, int maxStringLength);
    static std::string GetStringTrimmed(std::string_view longString, int descriptionTextRowLength);
    static std::string GetStringTrimmedWithBreaks(std::string_view longString, int lineLength);
    // Splits at any of the delimiter texts (the first listed wins where several
    // match), dropping empty pieces; empty delimiters are ignored.
    static std::vector<std::string> TokenToStringArray(std::string_view value, const std::vector<std::string>& delimiters);
    // Items split at any of `itemDelimiters`, each into parts at any of
    // `keyValueDelimiters`: key = first part in (ASCII) lower case, value =
    // second part. Items without a value are skipped; a repeated key keeps the
    // later value.
    static std::map<std::string, std::string> TokenToDictionary(std::string_view value, std::string_view itemDelimiters,
                                                                std::string_view keyValueDelimiters);

    // ---- Lists and scenes ----
    // Consecutive chunks of |limitCount| elements; 0 gives a single chunk.
    template <class T>
    static std::vector<std::vector<T>> Chunkify(const std::vector<T>& source, int limitCount);
    // Every T in the loaded scenes, inactive objects included.
    template <class T>
    static std::vector<T*> FindObjectAll() { return FindObjectsOfType<T>(true); }

    // ---- Calls by name ----
    // Calls the method `methodName` registered with MemberMethods on
    // `currentObject`, with the first `argCount` (0 to 6) of the argument pairs;
    // an argument flagged as output receives the method's value for it. With no
    // arguments, a method exposed by name on a behaviour is called too. Returns
    // the method's result, or nullopt when no method matches. Throws
    // std::invalid_argument naming "currentObject" or "methodName" when absent
    // or empty, and naming "argCount" or the missing argument otherwise.
    static std::optional<MemberValue> InvokeMemberMethod(Object* currentObject, std::string_view methodName, int argCount,
                                                         MemberValue* arg1 = nullptr, bool isOut1 = false,
                                                         MemberValue* arg2 = nullptr, bool isOut2 = false,
                                                         MemberValue* arg3 = nullptr, bool isOut3 = false,
                                                         MemberValue* arg4 = nullptr, bool isOut4 = false,
                                                         MemberValue* arg5 = nullptr, bool isOut5 = false,
                                                         MemberValue* arg6 = nullptr, bool isOut6 = false);

private:
    static inline NumberCulture culture_;
};

template <class T>
std::vector<std::vector<T>> GameUtils::Chunkify(const std::vector<T>& source, int limitCount) {
    std::vector<std::vector<T>> chunks;
    const std::size_t size = limitCount == 0 ? source.size()
                                             : static_cast<std::size_t>(limitCount < 0 ? -static_cast<long long>(limitCount)
                                                                                       : limitCount);
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (i % size == 0) chunks.emplace_back();
        chunks.back().push_back(source[i]);
    }
    return chunks;
}

}  // namespace zorvik
