/*
 * Checks the achievement list in two ways: the shipped JSON is loaded from disk and compared with
 * the key tables the game counts by, and short JSON texts are fed to the parser to see what it
 * refuses. Both routes end in an AchievementCatalogue, or in an empty result with a message in the
 * error string. A last test covers the stored text form of a single AchievementState. No engine or
 * manager is started here.
 */
#include <gtest/gtest.h>

#include "content/AchievementIcons.h"
#include "progression/AchievementCatalogue.h"
#include "progression/AchievementKeys.h"

using namespace zorvik;

namespace {

// The result points into c.items, so it is valid only while the catalogue lives and its list is
// unchanged. An unknown key gives null.
const AchievementInfromation* Find(const AchievementCatalogue& c, std::string_view key) {
    for (const auto& a : c.items)
        if (a.Key == key) return &a;
    return nullptr;
}

}  // namespace

TEST(AchievementCatalogue, TheShippedFileHasEveryKeyTheGameCountsAndOnlyKnownIcons) {
    std::string error;
    auto c = AchievementCatalogue::Load(std::string(ZORVIK_CONTENT_DIR) + "/achievements.json", &error);
    ASSERT_TRUE(c) << error;
    std::vector<std::string_view> counted;
    for (auto k : AchievementKeys::Death) counted.push_back(k);
    for (auto k : AchievementKeys::GamePlay) counted.push_back(k);
    for (auto k : AchievementKeys::DailyReward) counted.push_back(k);
    for (auto k : AchievementKeys::WatchAds) counted.push_back(k);
    for (auto k : AchievementKeys::ShieldItem) counted.push_back(k);
    for (auto k : AchievementKeys::MagnetItem) counted.push_back(k);
    for (auto k : AchievementKeys::Score) counted.push_back(k);
    for (auto k : AchievementKeys::Category) counted.push_back(k);
    for (std::string_view key : counted) {
        const AchievementInfromation* a = Find(*c, key);
        // Has to be an ASSERT, because the next check dereferences the pointer.
        ASSERT_NE(a, nullptr) << key;
        EXPECT_TRUE(a->Progression) << key << " is counted, so it must accept progress";
    }
    EXPECT_TRUE(c->settings.UseFinalAchievement);
    EXPECT_EQ(c->items.back().Key, c->settings.FinalAchievementKey) << "the final one closes the list";
    // Beyond the counted keys, the list must hold at least eleven more entries, the last 1 being
    // the final achievement.
    EXPECT_GE(c->items.size(), counted.size() + 10 + 1);
    int spoilers = 0, parents = 0;
    for (const auto& a : c->items) {
        EXPECT_TRUE(AchievementIcons::IsMotif(a.Icon)) << a.Key << ": " << a.Icon;
        spoilers += a.Spoiler;
        parents += !a.ParentKey.empty();
    }
    EXPECT_GE(spoilers, 2);
    EXPECT_GE(parents, 2);
}

TEST(AchievementCatalogue, ABadFileIsRefusedNamingTheMember) {
    // Left without its closing brace, so that a case can append one more member before closing the
    // object, as in item + ,"Spoiler":1}]}.
    const std::string item = R"({"Key":"A","DisplayName":"a","Description":"d")";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"[", "not a JSON text"},
        {R"({"settings":{}})", "missing member \"items\""},
        {R"({"items":[{"Key":"A","DisplayName":"a"}]})", "items[0]: missing member \"Description\""},
        {R"({"items":[)" + item + R"(,"ProgressGoal":"ten"}]})", "items[0].ProgressGoal: expected a number"},
        {R"({"items":[)" + item + R"(,"Progresion":true}]})", "items[0]: unknown member \"Progresion\""},
        {R"({"items":[)" + item + R"(,"Progression":true}]})", "items[0].ProgressGoal: a progression achievement needs a goal above 0"},
        {R"({"items":[)" + item + "}," + item + "}]}", "items[1].Key: \"A\" is the key of an earlier achievement too"},
        {R"({"items":[)" + item + R"(,"ParentKey":"B"}]})", "items[0].ParentKey: no achievement has the key \"B\""},
        {R"({"settings":{"StackLocation":"Middle"},"items":[]})", "settings.StackLocation: \"Middle\" is not"},
        {R"({"settings":{"NumberOnScreen":0},"items":[]})", "settings.NumberOnScreen: must be 1 or more"},
        {R"({"settings":{"UseFinalAchievement":true,"FinalAchievementKey":"Z"},"items":[]})",
         "settings.FinalAchievementKey: no achievement has the key \"Z\""},
        {R"({"items":[)" + item + R"(,"Spoiler":1}]})", "items[0].Spoiler: expected true or false"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(AchievementCatalogue::FromText(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    }
    std::string error;
    auto ok = AchievementCatalogue::FromText(R"({"settings":{"StackLocation":"BottomLeft"},"items":[)" + item +
                                             R"(,"Progression":true,"ProgressGoal":5,"RewardCoins":20}]})", &error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->settings.StackLocation, AchievementStackLocation::BottomLeft);
    EXPECT_EQ(ok->items[0].RewardCoins, 20);
    // The text does not set this message, so this is the default.
    EXPECT_EQ(ok->settings.SpoilerAchievementMessage, "Hidden");
}

TEST(AchievementStateText, ReadsBackWhatItWritesAndRefusesWhatIsNotAState) {
    AchievementState s{0.1f, 3, true};
    EXPECT_EQ(s.ToJson(), R"({"Progress":0.1,"LastProgressUpdate":3,"Achieved":true})");
    // Comparing an empty optional with a value gives false, so a failed parse fails here too.
    EXPECT_EQ(AchievementState::FromJson(s.ToJson()), s);
    // The last two are numbers of the right kind but too large: 1e12 does not fit a 32-bit int,
    // and 1e39 is above the largest float, about 3.4e38.
    for (const char* bad : {"", "[]", "7", R"({"Achieved":"yes"})", R"({"LastProgressUpdate":1e12})",
                            R"({"Progress":1e39})"})
        EXPECT_FALSE(AchievementState::FromJson(bad)) << bad;
}
