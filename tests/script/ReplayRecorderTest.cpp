#include <gtest/gtest.h>

#include <filesystem>

#include "platform/input/Input.h"
#include "platform/replay/ReplayFormat.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/runtime/Engine.h"
#include "support/TempFolder.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

ReplayHeader Header() {
    ReplayHeader h;
    h.game = "1.2.3";
    h.seed = 7;
    h.files["prefs.json"] = "{\"coins\":5}";
    return h;
}

// A long launch as the bot plays one: frame times that change now and then, a tap
// every few frames, a run ending (and the file saved) every thousand frames.
struct Recorded {
    std::string midway;     // the file as saved after the first half
    std::string last;       // and at the end
    std::size_t mostInMemory = 0;
};

Recorded Record(const std::string& spoolFolder, const std::string& saveTo) {
    Engine engine;
    ReplayRecorder& recorder = engine.AddModuleFirst(std::make_unique<ReplayRecorder>(Header(), spoolFolder));
    Recorded out;
    std::string error;
    constexpr int kFrames = 60'000;
    for (int i = 0; i < kFrames; ++i) {
        if (i % 7 == 0) {
            Input::PointerPressed(0, {270.0f + static_cast<float>(i % 50), 480});
            Input::PointerReleased(0, {270.0f + static_cast<float>(i % 50), 480});
        }
        engine.Frame(i % 13 == 0 ? 0.0171f : 1.0f / 60.0f);
        out.mostInMemory = std::max(out.mostInMemory, recorder.bodyBytesInMemory());
        if (i % 1000 == 999) {
            recorder.header().runs.push_back({i / 100, i / 1000, "Fall", 1000});
            EXPECT_TRUE(recorder.Save(saveTo, error)) << error;
        }
        if (i == kFrames / 2) out.midway = ReadText(saveTo);
    }
    EXPECT_TRUE(recorder.Save(saveTo, error)) << error;
    out.last = ReadText(saveTo);
    return out;
}

}  // namespace

// A recording spooled to disk saves the very file one kept in memory would, at
// every save, while holding only its last stretch; a spool that cannot be made
// falls back to memory and still saves the same file.
TEST(ReplayRecorder, ASpooledRecordingSavesTheSameFileWithLittleInMemory) {
    TempFolder folder;
    const Recorded kept = Record("", folder.str() + "/memory.zvr");
    std::filesystem::create_directories(folder.path() / "spool");
    WriteText(folder.path() / "not-a-folder", "x");
    struct Case {
        const char* what;
        std::string spool;
        bool spooled;
    };
    for (const Case& c : {Case{"spooled", folder.str() + "/spool", true},
                          Case{"no folder for the spool", folder.str() + "/not-a-folder/spool", false}}) {
        const std::string saveTo = folder.str() + "/spool/last.zvr";
        const Recorded r = Record(c.spool, saveTo);
        EXPECT_EQ(r.midway, kept.midway) << c.what;
        EXPECT_EQ(r.last, kept.last) << c.what;
        if (c.spooled) EXPECT_LE(r.mostInMemory, 128u * 1024) << c.what;
        else EXPECT_EQ(r.mostInMemory, kept.mostInMemory) << c.what;
        // The scratch file is gone already: only the saved file is left in its folder.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.path() / "spool"))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"last.zvr"}) << c.what;
    }
    ReplayHeader h;
    std::string body, error;
    ASSERT_TRUE(DecodeReplay(kept.last, "1.2.3", h, body, error)) << error;
    EXPECT_EQ(h.frames, 60'000u);
    EXPECT_EQ(h.runs.size(), 60u);
    EXPECT_GT(body.size(), 256u * 1024) << "long enough to have been spooled several times";
    std::vector<ReplayFrame> frames;
    ASSERT_TRUE(DecodeReplayBody(body, frames, error)) << error;
    EXPECT_EQ(frames.size(), 60'000u);
    EXPECT_EQ(frames[7].events.size(), 2u);
    EXPECT_EQ(frames[13].deltaTime, 0.0171f);
}
