/*
 * Checks that JsonHelper turns vectors of records into an object with an "items" array and back
 * again. Two small records, one nested in the other, list their fields through a macro and compare
 * by value, so whole results can be checked at once. Reading reports failure through an empty
 * optional and an error message instead of throwing, and the cases cover wrong shapes, numbers out
 * of range, excessive nesting and invalid UTF-8.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/JsonHelper.h"
#include "foundation/JsonRecord.h"

using namespace zorvik;

namespace {
struct Reward {
    int coins = 0;
    bool operator==(const Reward&) const = default;
};
ZV_JSON_RECORD(Reward, coins)

struct MapRecord {
    std::string name;
    // Non-zero defaults here and for speed let a test tell a field left alone from one set to
    // zero.
    int level = 1;
    float speed = 0.5f;
    std::vector<int> scores;
    Reward reward;
    bool operator==(const MapRecord&) const = default;
};
ZV_JSON_RECORD(MapRecord, name, level, speed, scores, reward)

using Helper = JsonHelper<MapRecord>;

// Builds items nested to the given depth. The outer object and its array already make two levels,
// hence the loops from 2: a depth of 4 gives {"items":[[[]]]}. Depths below 2 still give two
// levels.
std::string Nested(int depth) {
    std::string text = "{\"items\":[";
    for (int i = 2; i < depth; ++i) text += '[';
    for (int i = 2; i < depth; ++i) text += ']';
    return text + "]}";
}
}  // namespace

TEST(JsonHelper, WritesTheItemsWrapperWithFieldsInOrder) {
    const std::vector<MapRecord> maps{{"Glass", 2, 1.5f, {1, 2}, {30}}};
    EXPECT_EQ(Helper::ToJson(maps),
              R"({"items":[{"name":"Glass","level":2,"speed":1.5,"scores":[1,2],"reward":{"coins":30}}]})");
    EXPECT_EQ(Helper::ToJson({}), R"({"items":[]})");
    EXPECT_EQ(JsonHelper<Reward>::ToJson({{1}, {2}}, true),
              "{\n    \"items\": [\n        {\n            \"coins\": 1\n        },\n        {\n            \"coins\": 2\n"
              "        }\n    ]\n}");
}

TEST(JsonHelper, RoundTrips) {
    // The second record covers non-ASCII text, quotes that need escaping, a negative number and an
    // empty list. The floats are exact in binary, so comparing them with == holds.
    const std::vector<MapRecord> maps{{"Glass", 2, 1.5f, {1, 2}, {30}}, {"눈 Snow \"quoted\"", 9, -0.25f, {}, {0}}};
    for (bool pretty : {false, true}) {
        JsonError error;
        std::optional<std::vector<MapRecord>> back = Helper::FromJson(Helper::ToJson(maps, pretty), &error);
        ASSERT_TRUE(back) << error.message;
        EXPECT_EQ(*back, maps);
    }
    EXPECT_EQ(Helper::FromJson(R"({"items":[]})"), std::vector<MapRecord>{});
}

// The unknown "extra" key is ignored, and level and speed keep the record's 1 and 0.5.
TEST(JsonHelper, MissingFieldsKeepTheirDefaults) {
    std::optional<std::vector<MapRecord>> back = Helper::FromJson(R"({"items":[{"name":"Wood"}], "extra": 1})");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0], (MapRecord{"Wood", 1, 0.5f, {}, {}}));
}

TEST(JsonHelper, MalformedInputIsAnErrorValue) {
    const char* cases[] = {
        "",
        "{",
        "nonsense",
        "null",
        "[]",
        R"({"items": 3})",
        R"({"other": []})",
        R"({"items":[3]})",
        R"({"items":[{"name":5}]})",
        R"({"items":[{"level":"high"}]})",
        R"({"items":[{"scores":[1,"x"]}]})",
        "{\"items\":[{\"name\":\"\xff\"}]}",
        // Numbers that do not fit their field.
        R"({"items":[{"level":1e300}]})",
        R"({"items":[{"level":-3000000000}]})",
        R"({"items":[{"level":18446744073709551615}]})",
        R"({"items":[{"speed":1e39}]})",
        R"({"items":[{"scores":[1,2147483648]}]})",
        R"({"items":[{"reward":{"coins":2.5e10}}]})",
    };
    for (const char* text : cases) {
        // A fresh error for each case, so a message left by the previous one cannot satisfy the
        // check.
        JsonError error;
        EXPECT_EQ(Helper::FromJson(text, &error), std::nullopt) << text;
        EXPECT_FALSE(error.message.empty()) << text;
    }
}

// Both ends of the int range are accepted. Fractions are cut towards zero, 7.9 to 7 and -7.9 to
// -7, and true becomes 1.
TEST(JsonHelper, NumbersThatFitAreConverted) {
    std::optional<std::vector<MapRecord>> back =
        Helper::FromJson(R"({"items":[{"level":-2147483648,"speed":3,"scores":[2147483647,7.9,-7.9],"reward":{"coins":true}}]})");
    ASSERT_TRUE(back);
    const MapRecord& r = (*back)[0];
    EXPECT_EQ(r.level, -2147483648);
    EXPECT_FLOAT_EQ(r.speed, 3);
    EXPECT_EQ(r.scores, (std::vector<int>{2147483647, 7, -7}));
    EXPECT_EQ(r.reward.coins, 1);
}

TEST(JsonHelper, RefusesNestingDeeperThanTheLimit) {
    JsonError error;
    EXPECT_EQ(Helper::FromJson(Nested(kMaxJsonDepth + 1), &error), std::nullopt);
    EXPECT_NE(error.message.find("deeper"), std::string::npos) << error.message;
    // At the limit the text parses, and fails only as a record.
    error = {};
    // Still an error, since items then holds an array where a record belongs, but the message must
    // not blame the depth.
    EXPECT_EQ(Helper::FromJson(Nested(kMaxJsonDepth), &error), std::nullopt);
    EXPECT_EQ(error.message.find("deeper"), std::string::npos) << error.message;
    // A deep but well-formed document the length of a fuzz input stays an error, not a crash.
    EXPECT_EQ(Helper::FromJson(std::string(100000, '[')), std::nullopt);
}

TEST(JsonHelper, TextThatIsNotUtf8IsWrittenWithReplacements) {
    const std::string json = Helper::ToJson({{std::string("bad \xff byte"), 1, 0, {}, {}}});
    std::optional<std::vector<MapRecord>> back = Helper::FromJson(json);
    ASSERT_TRUE(back);
    // The invalid byte comes back as U+FFFD, whose UTF-8 form is these three bytes. The space
    // after the escape matters: a "b" directly behind it would be read as another hex digit.
    EXPECT_EQ((*back)[0].name, "bad \xEF\xBF\xBD byte");
}
