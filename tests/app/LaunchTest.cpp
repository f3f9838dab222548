// The game's executable launched as a player or a script would: every way it ends
// saves, a refused command line leaves nothing behind, and a bot launch ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>

#include "Launch.h"
#include "content/CharacterCatalogue.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/SavedGameData.h"
#include "support/TempFolder.h"
#include "world/MapCatalogue.h"
#include "world/MapChoice.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// The scores of the "run N: score=S ..." lines.
std::vector<int> Scores(const std::string& output) {
    std::vector<int> scores;
    static const std::regex line(R"(run \d+: score=(\d+))");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        scores.push_back(std::stoi((*it)[1]));
    return scores;
}

// The "run N: ..." lines.
std::vector<std::string> RunLines(const std::string& output) {
    std::vector<std::string> lines;
    static const std::regex line(R"(run \d+: [^\n]*)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        lines.push_back(it->str());
    return lines;
}

// The best score stored in the data folder, as the next launch will read it.
int StoredBest(const std::filesystem::path& dataDir) {
    PlayerPrefs::SetFolder(dataDir.string());
    int best = PlayerPrefs::GetInt("HIGHSCORE", -1);
    PlayerPrefs::ResetForTests();
    return best;
}

// Best score and coins stored in the data folder, and whether its cloud copy was loaded once.
struct Progress {
    int best = -1, coins = -1;
    bool loaded = false;
};
Progress StoredProgress(const std::filesystem::path& dataDir) {
    PlayerPrefs::SetFolder(dataDir.string());
    Progress p{PlayerPrefs::GetInt("HIGHSCORE", -1), PlayerPrefs::GetInt("VELTA_COINS", -1),
               PlayerPrefs::HasKey("NEED_UPDATE_LOAD_SAVED_GAME_KEY")};
    PlayerPrefs::ResetForTests();
    return p;
}

std::vector<std::string> BotArgs(const TempFolder& dir, int runs, int seed) {
    return {"--headless", "--bot", "--runs", std::to_string(runs), "--seed", std::to_string(seed), "--data-dir",
            dir.str()};
}

}  // namespace

TEST(Launch, TheLastRunOfEveryBotLaunchIsSaved) {
    TempFolder dir;
    std::vector<int> all;
    // Seed 7 opens no map (whose unlock would have saved on its own); seed 2 scores more.
    for (int seed : {7, 2}) {
        Finished f = RunGame(BotArgs(dir, 1, seed));
        ASSERT_EQ(f.exitCode, 0) << f.output;
        std::vector<int> scores = Scores(f.output);
        ASSERT_EQ(scores.size(), 1u) << f.output;
        all.push_back(scores[0]);
        // The launch's only run is its last: what it scored is on disk when the process is gone.
        EXPECT_EQ(StoredBest(dir.path()), *std::max_element(all.begin(), all.end())) << f.output;
    }
    ASSERT_GT(*std::max_element(all.begin(), all.end()), 0) << "the seeds must score something";
}

// A bot launch ends with its last run, before the game-over screen that writes the cloud
// copy: the copy is a run behind the store, as after a kill in that window. The next start
// loads the copy once after installation, and must keep the run the copy lacks.
TEST(Launch, TheCloudLoadAtTheNextStartKeepsARunTheCloudCopyLacks) {
    TempFolder dir;
    Finished bot = RunGame(BotArgs(dir, 2, 2));
    ASSERT_EQ(bot.exitCode, 0) << bot.output;
    const Progress saved = StoredProgress(dir.path());
    ASSERT_FALSE(saved.loaded) << "no cloud copy existed at the bot's sign-in";
    std::optional<SavedGameData> record = SavedGameData::FromJson(ReadText(dir.path() / "cloud" / "Zorvik.save"));
    ASSERT_TRUE(record) << bot.output;
    const SavedPlayerPrefsData* recordCoins = record->Get(PlayerPrefsType::INT, "VELTA_COINS");
    ASSERT_TRUE(recordCoins);
    ASSERT_NE(recordCoins->value01, saved.coins) << "the cloud copy must lack the last run for this to show anything";

    Finished start = RunGame({"--headless", "--frames", "600", "--data-dir", dir.str()});
    ASSERT_EQ(start.exitCode, 0) << start.output;
    const Progress after = StoredProgress(dir.path());
    EXPECT_TRUE(after.loaded) << "the start did not load the cloud copy: " << start.output;
    EXPECT_EQ(after.best, saved.best);
    EXPECT_EQ(after.coins, saved.coins);
}

TEST(Launch, SigtermEndsTheGameThroughTheQuitPathWhichSaves) {
    for (int sig : {SIGTERM, SIGINT}) {
        TempFolder dir;
        Launched game = Start(BotArgs(dir, 1000, 4));
        std::string sofar = ReadUntil(game, "run 1:");
        sofar = ReadUntil(game, "\n", sofar.substr(sofar.find("run 1:")));
        ASSERT_NE(sofar.find("run 1:"), std::string::npos) << sofar;
        kill(game.pid, sig);
        Finished f = Wait(game, sofar);
        EXPECT_EQ(f.signal, 0) << "the signal ended the process before it could save";
        EXPECT_EQ(f.exitCode, 0) << f.output;
        EXPECT_NE(f.output.find("summary:"), std::string::npos) << f.output;
        std::vector<int> scores = Scores(f.output);
        ASSERT_FALSE(scores.empty());
        EXPECT_GE(StoredBest(dir.path()), *std::max_element(scores.begin(), scores.end()));
    }
}

TEST(Launch, AMapIsNamedByItsNameOrTitleInAnyCaseAndAWrongOneListsTheMaps) {
    struct Case {
        const char* text;
        bool accepted;
    };
    for (Case c : {Case{"volcano", true}, Case{"Wet Glass", true}, Case{"WINDY glass", true}, Case{"GlassWet", true},
                   Case{"Lava", false}, Case{"Developer", false}}) {
        TempFolder scratch;
        std::filesystem::path dataDir = scratch.path() / "data";
        Finished f = RunGame({"--headless", "--frames", "2", "--map", c.text, "--data-dir", dataDir.string()});
        if (c.accepted) {
            EXPECT_EQ(f.exitCode, 0) << c.text << ": " << f.output;
            continue;
        }
        EXPECT_EQ(f.exitCode, 1) << c.text;
        for (const char* listed : {"Glass", "\"Wet Glass\"", "Volcano", "Wood"})
            EXPECT_NE(f.output.find(listed), std::string::npos) << c.text << ": " << f.output;
        EXPECT_FALSE(std::filesystem::exists(dataDir)) << c.text << ": a refused command line wrote the data folder";
    }
}

TEST(Launch, ARefusedOptionWritesNothing) {
    TempFolder scratch;
    std::filesystem::path dataDir = scratch.path() / "data";
    Finished f = RunGame({"--headless", "--runs", "0", "--data-dir", dataDir.string()});
    EXPECT_NE(f.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(dataDir));
}

// `zorvik` answers what the command line alone answers without the game (and its libraries)
// beside it, word for word as the game itself would, and names the game when it must start it.
TEST(Launch, TheLauncherAnswersVersionHelpAndRefusalsAloneAndNamesAMissingGame) {
    TempFolder scratch;
    const std::filesystem::path alone = scratch.path() / "zorvik";
    std::filesystem::copy_file(ZORVIK_BINARY, alone);
    const std::string game = (std::filesystem::path(ZORVIK_BINARY).parent_path() / "zorvik-game").string();
    const std::vector<std::vector<std::string>> answered = {
        {"--version"}, {"--help"}, {"--width", "5"}, {"--no-such-option"}, {"--runs", "0", "--headless"}};
    for (const auto& args : answered) {
        Finished byLauncher = Wait(Start(args, alone.string()));
        Finished byGame = Wait(Start(args, game, alone.string()));  // named as the launcher passes it on
        EXPECT_EQ(byLauncher.exitCode, byGame.exitCode) << args[0];
        EXPECT_EQ(byLauncher.output, byGame.output) << args[0];
        EXPECT_FALSE(byLauncher.output.empty()) << args[0];
    }
    EXPECT_EQ(Wait(Start({"--version"}, alone.string())).exitCode, 0);
    const std::string dataDir = (scratch.path() / "data").string();
    Finished missing = Wait(Start({"--headless", "--frames", "1", "--mute", "--data-dir", dataDir}, alone.string()));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("cannot start the game " + (scratch.path() / "zorvik-game").string()),
              std::string::npos)
        << missing.output;
    EXPECT_FALSE(std::filesystem::exists(dataDir));
    // Beside the game, the same command line plays.
    Finished played = RunGame({"--headless", "--frames", "1", "--mute", "--data-dir", dataDir});
    EXPECT_EQ(played.exitCode, 0) << played.output;
}

TEST(MapChoice, FindsEachPlayableMapByNameAndTitle) {
    auto catalogue = MapCatalogue::Load(std::string(ZORVIK_CONTENT_DIR) + "/level.json");
    ASSERT_TRUE(catalogue);
    for (const MapInfo& info : *catalogue) {
        if (!IsPlayableMap(info.type)) {
            EXPECT_EQ(FindPlayableMap(info.title, *catalogue), std::nullopt) << info.title;
            continue;
        }
        std::string upper(MapTypeName(info.type));
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        EXPECT_EQ(FindPlayableMap(upper, *catalogue), info.type) << upper;
        EXPECT_EQ(FindPlayableMap(" " + info.title + " ", *catalogue), info.type) << info.title;
    }
}

// A data folder played twice, on which seed 1018 of Volcano once led to a run the bot
// could never end: a magnet landing on a hazard under a shield left no tap accepted,
// and a pending warp held the out-of-view check back.
TEST(Launch, ABotLaunchOnTheFolderThatOnceLockedPlaysAllItsRuns) {
    TempFolder dir;
    std::filesystem::copy(std::filesystem::path(ZORVIK_TEST_FIXTURES) / "run-never-ends", dir.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> args = BotArgs(dir, 20, 1018);
    args.insert(args.end(), {"--map", "Volcano"});
    Finished f = RunGame(args);
    EXPECT_EQ(f.exitCode, 0) << f.output;
    EXPECT_EQ(Scores(f.output).size(), 20u) << f.output;
}

// Between runs the house ad takes turns among the maps not opened yet and the
// characters not bought yet, showing a character's model; with every character coins can buy bought
// beforehand it shows maps alone. What an ad shows changes nothing in play, so the
// seeded runs are the same.
TEST(Launch, ASeededBotLaunchPlaysTheSameRunsWhateverTheHouseAdShows) {
    auto catalogue = CharacterCatalogue::Load(std::string(ZORVIK_CONTENT_DIR) + "/characters.json");
    ASSERT_TRUE(catalogue);
    std::vector<std::string> lines[2];
    for (int bought = 0; bought < 2; ++bought) {
        TempFolder dir;
        if (bought) {
            PlayerPrefs::SetFolder(dir.str());
            for (const CharacterCategorySpec& category : *catalogue)
                for (const CharacterSpec& c : category.characters)
                    if (!c.isFree && !c.OnlyInAchievement && c.price > 0) PlayerPrefs::SetInt(c.name, 1);  // its unlock key
            ASSERT_TRUE(PlayerPrefs::Save());
            PlayerPrefs::ResetForTests();
        }
        std::vector<std::string> args = BotArgs(dir, 10, 7);
        args.insert(args.end(), {"--map", "GlassWind"});
        Finished f = RunGame(args);
        ASSERT_EQ(f.exitCode, 0) << f.output;
        lines[bought] = RunLines(f.output);
    }
    ASSERT_EQ(lines[0].size(), 10u);
    EXPECT_EQ(lines[0], lines[1]);
}
