/*
 * Holds the mirror of stored preferences as a flat list and converts it to and from the cloud
 * record's JSON text. Get is the one lookup, by type and key together; Add, Slot and the setters
 * build on it, so they update an existing entry before appending a new one. RestoreByPlayerPrefs
 * pulls values from PlayerPrefs into existing entries, Sync pushes them the other way, and neither
 * adds or removes list entries. ToJson and FromJson are a pair: a field written by one must be
 * accepted by the other.
 */
#include "progression/SavedGameData.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/json/JsonText.h"
#include "platform/json/NumberCast.h"
#include "platform/prefs/PlayerPrefs.h"

namespace zorvik {
using Json = nlohmann::ordered_json;

SavedPlayerPrefsData SavedPlayerPrefsData::Int(std::string key, std::int32_t v) {
    SavedPlayerPrefsData d;
    d.key = std::move(key);
    d.type = PlayerPrefsType::INT;
    d.value01 = v;
    return d;
}

SavedPlayerPrefsData SavedPlayerPrefsData::String(std::string key, std::string v) {
    SavedPlayerPrefsData d;
    d.key = std::move(key);
    d.type = PlayerPrefsType::STRING;
    d.value02 = std::move(v);
    return d;
}

SavedPlayerPrefsData SavedPlayerPrefsData::Float(std::string key, float v) {
    SavedPlayerPrefsData d;
    d.key = std::move(key);
    d.type = PlayerPrefsType::FLOAT;
    d.value03 = v;
    return d;
}

// A linear search. The type is part of the identity, so an INT and a STRING under one key are two
// entries. The pointer is good until the list next grows, shrinks or is replaced.
SavedPlayerPrefsData* SavedGameData::Get(PlayerPrefsType type, std::string_view key) {
    for (auto& d : saved_gamedatas)
        if (d.type == type && d.key == key) return &d;
    return nullptr;
}

const SavedPlayerPrefsData* SavedGameData::Get(PlayerPrefsType type, std::string_view key) const {
    for (const auto& d : saved_gamedatas)
        if (d.type == type && d.key == key) return &d;
    return nullptr;
}

// An updated entry keeps its place in the list, which preserves the record's order of first
// appearance.
void SavedGameData::Add(const SavedPlayerPrefsData& data) {
    if (SavedPlayerPrefsData* found = Get(data.type, data.key)) {
        found->value01 = data.value01;
        found->value02 = data.value02;
        found->value03 = data.value03;
        return;
    }
    saved_gamedatas.push_back(data);
}

// The reference points into the vector, so the setters finish with it before anything else is
// appended. A found entry comes back with its old values; callers overwrite all three.
SavedPlayerPrefsData& SavedGameData::Slot(PlayerPrefsType type, std::string_view key) {
    if (SavedPlayerPrefsData* found = Get(type, key)) return *found;
    SavedPlayerPrefsData& made = saved_gamedatas.emplace_back();
    made.key = std::string(key);
    made.type = type;
    return made;
}

void SavedGameData::SetInt(std::string_view key, std::int32_t value) {
    SavedPlayerPrefsData& d = Slot(PlayerPrefsType::INT, key);
    d.value01 = value;
    // The fields of the other types are reset, as Add with a fresh record would do.
    d.value02.clear();
    d.value03 = 0;
}

// A 100-byte text that outgrows its storage reserves 200 bytes, so growth up to 200 needs no new
// allocation.
void SavedGameData::SetString(std::string_view key, std::string_view value) {
    SavedPlayerPrefsData& d = Slot(PlayerPrefsType::STRING, key);
    d.value01 = 0;
    // A text that grows (the achievements' state, saved as a run goes) finds room the next times.
    if (value.size() > d.value02.capacity()) d.value02.reserve(2 * value.size());
    d.value02.assign(value);
    d.value03 = 0;
}

void SavedGameData::SetFloat(std::string_view key, float value) {
    SavedPlayerPrefsData& d = Slot(PlayerPrefsType::FLOAT, key);
    d.value01 = 0;
    d.value02.clear();
    d.value03 = value;
}

// Only the type and key of data are compared; its values are ignored. The loop returns right after
// erase because the iterator is no longer valid then.
void SavedGameData::Del(const SavedPlayerPrefsData& data) {
    for (auto it = saved_gamedatas.begin(); it != saved_gamedatas.end(); ++it)
        if (it->type == data.type && it->key == data.key) {
            saved_gamedatas.erase(it);
            return;
        }
}

// An entry whose key has gone from PlayerPrefs stays in the list with 0 or an empty text. Keys
// stored only in PlayerPrefs are not picked up here.
void SavedGameData::RestoreByPlayerPrefs() {
    for (auto& d : saved_gamedatas) {
        switch (d.type) {
            case PlayerPrefsType::INT: {
                int v = PlayerPrefs::GetInt(d.key, 0);
                if (v != d.value01) d.value01 = v;
                break;
            }
            case PlayerPrefsType::STRING: {
                std::string v = PlayerPrefs::GetString(d.key, "");
                if (v != d.value02) d.value02 = std::move(v);
                break;
            }
            case PlayerPrefsType::FLOAT: {
                float v = PlayerPrefs::GetFloat(d.key, 0.0f);
                if (v != d.value03) d.value03 = v;
                break;
            }
        }
    }
}

void SavedGameData::Sync() const {
    for (const auto& d : saved_gamedatas) {
        switch (d.type) {
            case PlayerPrefsType::INT: PlayerPrefs::SetInt(d.key, d.value01); break;
            case PlayerPrefsType::STRING: PlayerPrefs::SetString(d.key, d.value02); break;
            case PlayerPrefsType::FLOAT: PlayerPrefs::SetFloat(d.key, d.value03); break;
        }
    }
}

// ordered_json writes members in the order they are assigned, so the text follows the layout given
// in the header. All three value fields are written whatever the type, since FromJson demands each
// of them.
std::string SavedGameData::ToJson() const {
    Json list = Json::array();
    for (const auto& d : saved_gamedatas) {
        Json item = Json::object();
        item["key"] = d.key;
        item["type"] = static_cast<std::int32_t>(d.type);
        item["value01"] = d.value01;
        item["value02"] = d.value02;
        // Non-finite floats have no JSON number; they are written as null and read back as NaN.
        if (std::isfinite(d.value03))
            item["value03"] = static_cast<double>(d.value03);
        else
            item["value03"] = nullptr;
        list.push_back(std::move(item));
    }
    Json doc = Json::object();
    doc["version"] = version;
    doc["saved_gamedatas"] = std::move(list);
    // Texts that are not UTF-8 cannot travel in the record; their bad bytes become U+FFFD.
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// All or nothing: the first bad entry ends the parse, and error names it by its index from 0.
// Extra members it does not know are ignored.
std::optional<SavedGameData> SavedGameData::FromJson(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<SavedGameData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    JsonError jerr;
    auto doc = ParseOrderedJson(text, &jerr);
    if (!doc) return fail("not JSON: " + jerr.message);
    if (!doc->is_object()) return fail("the record is not an object");
    auto version = doc->find("version");
    if (version == doc->end() || !version->is_number()) return fail("\"version\" is missing or not a number");
    auto list = doc->find("saved_gamedatas");
    if (list == doc->end() || !list->is_array()) return fail("\"saved_gamedatas\" is missing or not a list");

    SavedGameData out;
    out.version = version->get<double>();
    out.saved_gamedatas.reserve(list->size());
    std::size_t index = 0;
    for (const Json& item : *list) {
        const std::string where = "entry " + std::to_string(index++);
        if (!item.is_object()) return fail(where + " is not an object");
        auto key = item.find("key");
        auto type = item.find("type");
        auto v1 = item.find("value01");
        auto v2 = item.find("value02");
        auto v3 = item.find("value03");
        if (key == item.end() || !key->is_string()) return fail(where + ": \"key\" is not a text");
        if (type == item.end() || !type->is_number_integer()) return fail(where + ": \"type\" is not an integer");
        // 0 to 2 are the values of PlayerPrefsType, so the cast below cannot make a type outside
        // the enum.
        const std::optional<int> t = JsonInteger<int>(*type, 0, 2);
        if (!t) return fail(where + ": unknown type " + type->dump());
        if (v1 == item.end() || !v1->is_number_integer()) return fail(where + ": \"value01\" is not an integer");
        const std::optional<std::int32_t> i = JsonInteger<std::int32_t>(*v1);
        if (!i) return fail(where + ": \"value01\" is out of range");
        if (v2 == item.end() || !v2->is_string()) return fail(where + ": \"value02\" is not a text");
        if (v3 == item.end() || !(v3->is_number() || v3->is_null()))
            return fail(where + ": \"value03\" is not a number");

        SavedPlayerPrefsData d;
        d.key = key->get<std::string>();
        d.type = static_cast<PlayerPrefsType>(*t);
        d.value01 = *i;
        d.value02 = v2->get<std::string>();
        d.value03 = v3->is_null() ? std::numeric_limits<float>::quiet_NaN() : ToFloatSaturated(v3->get<double>());
        // Entries are appended as they come, without merging repeats; Get then finds the first of
        // them.
        out.saved_gamedatas.push_back(std::move(d));
    }
    return out;
}

}  // namespace zorvik
