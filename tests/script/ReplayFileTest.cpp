#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayFormat.h"
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// A launch of many runs in short: every frame time changes now and then, a tap every
// few frames, now and then a key, a typed letter, a pause, a resize, a clock catch-up
// and service answers landing.
std::string LongBody(int frames) {
    ReplayBodyWriter w;
    for (int i = 0; i < frames; ++i) {
        w.SetFrameTime(i % 7 == 0 ? 0.0181f + static_cast<float>(i % 13) * 1e-4f : 1.0f / 60.0f);
        if (i % 5 == 0) {
            const Vector2 at{static_cast<float>(i % 540), static_cast<float>(i % 960) + 0.25f};
            w.AddInput({InputEventKind::PointerPressed, 0, at, {}});
            w.AddInput({InputEventKind::PointerReleased, 0, at, {}});
        }
        if (i % 97 == 0) w.AddInput({InputEventKind::KeyPressed, static_cast<std::uint8_t>(KeyCode::UpArrow), {}, {}});
        if (i % 101 == 0) w.AddInput({InputEventKind::TextTyped, 0, {}, i % 2 ? "é" : "a"});
        if (i % 1009 == 0) w.AddPause(i % 2 == 0);
        if (i % 2003 == 0) w.AddScreenSize(540 + i % 3, 960);
        if (i % 3001 == 0) w.AddClockJump(-static_cast<std::int64_t>(i) * 10'000);
        if (i % 11 == 0) w.AddDelivery(static_cast<WorkSource>(i % 3));
        w.EndFrame();
    }
    return w.bytes();
}

std::string WriteReplay(const TempFolder& folder, const std::string& body, int frames) {
    ReplayHeader h;
    h.game = "test";
    h.seed = 7;
    h.frames = static_cast<std::uint64_t>(frames);
    h.runs.push_back({3, 4, "Fall", 120});
    const std::string path = folder.str() + "/long.zvr";
    WriteText(path, EncodeReplay(h, body));
    return path;
}

// Frames are the same when every field playback uses is, the time step bit for bit.
void ExpectSameFrame(const ReplayFrame& read, const ReplayFrame& expected, int at) {
    ASSERT_EQ(std::bit_cast<std::uint32_t>(read.deltaTime), std::bit_cast<std::uint32_t>(expected.deltaTime))
        << "frame " << at;
    ASSERT_EQ(read.events.size(), expected.events.size()) << "frame " << at;
    for (std::size_t e = 0; e < read.events.size(); ++e) {
        const ReplayEvent& a = read.events[e];
        const ReplayEvent& b = expected.events[e];
        ASSERT_TRUE(a.kind == b.kind && a.input.kind == b.input.kind && a.input.code == b.input.code &&
                    std::bit_cast<std::uint32_t>(a.input.position.x) == std::bit_cast<std::uint32_t>(b.input.position.x) &&
                    std::bit_cast<std::uint32_t>(a.input.position.y) == std::bit_cast<std::uint32_t>(b.input.position.y) &&
                    a.input.text == b.input.text && a.width == b.width && a.height == b.height && a.ticks == b.ticks)
            << "frame " << at << ", event " << e;
    }
    ASSERT_EQ(read.deliveries, expected.deliveries) << "frame " << at;
}

}  // namespace

// Read from the file a buffer at a time, every frame is the one the whole body in
// memory gives, whatever the buffer's size: records cut by a buffer's end (one byte,
// seven, a page) read as whole ones.
TEST(ReplayFile, FramesReadFromTheFileAreTheOnesTheWholeBodyGivesForAnyBufferSize) {
    TempFolder folder;
    constexpr int kFrames = 20'000;
    const std::string body = LongBody(kFrames);
    const std::string path = WriteReplay(folder, body, kFrames);
    for (std::size_t buffer : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, ReplayBodyReader::kBufferBytes}) {
        ReplayFile file;
        std::string error;
        ASSERT_TRUE(file.Open(path, "test", error, buffer)) << error;
        EXPECT_EQ(file.header().frames, static_cast<std::uint64_t>(kFrames));
        EXPECT_EQ(file.header().runs.size(), 1u);
        ReplayBodyReader fromFile = file.TakeFrames();
        ReplayBodyReader inMemory(body);
        ReplayFrame a, b;
        int n = 0;
        while (inMemory.Next(b, error)) {
            ASSERT_TRUE(fromFile.Next(a, error)) << "buffer " << buffer << ", frame " << n << ": " << error;
            ExpectSameFrame(a, b, n);
            ++n;
        }
        EXPECT_EQ(n, kFrames);
        EXPECT_FALSE(fromFile.Next(a, error));
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_EQ(fromFile.bufferBytes(), buffer);
    }
}

// A very long recording plays in bounded memory: the reader holds one buffer, far
// smaller than the body, and reading hundreds of thousands of frames asks the heap
// for nothing once the first frames are in.
TEST(ReplayFile, ALongRecordingIsReadWithOneBufferAndNoAllocationPerFrame) {
    TempFolder folder;
    constexpr int kFrames = 400'000;
    const std::string body = LongBody(kFrames);
    ASSERT_GT(body.size(), 32 * ReplayBodyReader::kBufferBytes);
    ReplayFile file;
    std::string error;
    ASSERT_TRUE(file.Open(WriteReplay(folder, body, kFrames), "test", error)) << error;
    ReplayBodyReader frames = file.TakeFrames();
    ReplayFrame frame;
    int n = 0;
    for (; n < 1000; ++n) ASSERT_TRUE(frames.Next(frame, error)) << error;
    const long long before = alloc::threadAllocations;
    while (frames.Next(frame, error)) ++n;
    EXPECT_EQ(alloc::threadAllocations - before, 0) << "allocations while reading " << kFrames - 1000 << " frames";
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(n, kFrames);
    EXPECT_EQ(frames.bufferBytes(), ReplayBodyReader::kBufferBytes);
}

// The file is still refused whole, before a frame plays, as when it was read at once:
// each fault is named, the damaged body before a record it makes look wrong.
TEST(ReplayFile, AFileDamagedAnywhereIsRefusedWholeWithItsFaultNamed) {
    TempFolder folder;
    constexpr int kFrames = 5'000;
    const std::string body = LongBody(kFrames);
    ReplayHeader h;
    h.game = "test";
    h.frames = kFrames;
    const std::string good = EncodeReplay(h, body);
    const std::size_t bodyStart = good.size() - body.size();
    std::string flipped = good;
    flipped[bodyStart + body.size() / 2] ^= 0x40;
    ReplayHeader more = h;
    more.frames = kFrames + 1;
    // A record that does not decode, under a checksum that matches it.
    const std::string badRecord = EncodeReplay(h, body + std::string("\x80", 1));
    // Typed text longer than any input event carries.
    // (a frame with one event: text typed, code 0, its length as a varint, its bytes)
    std::string longText{2, 1, static_cast<char>(InputEventKind::TextTyped), 0};
    std::uint64_t length = ReplayBodyReader::kMaxText + 1;
    for (; length >= 0x80; length >>= 7) longText += static_cast<char>((length & 0x7F) | 0x80);
    longText += static_cast<char>(length);
    longText += std::string(ReplayBodyReader::kMaxText + 1, 'x');
    ReplayHeader one = h;
    one.frames = 1;
    const struct {
        const char* name;
        std::string file;
        const char* says;
    } cases[] = {
        {"a byte changed in the middle of the body", flipped, "checksum"},
        {"cut off in its body", good.substr(0, good.size() - 100), "cut off"},
        {"a byte more at its end", good + "x", "cut off or damaged"},
        {"more frames in the header than in the body", EncodeReplay(more, body), "holds 5000 frames"},
        {"a record that does not decode", badRecord, "damaged"},
        {"typed text past the longest an event carries", EncodeReplay(one, longText), "damaged"},
        {"cut off in its header", good.substr(0, 40), "cut off"},
        {"another format", "zorvik-replay 9\n{}\n", "another format version"},
        {"not a replay", "hello", "not a replay"},
    };
    for (const auto& c : cases) {
        const std::string path = folder.str() + "/case.zvr";
        WriteText(path, c.file);
        ReplayFile file;
        std::string error;
        EXPECT_FALSE(file.Open(path, "test", error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
    ReplayFile missing;
    std::string error;
    EXPECT_FALSE(missing.Open(folder.str() + "/none.zvr", "test", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}
