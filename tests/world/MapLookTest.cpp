/*
 * Checks the colours and start platforms that belong to each map, and the hex text form in which
 * the colours are stored. ColorToHex and ColorFromHex are tried alone first, since the catalogue's
 * round trip rests on them. The catalogue tests then write a complete set of looks, read it back,
 * and damage its JSON one member at a time to see each refusal and its message.
 */
#include <gtest/gtest.h>

#include "world/MapLook.h"

using namespace zorvik;

namespace {

// Follows kAllMaps, so a look's index equals its place in that list and Developer comes last, at
// 8. The refusal cases below rely on this.
std::vector<MapLook> NineLooks() {
    std::vector<MapLook> looks;
    for (MapType type : kAllMaps) {
        MapLook look;
        look.type = type;
        look.planeSmall = Color::Hex(0x112233);
        look.planeMedium = Color::Hex(0x445566);
        look.planeLarge = Color::Hex(0x778899);
        look.skyTop = Color::Hex(0x0000FF);
        look.skyBottom = Color::Hex(0xFFFFFF);
        look.fog = Color::Hex(0xABCDEF, 128 / 255.0f);  // colours are 8-bit per channel in the file
        look.fogDensity = 0.02f;
        look.startPlatform = {"FirstPlane_" + std::string(MapTypeName(type)), "Slab", Color::Hex(0xFF8000),
                              Color::Hex(0x804000)};
        looks.push_back(look);
    }
    return looks;
}

}  // namespace

TEST(ColorHex, ReadsAndWritesBothForms) {
    EXPECT_EQ(ColorToHex(Color::Hex(0x1A2B3C)), "#1A2B3C");
    EXPECT_EQ(ColorToHex(Color::Hex(0x1A2B3C, 128 / 255.0f)), "#1A2B3C80");
    // 2 is held to FF and -1 to 00, while 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hex.
    // Alpha is left out when the colour is opaque.
    EXPECT_EQ(ColorToHex(Color(2, -1, 0.5f)), "#FF0080");  // out-of-range channels are clamped
    auto c = ColorFromHex("#ff8000");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(*c, Color::Hex(0xFF8000));
    EXPECT_EQ(ColorFromHex("#FF800040")->a, 64 / 255.0f);
    // Only six or eight digits after the # are accepted, so seven fail. The last entry has the
    // right length but a blank in place of a digit.
    for (const char* bad : {"", "#", "FF8000", "#FF800", "#FF8000F", "#GG8000", "#FF8000FF00", "#FF 000"})
        EXPECT_FALSE(ColorFromHex(bad).has_value()) << bad;
}

TEST(MapLookCatalogue, RoundTripAndOrder) {
    auto looks = NineLooks();
    std::string text = MapLookCatalogue::ToText(looks);
    LookError error;
    auto back = MapLookCatalogue::FromText(text, &error);
    ASSERT_TRUE(back.has_value()) << error.message;
    EXPECT_EQ(*back, looks);
    EXPECT_NE(text.find("\"fog\": \"#ABCDEF80\""), std::string::npos);
    EXPECT_LT(text.find("\"planeSmall\""), text.find("\"planeLarge\""));
}

TEST(MapLookCatalogue, RefusesIncompleteOrBadLooks) {
    struct Case {
        std::function<void(nlohmann::ordered_json&)> damage;
        std::string reason;
    };
    // The added copy gets index 9 because nine looks come before it. Shape names are
    // case-sensitive: "slab" is refused although "Slab" is known.
    const Case cases[] = {
        {[](auto& r) { r["items"].erase(8); }, "no look for map Developer"},
        {[](auto& r) { r["items"].push_back(r["items"][0]); }, "items[9]: map listed more than once"},
        {[](auto& r) { r["items"][2]["skyTop"] = "blue"; }, "items[2].skyTop: expected a colour"},
        {[](auto& r) { r["items"][2]["startPlatform"]["top"] = 7; }, "items[2].startPlatform.top: expected a string"},
        {[](auto& r) { r["items"][3]["startPlatform"]["shape"] = ""; }, "needs an object and a shape"},
        {[](auto& r) { r["items"][4]["startPlatform"]["shape"] = "slab"; },
         "items[4].startPlatform.shape: unknown shape \"slab\" (one of Slab, Rock, Dune, Ice, Crate, Grid)"},
        {[](auto& r) { r["items"][3]["fogDensity"] = -1; }, "negative fogDensity"},
        {[](auto& r) { r["items"][3]["type"] = 9; }, "type Max is not a map"},
    };
    auto root = nlohmann::ordered_json::parse(MapLookCatalogue::ToText(NineLooks()));
    for (const Case& c : cases) {
        auto damaged = root;
        c.damage(damaged);
        LookError error;
        EXPECT_FALSE(MapLookCatalogue::FromText(damaged.dump(), &error).has_value()) << c.reason;
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
    }
    LookError error;
    // None of the 100 braces is closed, so the depth message shows that nesting is checked before
    // the syntax.
    EXPECT_FALSE(MapLookCatalogue::FromText(std::string(100, '{'), &error).has_value());
    EXPECT_NE(error.message.find("nested deeper"), std::string::npos) << error.message;
}
