/*
 * Converts one achievement's state to a compact JSON text and back, for the stored preferences.
 * ToJson writes the members by hand into a string the caller can reuse, and FromJson parses the
 * text and gives either a whole state or nothing.
 */
#include "progression/AchievementRecords.h"

#include <charconv>
#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "foundation/JsonRecord.h"
#include "platform/json/JsonText.h"

namespace zorvik {
namespace {

template <class Number>
void Append(std::string& out, Number value) {
    char buffer[32];
    // The shortest text that reads back to the same number, so 0.1f is written "0.1".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // If the conversion fails, the range is empty and nothing is added.
    out.append(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

void AchievementState::ToJson(std::string& out) const {
    // The result looks like {"Progress":12.5,"LastProgressUpdate":1,"Achieved":false}; the names
    // must stay those that FromJson reads.
    out.clear();
    out += "{\"Progress\":";
    Append(out, Progress);
    out += ",\"LastProgressUpdate\":";
    Append(out, LastProgressUpdate);
    out += Achieved ? ",\"Achieved\":true}" : ",\"Achieved\":false}";
}

std::string AchievementState::ToJson() const {
    std::string out;
    ToJson(out);
    return out;
}

std::optional<AchievementState> AchievementState::FromJson(std::string_view text) {
    const std::optional<nlohmann::json> parsed = ParseJson(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const nlohmann::json& j = *parsed;
    AchievementState state;
    // An exception while a member is read becomes an empty result, so a partly filled state is not
    // returned.
    try {
        json_record::ReadField(j, "Progress", state.Progress);
        json_record::ReadField(j, "LastProgressUpdate", state.LastProgressUpdate);
        json_record::ReadField(j, "Achieved", state.Achieved);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Infinity or NaN would make every later comparison with the goal meaningless.
    if (!std::isfinite(state.Progress)) return std::nullopt;
    return state;
}

}  // namespace zorvik
