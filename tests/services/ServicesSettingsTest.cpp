// Choosing the game services (remembered with a secret only the owner can read)
// and sharing a screenshot into the pictures folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Application.h"
#include "platform/services/GameServices.h"
#include "platform/services/ServicesSettings.h"
#include "platform/services/Sharing.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace zorvik;
using zorvik::test::TempFolder;

namespace {

class ServicesSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Application::SetPersistentDataPath(dir.str()); }
    void TearDown() override {
        // Apply changes the services for the whole process, and other tests expect "this device"
        // until they choose something. The environment variable below outlives a test in the same
        // way.
        GameServices::Use(nullptr);
        unsetenv("XDG_PICTURES_DIR");
    }
    TempFolder dir;
};

TEST_F(ServicesSettingsTest, AServerIsRememberedWithANameAndASecretOnlyItsOwnerReads) {
    std::string error;
    ASSERT_TRUE(ServicesSettings::Apply("http://127.0.0.1:8420", "Ann", error)) << error;
    EXPECT_EQ(GameServices::Current().Describe(), "http://127.0.0.1:8420");
    // Load takes the values from the stored file, so the checks below cover what a later start
    // would find and not just what Apply was given.
    const ServicesSettings saved = ServicesSettings::Load();
    EXPECT_EQ(saved.url, "http://127.0.0.1:8420");
    EXPECT_EQ(saved.player, "Ann");
    EXPECT_EQ(saved.secret.size(), 48u);
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "services.json").c_str(), &info), 0);
    // The mask drops the file-type bits that stat also returns. 0600 leaves reading and writing to
    // the owner and nothing to anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A later start without options keeps all three; "" goes back to this device.
    ASSERT_TRUE(ServicesSettings::Apply(std::nullopt, std::nullopt, error));
    // No value means "keep what is stored", while the empty string further down is a choice of its
    // own. An unchanged secret shows that no new account was made.
    EXPECT_EQ(ServicesSettings::Load().secret, saved.secret);
    ASSERT_TRUE(ServicesSettings::Apply("", std::nullopt, error));
    EXPECT_EQ(GameServices::Current().Describe(), "this device");
    EXPECT_EQ(ServicesSettings::Load().player, "Ann");
}

TEST_F(ServicesSettingsTest, AnAddressOrNameTheClientCannotUseChangesNothing) {
    struct Case {
        std::optional<std::string> url, player;
    };
    // Each case spoils one thing and leaves the other unset: another scheme, a query, no scheme, a
    // line break, 33 characters, a leading space.
    for (const Case& c : {Case{"ftp://host:21", {}}, Case{"http://host:8420/path?x", {}}, Case{"host:8420", {}},
                          Case{{}, "Ann\nBob"}, Case{{}, std::string(33, 'n')}, Case{{}, " Ann"}}) {
        std::string error;
        EXPECT_FALSE(ServicesSettings::Apply(c.url, c.player, error)) << c.url.value_or("") << c.player.value_or("");
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "services.json"));
    EXPECT_EQ(GameServices::Current().Describe(), "this device");
}

// The secret is the account: a damaged file must be kept, never silently replaced by a new one.
TEST_F(ServicesSettingsTest, ADamagedFileIsSetAsideWithAnErrorBeforeANewSecretIsStored) {
    for (const std::string& damaged : {std::string(), std::string(R"({"url":"http://127.0.0.1:8420","secr)"),
                                      std::string("[1,2]"), std::string(R"({"secret":5})"),
                                      std::string(100, '[') + std::string(100, ']'), std::string(70000, ' ')}) {
        // Starts each round with an empty folder, or the files set aside in earlier rounds would
        // be counted again below.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        std::ofstream(dir.path() / "services.json") << damaged;
        // Made anew for each round, so exactly one logged error belongs to the file just damaged.
        test::LogCapture log;
        std::string error;
        // Damage does not stop the start: Apply still succeeds, and the log is where the trouble
        // is told.
        ASSERT_TRUE(ServicesSettings::Apply(std::nullopt, std::nullopt, error)) << error;
        const auto asides = test::SetAsideFiles(dir.path(), "services.json");
        ASSERT_EQ(asides.size(), 1u) << damaged.substr(0, 40);
        std::ifstream kept(asides[0], std::ios::binary);
        // Compared byte for byte, so even the empty file and the 70,000 blanks must be kept as
        // they were.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("services.json"), std::string::npos) << log.errors[0];
        EXPECT_EQ(ServicesSettings::Load().secret.size(), 48u);  // the new file reads back
    }
}

TEST_F(ServicesSettingsTest, SharedPicturesGoToThePicturesFolderOrElseTheDataFolder) {
    // Must come before the variable is set below; it relies on TearDown having removed the one
    // from any earlier test.
    EXPECT_EQ(Sharing::PicturesFolder(), (dir.path() / "screenshots").string()) << "no pictures folder here";
    TempFolder pictures;
    setenv("XDG_PICTURES_DIR", pictures.str().c_str(), 1);
    EXPECT_EQ(Sharing::PicturesFolder(), (pictures.path() / "Zorvik").string());
    // Names with a separator could lead out of the pictures folder, so they are turned down along
    // with empty, hidden and spaced ones.
    for (const char* bad : {"", ".hidden", "a/b", "../up", "name with space"})
        EXPECT_FALSE(Sharing::IsValidFileName(bad)) << bad;
    EXPECT_TRUE(Sharing::IsValidFileName("QuarnStudio_ZorvikScreenshot"));
    // Headless there is no frame to take: the share says so and writes nothing.
    Application::SetHeadless(true);
    const ShareResult shared = Sharing::ShareScreenshot("QuarnStudio_ZorvikScreenshot", "Have a Nice Day!", "");
    EXPECT_EQ(shared.error, "there is no screen to capture");
    EXPECT_TRUE(shared.path.empty());
    // The variable still points at `pictures`, so this is the path a successful share would have
    // written.
    EXPECT_FALSE(std::filesystem::exists(pictures.path() / "Zorvik" / "QuarnStudio_ZorvikScreenshot.png"));
}

}  // namespace
