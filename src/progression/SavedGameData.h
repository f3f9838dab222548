#pragma once
// The mirror of stored preferences that travels as the cloud saved game: one
// entry per (type, key), in order of first appearance, with the time stamp of the
// launch that built it. Its JSON text is the cloud record:
//   {"version":<number>,"saved_gamedatas":[{"key":..,"type":..,"value01":..,"value02":..,"value03":..},...]}

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

enum class PlayerPrefsType : std::int32_t { INT = 0, STRING = 1, FLOAT = 2 };

// What the caller of an open wants to do once the saved game is open.
enum class SavedGameRequestType : std::int32_t { None = 0, Read = 1, Save = 2 };

struct SavedPlayerPrefsData {
    std::string key;
    PlayerPrefsType type = PlayerPrefsType::INT;
    std::int32_t value01 = 0;   // INT
    std::string value02;        // STRING
    float value03 = 0;          // FLOAT

    static SavedPlayerPrefsData Int(std::string key, std::int32_t v);
    static SavedPlayerPrefsData String(std::string key, std::string v);
    static SavedPlayerPrefsData Float(std::string key, float v);
};

class SavedGameData {
public:
    double version = 0;
    std::vector<SavedPlayerPrefsData> saved_gamedatas;

    // The first entry of this type and key (case-sensitive), or null.
    SavedPlayerPrefsData* Get(PlayerPrefsType type, std::string_view key);
    const SavedPlayerPrefsData* Get(PlayerPrefsType type, std::string_view key) const;
    bool Has(PlayerPrefsType type, std::string_view key) const { return Get(type, key) != nullptr; }
    // Updates the values of the entry with the same type and key in place, or appends.
    void Add(const SavedPlayerPrefsData& data);
    // The same as Add with a record of that type, without building one: an entry
    // already present is updated in its own storage, so a value written every frame
    // allocates nothing.
    void SetInt(std::string_view key, std::int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void SetFloat(std::string_view key, float value);
    // Removes the entry with the same type and key, if any.
    void Del(const SavedPlayerPrefsData& data);
    void Clear() { saved_gamedatas.clear(); }

    // Brings every entry up to the value in the stored preferences (absent keys read as zero).
    void RestoreByPlayerPrefs();
    // Writes every entry into the stored preferences, in order; nothing is flushed.
    void Sync() const;

    // The compact JSON text of the record.
    std::string ToJson() const;
    // Parses a cloud record; nullopt (with `error` filled when given) for anything
    // that is not a record of this shape.
    static std::optional<SavedGameData> FromJson(std::string_view text, std::string* error = nullptr);

private:
    // The entry of this type and key, appended (with zero values) when there is none.
    SavedPlayerPrefsData& Slot(PlayerPrefsType type, std::string_view key);
};

}  // namespace zorvik
