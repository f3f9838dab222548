/*
 * Checks the character catalogue from JSON text to finished template objects. Small texts put
 * together by two helpers show what the parser refuses, and the shipped file is tested for
 * content: full categories, a spread of prices and distinct models. The same file then goes
 * through BuildCharacterTemplates, whose output is compared with the parsed specs index by index.
 * The last test loads the achievements too, because the two files must agree on which characters
 * are given as rewards.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "content/CharacterCatalogue.h"
#include "content/CharacterModels.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Engine.h"
#include "progression/AchievementCatalogue.h"
#include "progression/Character.h"
#include "progression/CharacterManager.h"
#include "platform/audio/SoundLibrary.h"

using namespace zorvik;

namespace {

// Gives a category holding one valid character, so that a case needs to supply only what it
// spoils. The extra text is placed straight before "parts" and must therefore end in a comma.
// Nothing is escaped, so the arguments may not contain quotes.
std::string One(std::string_view category, std::string_view name, std::string_view extra = "") {
    std::ostringstream s;
    s << R"({"category": ")" << category << R"(", "characters": [{"name": ")" << name
      << R"(", "jump": {"voice": "boing"}, "upjump": {"voice": "boing"}, )" << extra
      << R"("parts": [{"n": "Body", "at": [0, 0.3, 0], "size": [0.5, 0.6, 0.5], "c": "#FF0000"}]}]})";
    return s.str();
}
// Joins the categories with commas and wraps them as a whole file. An empty list gives an empty
// array.
std::string File(std::initializer_list<std::string> categories) {
    std::string text = R"({"categories": [)";
    bool first = true;
    for (const std::string& c : categories) {
        if (!first) text += ",";
        text += c;
        first = false;
    }
    return text + "]}";
}

TEST(CharacterCatalogue, BadFilesAreRefusedNamingTheMember) {
    struct Case {
        std::string text;
        std::string expected;  // a piece of the message
    };
    // Paths count from zero, and some expected pieces leave out the leading categories[0], since a
    // match anywhere in the message is enough. The first case shows that names are compared in
    // upper case and across categories: "Twin" and "twin" clash as "TWIN". Cases that need another
    // voice or another parts list are written out in full, because One fixes both.
    const Case cases[] = {
        {File({One("Cube", "Twin"), One("People", "twin")}), "categories[1].characters[0].name: \"TWIN\" is used by another"},
        {File({One("Robots", "Bolt")}), "categories[0].category: unknown category \"Robots\""},
        {File({One("Cube", "A"), One("Cube", "B")}), "categories[1].category: \"Cube\" is listed twice"},
        {File({One("Cube", "A", R"("price": -5, )")}), "categories[0].characters[0].price"},
        {File({One("Cube", "A", R"("idle": "moonwalk", )")}), "characters[0].idle: unknown name \"moonwalk\""},
        {R"({"categories": [{"category": "Cube", "characters": [{"name": "A", "jump": {"voice": "kazoo"}, "upjump": {"voice": "boing"}, "parts": [{"n": "B", "c": "#FFF"}]}]}]})",
         "characters[0].jump.voice: unknown name \"kazoo\""},
        {R"({"categories": [{"category": "Cube", "characters": [{"name": "A", "jump": {"voice": "boing"}, "upjump": {"voice": "boing"}, "parts": [{"n": "B", "c": "blue"}]}]}]})",
         "parts[0].c: \"blue\" is neither a palette name nor a colour"},
        {R"({"categories": [{"category": "Cube", "characters": [{"name": "A", "jump": {"voice": "boing"}, "upjump": {"voice": "boing"}, "parts": []}]}]})",
         "characters[0].parts: expected a list of parts"},
        {"{\"categories\": [", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so an earlier message cannot pass for this one.
        CharacterCatalogueError error;
        EXPECT_FALSE(CharacterCatalogue::FromText(c.text, &error)) << c.text;
        EXPECT_NE(error.message.find(c.expected), std::string::npos) << error.message;
    }
    auto good = CharacterCatalogue::FromText(File({One("Cube", "IceCubeXL", R"("palette": {"red": "#FF0000"}, )")}));
    ASSERT_TRUE(good);
    // The parser keeps two forms of "IceCubeXL": the name in upper case without spaces, which
    // serves as the key, and a display name split where the capitals mark the words.
    EXPECT_EQ(good->at(0).characters.at(0).name, "ICECUBEXL");
    EXPECT_EQ(good->at(0).characters.at(0).displayName, "ICE CUBE XL") << "the authored words apart";
}

// The shipped catalogue: every category full, prices from cheap to dear, a few
// characters only achievements give, and no two models alike.
TEST(CharacterCatalogue, ShippedCatalogueFillsEveryCategoryWithDistinctModels) {
    CharacterCatalogueError error;
    auto catalogue = CharacterCatalogue::Load(std::string(ZORVIK_CONTENT_DIR) + "/characters.json", &error);
    ASSERT_TRUE(catalogue) << error.message;
    // Stops the test when the sizes differ, because the loop indexes kAllCategories with the same
    // i.
    ASSERT_EQ(catalogue->size(), kAllCategories.size());
    std::set<std::string> shapes;
    // The starting values lie outside the expected range of prices, so the first character for
    // sale replaces both. If none were for sale, both price checks at the end would fail.
    int free = 0, achievementOnly = 0, cheapest = 1 << 30, dearest = 0;
    for (std::size_t i = 0; i < catalogue->size(); ++i) {
        const CharacterCategorySpec& category = catalogue->at(i);
        EXPECT_EQ(category.category, kAllCategories[i]) << "display order";
        EXPECT_GE(category.characters.size(), 6u) << CategoryTypeName(category.category);
        for (const CharacterSpec& c : category.characters) {
            free += c.isFree;
            achievementOnly += c.OnlyInAchievement;
            // Free and achievement-only characters are kept out of the price range, as a price on
            // them would say nothing about what the shop asks.
            if (!c.isFree && !c.OnlyInAchievement) {
                cheapest = std::min(cheapest, c.price);
                dearest = std::max(dearest, c.price);
            }
            EXPECT_GE(c.parts.size(), 6u) << c.name << " is too plain to read as anything";
            // Writes the shape, position, size and colour of the parts, in order, as one string.
            // Names and the mirror flag are not included, so two models that differ only in those
            // count as alike.
            std::ostringstream shape;
            for (const CharacterPart& p : c.parts)
                shape << static_cast<int>(p.shape) << p.position.x << p.position.y << p.position.z << p.size.x
                      << p.size.y << p.size.z << p.color.r << p.color.g << p.color.b << ";";
            // insert reports false when the string is already in the set, which means an earlier
            // character, in this or another category, has the same look.
            EXPECT_TRUE(shapes.insert(shape.str()).second) << c.name << " repeats another model";
        }
    }
    EXPECT_GE(free, 1);
    EXPECT_GE(achievementOnly, 3);
    EXPECT_LE(cheapest, 200);
    EXPECT_GE(dearest, 5000);
}

TEST(CharacterCatalogue, TemplatesCarryTheCharacterAndItsVoices) {
    // Declared before the templates so that it is destroyed after them; the objects they refer to
    // live in its world.
    Engine engine{EngineConfig{1}};
    auto catalogue = CharacterCatalogue::Load(std::string(ZORVIK_CONTENT_DIR) + "/characters.json");
    ASSERT_TRUE(catalogue);
    std::vector<CharacterData> data = BuildCharacterTemplates(*catalogue);
    ASSERT_EQ(data.size(), catalogue->size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Templates keep the order of the catalogue in both levels, and the loops below rely on
        // that to pair each one with its spec.
        ASSERT_EQ(data[i].characters.size(), catalogue->at(i).characters.size());
        for (std::size_t k = 0; k < data[i].characters.size(); ++k) {
            const CharacterSpec& model = catalogue->at(i).characters[k];
            GameObject* t = data[i].characters[k].Get();
            ASSERT_NE(t, nullptr);
            const Character* c = CharacterOf(t);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->characterName, model.name);
            EXPECT_EQ(c->price, model.price);
            ASSERT_EQ(c->jump_sound.size(), 1u);
            ASSERT_EQ(c->upjump_sound.size(), 1u);
            // The voices are made when first asked for, by the names the templates carry.
            const AudioClipRef jump = SoundLibrary::Get(c->jump_sound[0].name);
            const AudioClipRef upjump = SoundLibrary::Get(c->upjump_sound[0].name);
            ASSERT_TRUE(jump && upjump) << model.name;
            EXPECT_GT(jump->length(), 0.05f);
            EXPECT_NE(jump, upjump) << "the two hops sound apart";
            EXPECT_EQ(SoundLibrary::Get(c->jump_sound[0].name), jump) << "made once";
            std::vector<MeshRenderer*> renderers;
            t->GetComponentsInChildren(renderers, true);
            std::size_t mirrored = 0;
            for (const CharacterPart& p : model.parts) mirrored += p.mirror;
            // A mirrored part is drawn twice, and one more renderer is the shadow. A model of 6
            // parts with 2 of them mirrored has 6 + 2 + 1 = 9.
            EXPECT_EQ(renderers.size(), model.parts.size() + mirrored + 1) << model.name << ": every part and the shadow";
        }
    }
    // A second build in the same world reuses the templates.
    std::vector<CharacterData> again = BuildCharacterTemplates(*catalogue);
    // Compares addresses, so an equal copy would not pass.
    EXPECT_EQ(again[0].characters[0].Get(), data[0].characters[0].Get());
}

}  // namespace

namespace {

// The characters only achievements give are all given by one, and every character an
// achievement gives exists: otherwise one could never be had, or a reward would unlock nothing.
TEST(CharacterCatalogue, AchievementRewardsAndAchievementOnlyCharactersMatch) {
    auto characters = CharacterCatalogue::Load(std::string(ZORVIK_CONTENT_DIR) + "/characters.json");
    std::string error;
    auto achievements = AchievementCatalogue::Load(std::string(ZORVIK_CONTENT_DIR) + "/achievements.json", &error);
    ASSERT_TRUE(characters);
    ASSERT_TRUE(achievements) << error;
    std::set<std::string> rewarded, known, onlyInAchievement;
    // UnlockKey turns the reward as written in the achievements file into the form the catalogue
    // uses for names. Without it a reward such as "Robot" would not match "ROBOT".
    for (const AchievementInfromation& a : achievements->items)
        if (!a.CharacterReward.empty()) rewarded.insert(Character::UnlockKey(a.CharacterReward));
    for (const CharacterCategorySpec& c : *characters)
        for (const CharacterSpec& s : c.characters) {
            known.insert(s.name);
            if (s.OnlyInAchievement) onlyInAchievement.insert(s.name);
        }
    // The two loops check opposite directions. A reward must exist in the catalogue but may also
    // be for sale, whereas an achievement-only character must be among the rewards.
    for (const std::string& name : rewarded) EXPECT_TRUE(known.count(name)) << name << " is rewarded but not in the catalogue";
    for (const std::string& name : onlyInAchievement) EXPECT_TRUE(rewarded.count(name)) << name << " can never be had";
}

}  // namespace
