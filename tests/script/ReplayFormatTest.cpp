#include <gtest/gtest.h>

#include "platform/replay/ReplayFormat.h"

using namespace zorvik;

namespace {

ReplayHeader SampleHeader() {
    ReplayHeader h;
    h.game = "1.2.3";
    h.seed = 42;
    h.map = "Volcano";
    h.screenWidth = 540;
    h.screenHeight = 960;
    h.clockTicks = 639'000'000'000'000'000LL;
    h.frames = 3;
    h.files["prefs.json"] = std::string("{\"a\":1}\n\0\xff", 10);
    h.files["cloud/Zorvik.save"] = "x";
    h.runs.push_back({12, 9, "Fall", 300});
    return h;
}

std::string SampleBody() {
    ReplayBodyWriter w;
    w.SetFrameTime(1.0f / 60.0f);
    w.EndFrame();
    w.SetFrameTime(0.0173f);
    w.AddInput({InputEventKind::PointerPressed, 0, {270.5f, 480}, {}});
    w.AddInput({InputEventKind::PointerReleased, 0, {270.5f, 480}, {}});
    w.AddInput({InputEventKind::KeyPressed, static_cast<std::uint8_t>(KeyCode::UpArrow), {}, {}});
    w.AddInput({InputEventKind::TextTyped, 0, {}, "héllo"});
    w.AddPause(true);
    w.AddScreenSize(960, 540);
    w.AddClockJump(-123456789);
    w.AddDelivery(0);
    w.AddDelivery(2);
    w.EndFrame();
    w.SetFrameTime(0.0173f);
    w.EndFrame();
    return w.bytes();
}

}  // namespace

TEST(ReplayFormat, ABodyReadsBackEveryFrameTimeEventAndDelivery) {
    std::vector<ReplayFrame> frames;
    std::string error;
    ASSERT_TRUE(DecodeReplayBody(SampleBody(), frames, error)) << error;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].deltaTime, 1.0f / 60.0f);
    EXPECT_TRUE(frames[0].events.empty());
    const ReplayFrame& f = frames[1];
    EXPECT_EQ(f.deltaTime, 0.0173f);
    ASSERT_EQ(f.events.size(), 7u);
    EXPECT_EQ(f.events[0].input.kind, InputEventKind::PointerPressed);
    EXPECT_EQ(f.events[0].input.position.x, 270.5f);
    EXPECT_EQ(f.events[2].input.code, static_cast<std::uint8_t>(KeyCode::UpArrow));
    EXPECT_EQ(f.events[3].input.text, "héllo");
    EXPECT_EQ(f.events[4].kind, ReplayEvent::Kind::Pause);
    EXPECT_EQ(f.events[4].input.code, 1);
    EXPECT_EQ(f.events[5].kind, ReplayEvent::Kind::ScreenSize);
    EXPECT_EQ(f.events[5].width, 960);
    EXPECT_EQ(f.events[6].ticks, -123456789);
    EXPECT_EQ(f.deliveries, (std::vector<WorkSource>{0, 2}));
    EXPECT_EQ(frames[2].deltaTime, 0.0173f) << "an unchanged frame time costs nothing";
    EXPECT_TRUE(frames[2].events.empty());
}

TEST(ReplayFormat, AFileRoundTripsItsHeaderStoredFilesAndBody) {
    std::string file = EncodeReplay(SampleHeader(), SampleBody());
    ReplayHeader h;
    std::string body, error;
    ASSERT_TRUE(DecodeReplay(file, "1.2.3", h, body, error)) << error;
    EXPECT_EQ(h.seed, 42u);
    EXPECT_EQ(h.map, "Volcano");
    EXPECT_EQ(h.clockTicks, 639'000'000'000'000'000LL);
    EXPECT_EQ(h.files, SampleHeader().files);
    ASSERT_EQ(h.runs.size(), 1u);
    EXPECT_EQ(h.runs[0].death, "Fall");
    EXPECT_EQ(body, SampleBody());
}

TEST(ReplayFormat, RefusesAnotherVersionADamagedBodyOrHeaderWhole) {
    const std::string good = EncodeReplay(SampleHeader(), SampleBody());
    const std::size_t bodyAt = good.size() - SampleBody().size();
    auto refusal = [](const std::string& file, std::string_view version = "1.2.3") {
        ReplayHeader h;
        std::string body, error;
        EXPECT_FALSE(DecodeReplay(file, version, h, body, error));
        EXPECT_TRUE(body.empty()) << "nothing of a refused file is kept";
        return error;
    };
    EXPECT_NE(refusal(good, "1.2.4").find("recorded by version 1.2.3 of the game, this is 1.2.4"), std::string::npos);
    for (std::size_t i = bodyAt; i < good.size(); ++i) {
        std::string damaged = good;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x20);
        EXPECT_NE(refusal(damaged).find("does not match its checksum"), std::string::npos) << "byte " << i;
    }
    EXPECT_NE(refusal(good.substr(0, good.size() - 1)).find("cut off or damaged"), std::string::npos);
    EXPECT_NE(refusal("zorvik-replay 2\n{}\n").find("another format version"), std::string::npos);
    EXPECT_NE(refusal("PNG...").find("not a replay"), std::string::npos);
    std::string header = good;
    header.replace(header.find("\"seed\":42"), 9, "\"seed\":\"x\"");
    EXPECT_NE(refusal(header).find("wrong kind"), std::string::npos);
    std::string escape = good;
    escape.replace(escape.find("cloud/Zorvik.save"), 17, "../../etc/passwdx");
    EXPECT_NE(refusal(escape).find("is damaged"), std::string::npos) << "stored files stay inside the scratch folder";
}

TEST(ReplayFormat, ABodyWithABadRecordIsRefusedNotHalfRead) {
    std::vector<ReplayFrame> frames;
    std::string error;
    std::string body = SampleBody();
    EXPECT_FALSE(DecodeReplayBody(body.substr(0, body.size() - 5), frames, error));
    EXPECT_NE(error.find("damaged"), std::string::npos);
    EXPECT_FALSE(DecodeReplayBody(std::string("\x80", 1), frames, error)) << "unknown flags";
    EXPECT_FALSE(DecodeReplayBody(std::string("\x02\x01\x63", 3), frames, error)) << "unknown event kind";
}
