/*
 * Converts the catalogue records and the two enumerations to and from JSON. Writing goes through
 * to_json to JsonWriteRecord, and reading through from_json to FromJsonChecked, which calls the
 * JsonRead overload for the type and turns a failure noted in the JsonReadContext into an
 * exception. Code that wants a result instead of an exception calls JsonRead directly. A member
 * added to a struct reaches the file only once it is also in that record's field list.
 */
#include "world/MapInfoJson.h"

#include "foundation/JsonRecord.h"

namespace zorvik {

namespace {
// Reads into a fresh value and assigns it only after the whole read succeeded, so a caller that
// catches the exception still has its old value. The context is new for each call, so no error
// carries over from an earlier read.
template <class T>
void FromJsonChecked(const OrderedJson& j, T& value) {
    JsonReadContext ctx;
    T read{};
    if (!JsonRead(j, read, ctx)) ThrowJsonReadError(ctx);
    value = std::move(read);
}
}  // namespace

void to_json(OrderedJson& j, MapType type) { j = static_cast<std::int32_t>(type); }
// The library's own enum conversion would cast a number straight to the enumeration; this overload
// sends it through the checked reader instead.
void from_json(const OrderedJson& j, MapType& type) { FromJsonChecked(j, type); }
void to_json(OrderedJson& j, ItemType type) { j = static_cast<std::int32_t>(type); }
void from_json(const OrderedJson& j, ItemType& type) { FromJsonChecked(j, type); }

// One list per record serves both directions.
ZV_JSON_FIELDS(ItemProbability, type, Probaility)
ZV_JSON_FIELDS(Level, speed, minOffset, maxOffset, bulletFrequency, itemFrequency, itemProbailitys, decoFrequency)
ZV_JSON_FIELDS(LevelInfo, score, desc, planes, level)
ZV_JSON_FIELDS(Need_Map, needType, score)
ZV_JSON_FIELDS(Need_Item, needType, useCount)
ZV_JSON_FIELDS(UnlockCondition, need_map, need_item)
ZV_JSON_FIELDS(MapInfo, type, title, skyboxMat, environmentPrefabs, environmentFlipPrefabs, previewUIImage, reward_quarn,
               unlock, Level_Infos)

void to_json(OrderedJson& j, const ItemProbability& value) { JsonWriteRecord(j, value); }
void to_json(OrderedJson& j, const Level& value) { JsonWriteRecord(j, value); }
void to_json(OrderedJson& j, const LevelInfo& value) { JsonWriteRecord(j, value); }
void to_json(OrderedJson& j, const Need_Map& value) { JsonWriteRecord(j, value); }
void to_json(OrderedJson& j, const Need_Item& value) { JsonWriteRecord(j, value); }
void to_json(OrderedJson& j, const UnlockCondition& value) { JsonWriteRecord(j, value); }
void to_json(OrderedJson& j, const MapInfo& value) { JsonWriteRecord(j, value); }

bool JsonRead(const OrderedJson& j, ItemProbability& out, JsonReadContext& ctx) { return JsonReadRecord(j, out, ctx); }
bool JsonRead(const OrderedJson& j, Level& out, JsonReadContext& ctx) { return JsonReadRecord(j, out, ctx); }
bool JsonRead(const OrderedJson& j, LevelInfo& out, JsonReadContext& ctx) { return JsonReadRecord(j, out, ctx); }
bool JsonRead(const OrderedJson& j, Need_Map& out, JsonReadContext& ctx) { return JsonReadRecord(j, out, ctx); }
bool JsonRead(const OrderedJson& j, Need_Item& out, JsonReadContext& ctx) { return JsonReadRecord(j, out, ctx); }
bool JsonRead(const OrderedJson& j, UnlockCondition& out, JsonReadContext& ctx) { return JsonReadRecord(j, out, ctx); }
bool JsonRead(const OrderedJson& j, MapInfo& out, JsonReadContext& ctx) { return JsonReadRecord(j, out, ctx); }

// These give the library's get<T>() the same checks as JsonRead; it has no error value to return,
// so they throw.
void from_json(const OrderedJson& j, ItemProbability& value) { FromJsonChecked(j, value); }
void from_json(const OrderedJson& j, Level& value) { FromJsonChecked(j, value); }
void from_json(const OrderedJson& j, LevelInfo& value) { FromJsonChecked(j, value); }
void from_json(const OrderedJson& j, Need_Map& value) { FromJsonChecked(j, value); }
void from_json(const OrderedJson& j, Need_Item& value) { FromJsonChecked(j, value); }
void from_json(const OrderedJson& j, UnlockCondition& value) { FromJsonChecked(j, value); }
void from_json(const OrderedJson& j, MapInfo& value) { FromJsonChecked(j, value); }

}  // namespace zorvik
