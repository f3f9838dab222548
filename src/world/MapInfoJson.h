#pragma once
// JSON form of the catalogue records, for nlohmann::ordered_json so that members come out
// in the catalogue file's order. Enumerations are written as their integer values.
//
// to_json never fails. from_json checks every member (presence, type, range) and throws
// the library's type_error with the member's path on the first problem; readers that want
// an error value instead use the JsonRead overloads below.

#include <nlohmann/json.hpp>

#include "world/JsonFields.h"
#include "world/MapInfo.h"

namespace zorvik {

void to_json(nlohmann::ordered_json& j, MapType type);
void from_json(const nlohmann::ordered_json& j, MapType& type);
void to_json(nlohmann::ordered_json& j, ItemType type);
void from_json(const nlohmann::ordered_json& j, ItemType& type);

void to_json(nlohmann::ordered_json& j, const ItemProbability& value);
void from_json(const nlohmann::ordered_json& j, ItemProbability& value);
void to_json(nlohmann::ordered_json& j, const Level& value);
void from_json(const nlohmann::ordered_json& j, Level& value);
void to_json(nlohmann::ordered_json& j, const LevelInfo& value);
void from_json(const nlohmann::ordered_json& j, LevelInfo& value);
void to_json(nlohmann::ordered_json& j, const Need_Map& value);
void from_json(const nlohmann::ordered_json& j, Need_Map& value);
void to_json(nlohmann::ordered_json& j, const Need_Item& value);
void from_json(const nlohmann::ordered_json& j, Need_Item& value);
void to_json(nlohmann::ordered_json& j, const UnlockCondition& value);
void from_json(const nlohmann::ordered_json& j, UnlockCondition& value);
void to_json(nlohmann::ordered_json& j, const MapInfo& value);
void from_json(const nlohmann::ordered_json& j, MapInfo& value);

// Checked readers: false with ctx.error naming the member on the first problem.
bool JsonRead(const OrderedJson& j, ItemProbability& out, JsonReadContext& ctx);
bool JsonRead(const OrderedJson& j, Level& out, JsonReadContext& ctx);
bool JsonRead(const OrderedJson& j, LevelInfo& out, JsonReadContext& ctx);
bool JsonRead(const OrderedJson& j, Need_Map& out, JsonReadContext& ctx);
bool JsonRead(const OrderedJson& j, Need_Item& out, JsonReadContext& ctx);
bool JsonRead(const OrderedJson& j, UnlockCondition& out, JsonReadContext& ctx);
bool JsonRead(const OrderedJson& j, MapInfo& out, JsonReadContext& ctx);

}  // namespace zorvik
