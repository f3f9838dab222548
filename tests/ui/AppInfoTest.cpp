/*
 * Tests AppInfo from the outside: its map unlocks, reward timer and version check, and the
 * settings that AppContent parses and applies to it. The fixture builds an engine over a temporary
 * folder with a saved-game manager and a Listener, which records the events AppInfo raises; tests
 * then run frames and compare the record. Version checks talk to a local HTTP server, so their
 * answers arrive between frames and the tests wait for them with RunFramesUntil. Paths,
 * preferences and the installed version are process-wide, so they are set before the engine exists
 * and put back after it is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <tuple>

#include "content/AppContent.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Reachability.h"
#include "progression/SavedGameManager.h"
#include "support/Frames.h"
#include "support/LocalHttpServer.h"
#include "support/TempFolder.h"
#include "ui/AppInfo.h"

using namespace zorvik;
using zorvik::test::LocalHttpServer;
using zorvik::test::RunFramesUntil;
using zorvik::test::TempFolder;

namespace {

// Records what AppInfo's events said.
class Listener : public Behaviour {
    ZV_COMPONENT(Listener)
public:
    // Holds the latest answer and stays empty until one has come; versionCount is what tests wait
    // on. The timer list keeps every report in order.
    std::optional<std::tuple<bool, bool, std::string>> version;
    int versionCount = 0;
    std::vector<std::pair<bool, int>> timer;

    void OnVersion(bool ok, bool upgrade, const std::string& server) {
        version = std::make_tuple(ok, upgrade, server);
        ++versionCount;
    }
    void OnTimer(bool running, int remain) { timer.emplace_back(running, remain); }

protected:
    void OnEnable() override {
        AppInfo::OnVersion.Add(this, &Listener::OnVersion);
        AppInfo::OnRewardTimer.Add(this, &Listener::OnTimer);
    }
    // The events belong to the AppInfo class and not to one object, so a listener that stayed
    // subscribed would still be called after its engine was gone.
    void OnDisable() override {
        AppInfo::OnVersion.Remove(this, &Listener::OnVersion);
        AppInfo::OnRewardTimer.Remove(this, &Listener::OnTimer);
    }
};

class AppInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetFolder(dir.str());
        savedDataPath = Application::persistentDataPath();
        Application::SetPersistentDataPath(dir.str());
        Reachability::SetOffline(false);
        savedVersion = Application::version();
        // The version the checks below compare with: a published 1.3.0 is an upgrade, a published
        // 1.2.3 is not.
        Application::SetVersion("1.2.3");
        engine = std::make_unique<Engine>();
        GameObject::Create("Store").AddComponent<SavedGameManager>();
        listener = &GameObject::Create("Listener").AddComponent<Listener>();
    }
    void TearDown() override {
        // The engine goes first, while the paths still lead to the temporary folder, so nothing
        // its objects do on the way out reaches the restored location.
        engine.reset();
        Application::SetVersion(savedVersion);
        Application::SetPersistentDataPath(savedDataPath);
        PlayerPrefs::ResetForTests();
    }
    // Sets the page and the bundle in the same Build call that adds the component, so both are in
    // place before a frame runs. Tests that have no interest in the version check pass an address
    // on port 1, where no server of theirs answers.
    AppInfo& Make(const std::string& url, const std::string& bundle = "com.quarn.zorvik") {
        GameObject& go = GameObject::Create("AppInfo");
        AppInfo* info = nullptr;
        engine->world().Build([&] {
            info = &go.AddComponent<AppInfo>();
            info->VERSION_CHECK_PAGE = url;
            info->BUNDLE_ID = bundle;
        });
        return *info;
    }

    TempFolder dir;
    std::string savedVersion;
    std::string savedDataPath;
    std::unique_ptr<Engine> engine;
    Listener* listener = nullptr;
};

struct VersionCase {
    const char* installed;
    const char* published;
    bool upgrade;
};

class UpgradeTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(UpgradeTest, ComparesThePartsInOrderAndTheFirstDifferenceDecides) {
    AppInfo info;
    // Parse stores the published version in the object, and UpgradeGooglePlay then compares the
    // installed one with it, so the order of the two calls matters.
    info.Parse(GetParam().published);
    EXPECT_EQ(info.UpgradeGooglePlay(GetParam().installed), GetParam().upgrade)
        << GetParam().installed << " vs " << GetParam().published;
}

// The pairs catch the usual mistakes. Installed 1.3.0 against 1.2.4 is no upgrade although 4 is
// more than 0, because the second part has already decided; 1.9.9 against 2.0.0 is one although
// both later parts fall. Installed 1.2.10 against 1.2.9 needs the parts compared as numbers: as
// text, "10" sorts before "9" and would announce an upgrade.
INSTANTIATE_TEST_SUITE_P(Cases, UpgradeTest,
                         ::testing::Values(VersionCase{"1.2.3", "1.2.4", true}, VersionCase{"1.3.0", "1.2.4", false},
                                           VersionCase{"2.0.0", "1.5.0", false}, VersionCase{"1.2.4", "1.2.4", false},
                                           VersionCase{"1.2.9", "1.3.0", true}, VersionCase{"1.9.9", "2.0.0", true},
                                           VersionCase{"0.9.9", "1.0.0", true}, VersionCase{"1.2.10", "1.2.9", false},
                                           VersionCase{"2.5.5", "1.5.5", false}, VersionCase{"1.10.0", "1.9.0", false}));

TEST(AppInfoParse, KeepsTheFirstThreeParts) {
    AppInfo info;
    info.Parse("4.5.6.7");
    EXPECT_EQ(info.vesion1, "4");
    EXPECT_EQ(info.vesion2, "5");
    EXPECT_EQ(info.vesion3, "6");
}

TEST_F(AppInfoTest, FirstMapIsOpenAfterCreationAndBulkReloadDefaults) {
    AppInfo& info = Make("http://127.0.0.1:1/none");
    EXPECT_TRUE(info.IsUnLock(MapType::Glass));
    EXPECT_FALSE(info.IsUnLock(MapType::Snow));
    // With the stored values gone, the bulk reload has to fall back on its defaults: Glass open,
    // the others shut.
    PlayerPrefs::DeleteAll();
    info.GetAllRestoreUnLock();
    EXPECT_EQ(info.unlock_maps[MapType::Glass], 1);
    for (auto [type, flag] : info.unlock_maps) {
        if (type != MapType::Glass) {
            EXPECT_EQ(flag, 0) << MapTypeName(type);
        }
    }
    info.UnLock(MapType::Wood);
    EXPECT_EQ(info.unlock_maps[MapType::Wood], 1);
    // An unlock goes to the saved game as well as to the preferences, under the map's name as key.
    EXPECT_TRUE(SavedGameManager::Instance()->gameSave.Has(PlayerPrefsType::INT, "Wood"));
    PlayerPrefs::Load();  // the unlock was flushed at once
    EXPECT_EQ(PlayerPrefs::GetInt("Wood"), 1);
}

TEST_F(AppInfoTest, TheLowerFoldersSeeTheLiveSettingsAndNothingOnceItIsGone) {
    EXPECT_EQ(AppSettings::Current(), nullptr);
    EXPECT_FALSE(AppSettings::GameMasterOn());
    AppInfo& info = Make("http://127.0.0.1:1/none");
    ASSERT_EQ(AppSettings::Current(), static_cast<AppSettings*>(&info));
    info.GameMaster = true;
    EXPECT_TRUE(AppSettings::GameMasterOn());
    info.UnLock(MapType::Snow);
    EXPECT_TRUE(AppSettings::Current()->IsUnLock(MapType::Snow));
    // A second settings object destroys itself and takes nothing over.
    Make("http://127.0.0.1:1/none");
    EXPECT_EQ(AppSettings::Current(), static_cast<AppSettings*>(&info));
    // Destroys at once, so the settings must be gone on the next line without a frame in between.
    DestroyImmediate(info.gameObject());
    EXPECT_EQ(AppSettings::Current(), nullptr);
    EXPECT_FALSE(AppSettings::GameMasterOn());
}

TEST_F(AppInfoTest, RewardTimerCountsDownOnUnscaledTimeAndStops) {
    AppInfo& info = Make("http://127.0.0.1:1/none");
    engine->Frame(0.25f);
    Time::SetTimeScale(0);  // paused game time must not stop the timer
    info.StartRewardTimer();
    // Drops whatever was reported up to the start, so that the counts below cover just the 14
    // frames that follow.
    listener->timer.clear();
    for (int i = 0; i < 14; ++i) engine->Frame(0.25f);
    std::vector<int> remains;
    int runningFrames = 0;
    for (auto [running, remain] : listener->timer) {
        if (!running) continue;
        ++runningFrames;
        // Keeps a value only when it changes, so the list shows the order of the countdown however
        // many frames each second takes.
        if (remains.empty() || remains.back() != remain) remains.push_back(remain);
    }
    EXPECT_EQ(remains, (std::vector<int>{2, 1, 0}));
    // Twelve frames of 0.25 s make exactly 3 s, which is not yet more than 3, so the twelfth still
    // reports running. A quarter is exact in binary, so no rounding shifts the count, and 14
    // frames leave room for the closing report.
    EXPECT_EQ(runningFrames, 12) << "runs until more than 3 s have passed";
    EXPECT_EQ(listener->timer.back(), std::make_pair(false, 3));
    EXPECT_FALSE(info.IsRewardTimer());
    // TearDown leaves the time scale alone, so it is set back here. The checks above are EXPECTs,
    // which let the test run on to this line when they fail.
    Time::SetTimeScale(1);
}

TEST_F(AppInfoTest, VersionCheckWithAMatchingEntry) {
    LocalHttpServer server;
    // The foreign entry comes first and has the higher version, so taking the first or the newest
    // entry instead of the one with the right bundle would show up as 9.9.9 and "x".
    server.Serve("/versions.json", R"({"versions":[{"bundleId":"other","version":"9.9.9","admin":"x","noads":""},)"
                                   R"({"bundleId":"com.quarn.zorvik","version":"1.3.0","admin":"boss","noads":"1"}]})");
    server.Start();
    AppInfo& info = Make(server.Url("/versions.json"));
    ASSERT_TRUE(RunFramesUntil(*engine, [&] { return listener->versionCount > 0; }));
    EXPECT_EQ(*listener->version, std::make_tuple(true, true, std::string("1.3.0")));
    EXPECT_EQ(info.adminString, "boss");
    EXPECT_EQ(info.vesion2, "3");
    // The administrator is recognised once the score reporter has signed "boss" in.
    EXPECT_FALSE(info.IsAdmin());
    {
        // The inner block closes the file, which writes it out before the reporter is created.
        std::ofstream profile(std::filesystem::path(Application::persistentDataPath()) / "profile.txt");
        profile << "boss Boss\n";
    }
    auto& reporter = GameObject::Create("ScoreReporter").AddComponent<ScoreReporter>();
    reporter.signInDelay = 0;
    ASSERT_TRUE(RunFramesUntil(*engine, [&] { return reporter.IsSignedIn(); }));
    EXPECT_TRUE(info.IsAdmin());
    // The links were completed on the first frame.
    EXPECT_EQ(info.PLAYSTORE_LINK, "market://details?id=com.quarn.zorvik");
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(AppInfoTest, VersionCheckWithoutAMatchRaisesNothing) {
    LocalHttpServer server;
    server.Serve("/versions.json", R"({"versions":[{"bundleId":"other","version":"9.9.9","admin":"x"}]})");
    server.Start();
    AppInfo& info = Make(server.Url("/versions.json"));
    // The answer has come when the routine is over.
    engine->Frame(1.0f / 60.0f);
    // No event will come to wait for, so the test watches the number of running routines instead:
    // one while the request is open, none when it is done. Another routine started by the fixture
    // would upset this count.
    ASSERT_EQ(engine->world().routines().RunningCount(), 1u) << "the check is under way";
    ASSERT_TRUE(RunFramesUntil(*engine, [&] { return engine->world().routines().RunningCount() == 0; }));
    // A few more frames give a late event the chance to show itself before the count is checked.
    engine->RunFrames(3);
    EXPECT_EQ(listener->versionCount, 0);
    EXPECT_TRUE(info.adminString.empty());
    EXPECT_FALSE(info.IsAdmin());
}

struct FailureCase {
    const char* name;
    const char* body;   // null: nothing listens
    int status;
};

// AppInfoTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class VersionFailureTest : public AppInfoTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(VersionFailureTest, AFailedRequestOrUnreadableDocumentReportsFailure) {
    LocalHttpServer server;
    std::string url = zorvik::test::RefusingUrl();
    if (GetParam().body) {
        server.Serve("/versions.json", GetParam().body, GetParam().status);
        server.Start();
        url = server.Url("/versions.json");
    }
    Make(url);
    ASSERT_TRUE(RunFramesUntil(*engine, [&] { return listener->versionCount > 0; }));
    // A failure is reported with an empty version, unlike a readable document without a matching
    // entry, which raises no event at all.
    EXPECT_EQ(*listener->version, std::make_tuple(false, false, std::string()));
}

// WrongShape is valid JSON whose "versions" is an object where a list is expected, so it gets past
// the parser and has to be refused by its structure.
INSTANTIATE_TEST_SUITE_P(Cases, VersionFailureTest,
                         ::testing::Values(FailureCase{"ConnectionRefused", nullptr, 0},
                                           FailureCase{"GarbageBody", "<html>oops", 200},
                                           FailureCase{"WrongShape", R"({"versions":{"bundleId":"x"}})", 200},
                                           FailureCase{"NotFound", "{}", 404}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppContent, ReadsTheSettingsAndRefusesAFileThatIsNotOneNamingTheMember) {
    auto all = AppContent::Parse(R"({"APP_NAME":"Zorvik","BUNDLE_ID":"com.quarn.zorvik",)"
                                 R"("VERSION_CHECK_PAGE":"https://example.org/versions.json"})");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->BUNDLE_ID, "com.quarn.zorvik");
    EXPECT_EQ(all->VERSION_CHECK_PAGE, "https://example.org/versions.json");
    EXPECT_TRUE(all->SUPPORT_EMAIL.empty());

    struct Refused {
        const char* text;
        const char* named;  // what the error must mention
    };
    // Covers a page with a scheme other than the web's, a value of the wrong type, an unknown
    // member, a document that is not an object and one that is cut short.
    for (const Refused& c : {Refused{R"({"VERSION_CHECK_PAGE":"file:///etc/passwd"})", "VERSION_CHECK_PAGE"},
                             Refused{R"({"VERSION_CHECK_PAGE":"ftp://example.org/v.json"})", "VERSION_CHECK_PAGE"},
                             Refused{R"({"BUNDLE_ID":7})", "BUNDLE_ID"},
                             Refused{R"({"BUNDLEID":"typo"})", "BUNDLEID"},
                             Refused{R"(["VERSION_CHECK_PAGE"])", "not an object"},
                             Refused{R"({"APP_NAME":)", "not JSON"}}) {
        // Fresh for each case, so a message left by the one before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(AppContent::Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST_F(AppInfoTest, TheVersionPageIsTheAppSettingAndThePlaceholderWhenUnset) {
    LocalHttpServer server;
    server.Serve("/versions.json", R"({"versions":[{"bundleId":"com.deployed.zorvik","version":"1.2.3","admin":""}]})");
    server.Start();
    AppIdentity deployed;
    deployed.BUNDLE_ID = "com.deployed.zorvik";
    // The port is known only at run time, so the page is set in code and passed through ApplyTo as
    // a settings file's value would be.
    deployed.VERSION_CHECK_PAGE = server.Url("/versions.json");
    AppInfo* info = nullptr;
    engine->world().Build([&] {
        info = &GameObject::Create("AppInfo").AddComponent<AppInfo>();
        AppContent::ApplyTo(deployed, *info);
    });
    ASSERT_TRUE(RunFramesUntil(*engine, [&] { return listener->versionCount > 0; }));
    // The published version equals the installed 1.2.3, so the check succeeds without offering an
    // upgrade.
    EXPECT_EQ(*listener->version, std::make_tuple(true, false, std::string("1.2.3")));
    EXPECT_EQ(info->PLAYSTORE_LINK, "market://details?id=com.deployed.zorvik");
}

TEST_F(AppInfoTest, UnsetAppSettingsKeepThePlaceholdersWhichFailTheCheckAtOnce) {
    AppInfo* info = nullptr;
    engine->world().Build([&] {
        info = &GameObject::Create("AppInfo").AddComponent<AppInfo>();
        // An identity with nothing set must not overwrite the placeholders with empty strings.
        AppContent::ApplyTo(AppIdentity{}, *info);
    });
    EXPECT_EQ(info->VERSION_CHECK_PAGE, "[YOUR_SUPPORT_VERSION_PAGE]");
    EXPECT_EQ(info->BUNDLE_ID, "[YOUR_BUNDLE_ID]");
    ASSERT_TRUE(RunFramesUntil(*engine, [&] { return listener->versionCount > 0; }));
    // The placeholder is no address that can be requested, so the check ends in the ordinary
    // failure report and the test needs no server.
    EXPECT_EQ(*listener->version, std::make_tuple(false, false, std::string()));
}

}  // namespace
