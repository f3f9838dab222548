#include <gtest/gtest.h>

#include "app/Replays.h"
#include "flow/GameManager.h"
#include "platform/input/Input.h"
#include "platform/replay/ReplayFormat.h"
#include "platform/runtime/Engine.h"
#include "support/TempFolder.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {
// The runs the saved file holds, and its body's size.
std::pair<std::size_t, std::size_t> Saved(const std::string& path) {
    ReplayHeader h;
    std::string body, error;
    EXPECT_TRUE(DecodeReplay(ReadText(path), "", h, body, error)) << error;
    return {h.runs.size(), body.size()};
}
}  // namespace

// Every run's end saves the recording while it is small; past the size given, only
// once the body has grown by an eighth, so a launch of thousands of runs does not
// write its whole recording thousands of times. Quitting saves whatever is left.
TEST(LaunchRecording, SavesAtEveryRunsEndUntilLargeThenAsTheBodyGrowsByAnEighth) {
    TempFolder folder;
    const std::string file = folder.str() + "/replays/last.zvr";
    constexpr std::uint64_t kLimit = 16 * 1024;
    Engine engine;
    ReplayHeader header;
    header.game = "test";
    LaunchRecording& recording =
        engine.AddModule(std::make_unique<LaunchRecording>(engine, header, std::vector{file}, kLimit));
    int saves = 0, runs = 0;
    std::size_t lastSavedBody = 0, lastSavedRuns = 0;
    for (int frame = 1; frame <= 60'000; ++frame) {
        if (frame % 5 == 0) {
            Input::PointerPressed(0, {100, 200});
            Input::PointerReleased(0, {100, 200});
        }
        if (frame % 200 == 0) {
            GameManager::GameStateChanged.Invoke(GameState::Playing, GameState::Prepare);
            GameManager::GameStateChanged.Invoke(GameState::GameOver, GameState::Playing);
            ++runs;
        }
        engine.Frame(1.0f / 60.0f);
        if (frame % 200 != 0) continue;
        auto [savedRuns, savedBody] = Saved(file);
        if (recording.recorder().bodyBytes() <= kLimit) {
            EXPECT_EQ(savedRuns, static_cast<std::size_t>(runs)) << "a small recording is saved as each run ends";
        }
        if (savedRuns != lastSavedRuns) {
            ++saves;
            if (lastSavedBody > kLimit) {
                EXPECT_GE(savedBody - lastSavedBody, lastSavedBody / 8) << "saved again after " << runs << " runs";
            }
            lastSavedRuns = savedRuns;
            lastSavedBody = savedBody;
        }
    }
    ASSERT_GT(lastSavedBody, 8 * kLimit) << "long enough to pass the limit well";
    EXPECT_LT(saves, runs / 3);
    EXPECT_LT(Saved(file).first, static_cast<std::size_t>(runs));
    ASSERT_TRUE(recording.Save());
    EXPECT_EQ(Saved(file).first, static_cast<std::size_t>(runs)) << "quitting saves every run";
}
