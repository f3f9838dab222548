// The run's recorded clip in a window: the game-over share card plays the last
// seconds of the run, and sharing writes them as an animated PNG beside the
// screenshot. Skips where no display can be opened.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "game/MainSceneFixture.h"
#include "platform/render/ClipRecorder.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/GameWindow.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "support/ApngReader.h"
#include "support/TempFolder.h"
#include "ui/UIManager.h"
#include "ui/screens/SharePanel.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class RunClip : public MainScene {
protected:
    RunClip() { premiumFeatures = true; }
    void SetUp() override {
        std::string why;
        WindowOptions o;
        o.vsync = false;
        o.hidden = true;
        if (!window.Open(o, &why)) GTEST_SKIP() << "no display to render to: " << why;
        engine.GetModule<RenderModule>()->SetBackend(&window.renderer());
        recorder = &static_cast<ClipRecorder&>(engine.AddModule(std::make_unique<ClipRecorder>(window.renderer())));
        MainScene::SetUp();
    }
    void TearDown() override {
        if (!window.isOpen()) return;
        MainScene::TearDown();
        engine.RemoveModule(recorder);
        engine.GetModule<RenderModule>()->SetBackend(nullptr);
        window.Close();
    }
    SharePanel& panel() { return *game().uiManager->sharePanel; }

    GameWindow window;
    ClipRecorder* recorder = nullptr;
};

}  // namespace

TEST_F(RunClip, TheGameOverCardPlaysTheRunsLastSecondsAndSharingWritesThemBesideThePicture) {
    StartRun();
    EXPECT_TRUE(recorder->recording());
    // The run goes on until the ring is full (or ends by itself), then ends.
    const int capacity = ClipRecorder::kFramesPerSecond * ClipRecorder::kSeconds;
    for (int i = 0; i < 8 * 60 && game().gameState() == GameState::Playing && recorder->frames().count() < capacity; ++i)
        Frame();
    if (game().gameState() == GameState::Playing) game().GameOver();
    Frame();
    EXPECT_FALSE(recorder->recording()) << "the clip ends with the run";
    for (int i = 0; i < 6 * 60 && !panel().IsShown(); ++i) Frame();
    ASSERT_TRUE(panel().IsShown());

    // The last seconds, at the window's shape.
    const FrameRing& clip = recorder->frames();
    ASSERT_GE(clip.count(), 2 * ClipRecorder::kFramesPerSecond);
    ASSERT_LE(clip.count(), capacity);
    EXPECT_EQ(clip.width(), 180);
    EXPECT_EQ(clip.height(), 320);
    std::vector<std::vector<std::uint8_t>> frames(static_cast<std::size_t>(clip.count()),
                                                  std::vector<std::uint8_t>(clip.frameBytes()));
    for (int i = 0; i < clip.count(); ++i) ASSERT_TRUE(clip.Unpack(i, frames[static_cast<std::size_t>(i)]));
    const std::set<std::vector<std::uint8_t>> distinct(frames.begin(), frames.end());
    EXPECT_GT(distinct.size(), 10u) << "the planes slide, so the frames differ";

    // The preview plays it: frame after frame, each the clip's own picture.
    ASSERT_TRUE(panel().playingClip());
    const RawImage* preview = panel().preview.Get();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->texture());
    std::set<int> shown;
    for (int i = 0; i < 90; ++i) {
        Frame();
        shown.insert(panel().clipFrame());
        ASSERT_EQ(frames[static_cast<std::size_t>(panel().clipFrame())], preview->texture()->pixels());
    }
    EXPECT_GT(shown.size(), 12u);

    // Sharing writes the screenshot and the clip into the pictures folder and says so.
    TempFolder pictures;
    setenv("XDG_PICTURES_DIR", pictures.str().c_str(), 1);
    TapWidget("ShareButton");
    Frames(2);
    unsetenv("XDG_PICTURES_DIR");
    const std::filesystem::path folder = pictures.path() / "Zorvik";
    EXPECT_EQ(panel().sharedPath(), (folder / "QuarnStudio_ZorvikScreenshot.png").string());
    ASSERT_EQ(panel().sharedClipPath(), (folder / "QuarnStudio_ZorvikClip.png").string());
    const std::string where = GameObject::Find("Where")->GetComponent<Text>()->text();
    EXPECT_NE(where.find("picture and clip"), std::string::npos) << where;

    std::ifstream in(panel().sharedClipPath(), std::ios::binary);
    const Apng apng = ReadApng({std::istreambuf_iterator<char>(in), {}});
    ASSERT_EQ(apng.error, "");
    EXPECT_EQ(apng.width, 180);
    EXPECT_EQ(apng.height, 320);
    ASSERT_EQ(static_cast<int>(apng.frames.size()), clip.count());
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], apng.frames[i].rgba) << "frame " << i << " is kept as it was recorded";

    // Packed, a clip holds a fraction of its pictures' bytes; the next run records afresh.
    const std::size_t pictureBytes = clip.frameBytes() * static_cast<std::size_t>(capacity);
    EXPECT_LT(clip.heldBytes(), pictureBytes / 3);
    TapWidget("RetryButton");
    Seconds(0.3f);  // the scene reloads
    WaitUntilReady();
    TapWidget("StartButton");
    ASSERT_EQ(game().gameState(), GameState::Playing);
    Seconds(1);
    EXPECT_TRUE(recorder->recording());
    EXPECT_NEAR(recorder->frames().count(), ClipRecorder::kFramesPerSecond, 2) << "a second of the new run alone";
    EXPECT_LT(recorder->frames().heldBytes(), pictureBytes / 3);
}

// A pictures folder deep under a long data folder keeps the card's text in its box:
// the folder's own name stays whole and the names above it give way in the middle.
TEST_F(RunClip, ADeepPicturesFolderIsShortenedOnTheCardAndKeepsItsName) {
    StartRun();
    Seconds(0.5f);
    game().GameOver();
    for (int i = 0; i < 6 * 60 && !panel().IsShown(); ++i) Frame();
    ASSERT_TRUE(panel().IsShown());
    TempFolder root;
    const std::filesystem::path pictures =
        root.path() / "a-rather-long-folder-name" / "and-another-one-below-it" / "one-more-level" / "Pictures";
    std::filesystem::create_directories(pictures);
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    TapWidget("ShareButton");
    Frames(2);
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_EQ(panel().sharedPath(), (pictures / "Zorvik" / "QuarnStudio_ZorvikScreenshot.png").string());
    Text& where = *GameObject::Find("Where")->GetComponent<Text>();
    EXPECT_FALSE(where.isCut()) << where.text();
    std::string shown = where.text();  // the path may break onto a second line after a slash
    std::erase(shown, '\n');
    EXPECT_NE(shown.find("\u2026/"), std::string::npos) << where.text();
    EXPECT_NE(shown.find("/Zorvik"), std::string::npos) << where.text();
    EXPECT_EQ(shown.find("and-another-one-below-it"), std::string::npos) << where.text();

    // A folder that cannot be made is named in the error the same way.
    const std::filesystem::path blocked = root.path() / "a-rather-long-folder-name" / "and-another-one-below-it" / "Blocked";
    std::filesystem::create_directories(blocked);
    std::ofstream(blocked / "Zorvik") << "a file where the folder would go";
    setenv("XDG_PICTURES_DIR", blocked.c_str(), 1);
    panel().ShowShareUI();  // the card again, with its Share button
    Frames(2);
    TapWidget("ShareButton");
    Frames(2);
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_FALSE(where.isCut()) << where.text();
    shown = where.text();
    std::erase(shown, '\n');
    EXPECT_NE(shown.find("Could not share: cannot make the folder"), std::string::npos) << where.text();
    EXPECT_NE(shown.find("/Zorvik"), std::string::npos) << where.text();
    EXPECT_EQ(shown.find("and-another-one-below-it"), std::string::npos) << where.text();
}
