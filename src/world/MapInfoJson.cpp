#include "world/MapInfoJson.h"

namespace zorvik {

namespace {
template <class T>
void FromJsonChecked(const OrderedJson& j, T& value) {
    JsonReadContext ctx;
    T read{};
    if (!JsonRead(j, read, ctx)) ThrowJsonReadError(ctx);
    value = std::move(read);
}

template <class T>
OrderedJson ArrayOf(const std::vector<T>& values) {
    OrderedJson array = OrderedJson::array();
    for (const T& v : values) array.push_back(v);
    return array;
}
}  // namespace

void to_json(OrderedJson& j, MapType type) { j = static_cast<std::int32_t>(type); }
void from_json(const OrderedJson& j, MapType& type) { FromJsonChecked(j, type); }
void to_json(OrderedJson& j, ItemType type) { j = static_cast<std::int32_t>(type); }
void from_json(const OrderedJson& j, ItemType& type) { FromJsonChecked(j, type); }

void to_json(OrderedJson& j, const ItemProbability& value) {
    j = OrderedJson::object();
    j["type"] = value.type;
    j["Probaility"] = JsonFloat(value.Probaility);
}

void to_json(OrderedJson& j, const Level& value) {
    j = OrderedJson::object();
    j["speed"] = JsonFloat(value.speed);
    j["minOffset"] = JsonFloat(value.minOffset);
    j["maxOffset"] = JsonFloat(value.maxOffset);
    j["bulletFrequency"] = JsonFloat(value.bulletFrequency);
    j["itemFrequency"] = JsonFloat(value.itemFrequency);
    j["itemProbailitys"] = ArrayOf(value.itemProbailitys);
    j["decoFrequency"] = JsonFloat(value.decoFrequency);
}

void to_json(OrderedJson& j, const LevelInfo& value) {
    j = OrderedJson::object();
    j["score"] = value.score;
    j["desc"] = value.desc;
    j["planes"] = ArrayOf(value.planes);
    j["level"] = value.level;
}

void to_json(OrderedJson& j, const Need_Map& value) {
    j = OrderedJson::object();
    j["needType"] = value.needType;
    j["score"] = value.score;
}

void to_json(OrderedJson& j, const Need_Item& value) {
    j = OrderedJson::object();
    j["needType"] = value.needType;
    j["useCount"] = value.useCount;
}

void to_json(OrderedJson& j, const UnlockCondition& value) {
    j = OrderedJson::object();
    j["need_map"] = value.need_map;
    j["need_item"] = ArrayOf(value.need_item);
}

void to_json(OrderedJson& j, const MapInfo& value) {
    j = OrderedJson::object();
    j["type"] = value.type;
    j["title"] = value.title;
    j["skyboxMat"] = value.skyboxMat;
    j["environmentPrefabs"] = value.environmentPrefabs;
    j["environmentFlipPrefabs"] = value.environmentFlipPrefabs;
    j["previewUIImage"] = value.previewUIImage;
    j["reward_quarn"] = value.reward_quarn;
    j["unlock"] = value.unlock;
    j["Level_Infos"] = ArrayOf(value.Level_Infos);
}

bool JsonRead(const OrderedJson& j, ItemProbability& out, JsonReadContext& ctx) {
    return JsonExpectObject(j, ctx) && JsonReadMember(j, "type", out.type, ctx) &&
           JsonReadMember(j, "Probaility", out.Probaility, ctx);
}

bool JsonRead(const OrderedJson& j, Level& out, JsonReadContext& ctx) {
    return JsonExpectObject(j, ctx) && JsonReadMember(j, "speed", out.speed, ctx) &&
           JsonReadMember(j, "minOffset", out.minOffset, ctx) && JsonReadMember(j, "maxOffset", out.maxOffset, ctx) &&
           JsonReadMember(j, "bulletFrequency", out.bulletFrequency, ctx) &&
           JsonReadMember(j, "itemFrequency", out.itemFrequency, ctx) &&
           JsonReadMember(j, "itemProbailitys", out.itemProbailitys, ctx) &&
           JsonReadMember(j, "decoFrequency", out.decoFrequency, ctx);
}

bool JsonRead(const OrderedJson& j, LevelInfo& out, JsonReadContext& ctx) {
    return JsonExpectObject(j, ctx) && JsonReadMember(j, "score", out.score, ctx) &&
           JsonReadMember(j, "desc", out.desc, ctx) && JsonReadMember(j, "planes", out.planes, ctx) &&
           JsonReadMember(j, "level", out.level, ctx);
}

bool JsonRead(const OrderedJson& j, Need_Map& out, JsonReadContext& ctx) {
    return JsonExpectObject(j, ctx) && JsonReadMember(j, "needType", out.needType, ctx) &&
           JsonReadMember(j, "score", out.score, ctx);
}

bool JsonRead(const OrderedJson& j, Need_Item& out, JsonReadContext& ctx) {
    return JsonExpectObject(j, ctx) && JsonReadMember(j, "needType", out.needType, ctx) &&
           JsonReadMember(j, "useCount", out.useCount, ctx);
}

bool JsonRead(const OrderedJson& j, UnlockCondition& out, JsonReadContext& ctx) {
    return JsonExpectObject(j, ctx) && JsonReadMember(j, "need_map", out.need_map, ctx) &&
           JsonReadMember(j, "need_item", out.need_item, ctx);
}

bool JsonRead(const OrderedJson& j, MapInfo& out, JsonReadContext& ctx) {
    return JsonExpectObject(j, ctx) && JsonReadMember(j, "type", out.type, ctx) &&
           JsonReadMember(j, "title", out.title, ctx) && JsonReadMember(j, "skyboxMat", out.skyboxMat, ctx) &&
           JsonReadMember(j, "environmentPrefabs", out.environmentPrefabs, ctx) &&
           JsonReadMember(j, "environmentFlipPrefabs", out.environmentFlipPrefabs, ctx) &&
           JsonReadMember(j, "previewUIImage", out.previewUIImage, ctx) &&
           JsonReadMember(j, "reward_quarn", out.reward_quarn, ctx) && JsonReadMember(j, "unlock", out.unlock, ctx) &&
           JsonReadMember(j, "Level_Infos", out.Level_Infos, ctx);
}

void from_json(const OrderedJson& j, ItemProbability& value) { FromJsonChecked(j, value); }
void from_json(const OrderedJson& j, Level& value) { FromJsonChecked(j, value); }
void from_json(const OrderedJson& j, LevelInfo& value) { FromJsonChecked(j, value); }
void from_json(const OrderedJson& j, Need_Map& value) { FromJsonChecked(j, value); }
void from_json(const OrderedJson& j, Need_Item& value) { FromJsonChecked(j, value); }
void from_json(const OrderedJson& j, UnlockCondition& value) { FromJsonChecked(j, value); }
void from_json(const OrderedJson& j, MapInfo& value) { FromJsonChecked(j, value); }

}  // namespace zorvik
