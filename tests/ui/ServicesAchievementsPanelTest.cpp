// The services' achievements screen: what one row says for an entry the
// services keep, with or without the game's definition.

#include <gtest/gtest.h>

#include "progression/AchievementRecords.h"
#include "ui/screens/ServicesAchievementsPanel.h"

using namespace zorvik;

namespace {

// Describe is static and needs no running panel: it turns one entry the services keep, plus the
// matching definition, into the title, description and state texts and the achieved flag.
TEST(ServicesAchievementsPanelTest, ARowSaysWhatTheServicesKeepInTheGamesWords) {
    AchievementInfromation plain;
    plain.Key = "FirstHop";
    plain.DisplayName = "First Hop";
    plain.Description = "Land on your first plane.";
    AchievementInfromation counted = plain;
    counted.Key = "Score100";
    counted.DisplayName = "Warming Up";
    // With this flag set, an entry not yet achieved shows its count against ProgressGoal instead
    // of Locked: a stored 12 reads "12 / 50". The count is held to the goal, so a stored 80 reads
    // "50 / 50".
    counted.Progression = true;
    counted.ProgressGoal = 50;
    AchievementInfromation hidden = plain;
    hidden.Spoiler = true;

    struct Case {
        const char* what;
        ServicesAchievement entry;
        // Null means no definition has the entry's key. The title then falls back to the key
        // itself, and the description stays empty.
        const AchievementInfromation* definition;
        std::string title, description, state;
    };
    const Case cases[] = {
        {"locked", {"FirstHop", 0, false}, &plain, "First Hop", "Land on your first plane.", "Locked"},
        {"achieved", {"FirstHop", 1, true}, &plain, "First Hop", "Land on your first plane.", "Achieved"},
        {"progress", {"Score100", 12, false}, &counted, "Warming Up", "Land on your first plane.", "12 / 50"},
        {"progress past the goal from another version", {"Score100", 80, false}, &counted, "Warming Up",
         "Land on your first plane.", "50 / 50"},
        {"hidden until achieved", {"FirstHop", 0, false}, &hidden, "Hidden", "", "Locked"},
        {"hidden and achieved", {"FirstHop", 1, true}, &hidden, "First Hop", "Land on your first plane.", "Achieved"},
        {"a key this version does not know", {"Future", 3, true}, nullptr, "Future", "", "Achieved"},
    };
    for (const Case& c : cases) {
        const auto line = ServicesAchievementsPanel::Describe(c.entry, c.definition);
        EXPECT_EQ(line.title, c.title) << c.what;
        EXPECT_EQ(line.description, c.description) << c.what;
        EXPECT_EQ(line.state, c.state) << c.what;
        // The flag is copied from the entry and not worked out from the count: the entry at 80 of
        // 50 is still not achieved.
        EXPECT_EQ(line.achieved, c.entry.achieved) << c.what;
    }
}

}  // namespace
