/*
 * Checks the text rules that scripts rest on, with no engine running. ParseScript turns a script
 * into a list of steps or into one error that carries its line, and WidgetQuery::Matches decides
 * whether a widget name in a step fits an object's path. The refusals and the name matches are
 * tables, so a new rule is tested by adding a row.
 */
#include <gtest/gtest.h>

#include "platform/script/ScriptFile.h"
#include "platform/script/WidgetQuery.h"

using namespace zorvik;

// Twelve lines give ten steps, since the comment line and the blank line yield none. The steps are
// checked by index, so a line added in the middle of the text shifts the checks after it.
TEST(ScriptFile, ReadsEveryStepWithRelativeFramesQuotesAndComments) {
    const char* text =
        "# a whole-line comment\n"
        "\n"
        "at 10 click StartButton   # a trailing comment\n"
        "at +5 tap\n"
        "at +0 key Escape\n"
        "at 20 type \"a # b\"\n"
        "at 20 type two words\n"
        "at 21 expect Store/CloseButton text \"say \\\"hi\\\"\"\n"
        "at 21 expect RetryButton hidden\n"
        "at 22 shot out.png\n"
        "at 22 dump ui.json\n"
        "at 30 quit\n";
    std::vector<ScriptStep> steps;
    ScriptError error;
    ASSERT_TRUE(ParseScript(text, false, steps, error)) << error.Describe();
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].frame, 10);
    EXPECT_EQ(steps[0].target, "StartButton");
    // A frame with a plus is added to the previous step's frame: 10 + 5 = 15, and the +0 after it
    // stays on 15.
    EXPECT_EQ(steps[1].frame, 15);
    EXPECT_EQ(steps[1].action, ScriptAction::Tap);
    EXPECT_EQ(steps[2].frame, 15);
    EXPECT_EQ(steps[2].key, KeyCode::Escape);
    // Inside quotes a # is text, while after StartButton it began a comment. Unquoted words are
    // kept as one text with the space between them.
    EXPECT_EQ(steps[3].target, "a # b");
    EXPECT_EQ(steps[4].target, "two words");
    EXPECT_EQ(steps[5].expect, ScriptExpect::Text);
    EXPECT_EQ(steps[5].target, "Store/CloseButton");
    // After the C++ escapes the script reads "say \"hi\"", and the parser takes off the outer
    // quotes and the backslashes.
    EXPECT_EQ(steps[5].text, "say \"hi\"");
    EXPECT_EQ(steps[6].expect, ScriptExpect::Hidden);
    EXPECT_EQ(steps[7].action, ScriptAction::Shot);
    EXPECT_EQ(steps[8].action, ScriptAction::Dump);
    EXPECT_EQ(steps[9].action, ScriptAction::Quit);
    EXPECT_EQ(steps[9].line, 12);
}

// Each row gives a script, the line the error must name and a fragment of its message, so the
// wording around the fragment may change freely.
TEST(ScriptFile, RefusesEachBadLineNamingIt) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"click StartButton", 1, "starts with \"at FRAME\""},
        {"at 5 tap\nat x tap", 2, "not a frame number"},
        {"at 5 tap\nat -1 tap", 2, "not a frame number"},
        {"at 10 tap\nat 9 tap", 2, "comes before the previous step's frame 10"},
        {"at 10 tap\n\n# fine\nat 3 quit", 4, "comes before"},
        {"at 1 jump", 1, "unknown step \"jump\""},
        {"at 1", 1, "needs a step"},
        {"at 1 click", 1, "click needs one widget name"},
        {"at 1 click A B", 1, "click needs one widget name"},
        {"at 1 tap now", 1, "tap takes nothing"},
        {"at 1 key Ctrl", 1, "unknown key \"Ctrl\""},
        {"at 1 key", 1, "key needs one key name"},
        {"at 1 type", 1, "type needs the text"},
        {"at 1 type \"open", 1, "not closed"},
        {"at 1 shot pic.jpg", 1, ".png"},
        {"at 1 dump ui.txt", 1, ".json"},
        {"at 1 expect StartButton", 1, "expect needs a widget"},
        {"at 1 expect StartButton shown", 1, "not \"shown\""},
        {"at 1 expect StartButton text START", 1, "one quoted text"},
        {"at 1 expect StartButton visible now", 1, "takes nothing after it"},
        {"at 1 quit later", 1, "quit takes nothing"},
        {"at 99999999999999 tap", 1, "not a frame number"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        ScriptError error;
        EXPECT_FALSE(ParseScript(c.text, false, steps, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.text << " said: " << error.message;
        // In "at 5 tap" followed by "at x tap" the first line is good, yet its step must not be
        // left in the list.
        EXPECT_TRUE(steps.empty()) << "nothing of a refused script is kept";
    }
}

TEST(ScriptFile, RefusesAScreenshotHeadlessWhenTheFileIsRead) {
    std::vector<ScriptStep> steps;
    ScriptError error;
    EXPECT_TRUE(ParseScript("at 1 shot a.png", false, steps, error));
    EXPECT_FALSE(ParseScript("at 1 tap\nat 2 shot a.png", true, steps, error));
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.Describe(), "line 2: a screenshot needs a window; this run is headless");
}

// The last part of the name must equal the object's own name; the parts before it must be found
// among the ancestors in order, with gaps allowed.
TEST(WidgetQuery, ANameMatchesTheObjectOrAWholeTrailOfAncestors) {
    struct Case {
        const char* path;
        const char* name;
        bool matches;
    };
    // StoreUI/CloseButton matches although Panel lies between the two. StoreUI alone fails on the
    // same path, because that path ends in CloseButton. A name that asks for more ancestors than
    // the path has fails, and so does an empty name.
    const Case cases[] = {
        {"Canvas/StoreUI/Panel/CloseButton", "CloseButton", true},
        {"Canvas/StoreUI/Panel/CloseButton", "StoreUI/CloseButton", true},
        {"Canvas/StoreUI/Panel/CloseButton", "Panel/CloseButton", true},
        {"Canvas/StoreUI/Panel/CloseButton", "Canvas/StoreUI/Panel/CloseButton", true},
        {"Canvas/StoreUI/Panel/CloseButton", "SettingsUI/CloseButton", false},
        {"Canvas/StoreUI/Panel/CloseButton", "Panel/StoreUI/CloseButton", false},  // ancestors in order
        {"Canvas/StoreUI/Panel/CloseButton", "UI/CloseButton", false},             // whole names only
        {"Canvas/StoreUI/Panel/CloseButton", "Btn", false},
        {"Canvas/StoreUI/Panel/CloseButton", "StoreUI", false},
        {"Canvas/StoreUI", "StoreUI", true},
        {"StoreUI", "Canvas/StoreUI", false},
        {"StoreUI", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WidgetQuery::Matches(c.path, c.name), c.matches) << c.path << " ~ " << c.name;
}
