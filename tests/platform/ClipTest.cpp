// The recorded clip's parts that need no window: the ring of frames, the clip's
// size for a screen, and the animated PNG it is shared as.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/render/AnimatedPng.h"
#include "platform/render/ClipRecorder.h"
#include "platform/render/FrameRing.h"
#include "support/ApngReader.h"
#include "support/TempFolder.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// A picture that tells its frames and pixels apart: a gradient shifted per frame.
std::vector<std::uint8_t> Picture(int width, int height, int frame) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 7 + frame * 40);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = static_cast<std::uint8_t>((x ^ y) + frame);
            p[3] = 255;
        }
    return rgba;
}

// The frame number of each frame (Picture's blue at the first pixel is its frame), oldest first.
std::vector<int> Marks(const FrameRing& ring) {
    std::vector<std::uint8_t> rgba(ring.frameBytes());
    std::vector<int> marks;
    for (int i = 0; i < ring.count(); ++i) marks.push_back(ring.Unpack(i, rgba) ? rgba[2] : -1);
    return marks;
}

}  // namespace

TEST(FrameRing, KeepsTheLastFramesOldestFirstPackedInMemoryReusedAcrossRecordings) {
    FrameRing ring;
    ring.Shape(60, 40, 3);
    EXPECT_TRUE(ring.empty());
    for (int n = 1; n <= 2; ++n) ASSERT_TRUE(ring.Push(Picture(60, 40, n)));
    EXPECT_EQ(Marks(ring), (std::vector<int>{1, 2}));
    for (int n = 3; n <= 7; ++n) ASSERT_TRUE(ring.Push(Picture(60, 40, n)));
    EXPECT_EQ(Marks(ring), (std::vector<int>{5, 6, 7})) << "a full ring writes over its oldest frame";
    EXPECT_TRUE(ring.Packed(3).empty());

    // Each frame comes back whole, opaque, as it was given; packed it takes far less room.
    std::vector<std::uint8_t> back(ring.frameBytes());
    ASSERT_TRUE(ring.Unpack(2, back));
    EXPECT_EQ(back, Picture(60, 40, 7));
    for (int i = 0; i < ring.count(); ++i) EXPECT_LT(ring.Packed(i).size(), ring.frameBytes() / 4) << i;
    const std::size_t held = ring.heldBytes();
    EXPECT_LT(held, 3 * ring.frameBytes() / 2);

    // A picture of another size is refused and the frames stay; a buffer of another size gets none.
    EXPECT_FALSE(ring.Push(Picture(30, 40, 8)));
    EXPECT_FALSE(ring.Unpack(0, std::span<std::uint8_t>(back).first(back.size() - 4)));
    EXPECT_FALSE(ring.Unpack(3, back));
    EXPECT_EQ(Marks(ring), (std::vector<int>{5, 6, 7}));

    // The next recording, of the same or a smaller size, lives in the same memory.
    ring.Clear();
    EXPECT_TRUE(ring.empty());
    ASSERT_TRUE(ring.Push(Picture(60, 40, 9)));
    EXPECT_EQ(Marks(ring), (std::vector<int>{9}));
    ring.Shape(40, 60, 3);
    ring.Shape(20, 20, 3);
    for (int n = 1; n <= 6; ++n) ASSERT_TRUE(ring.Push(Picture(20, 20, n)));
    EXPECT_EQ(Marks(ring), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(ring.heldBytes(), held);

    FrameRing unshaped;
    EXPECT_FALSE(unshaped.Push({}));
    EXPECT_TRUE(unshaped.empty());
}

// A frame as busy as noise packs larger than the room a slot reserves: the slot grows
// and the frame still comes back exact.
TEST(FrameRing, AFrameThatPacksPoorlyIsKeptWhole) {
    FrameRing ring;
    ring.Shape(32, 32, 2);
    std::vector<std::uint8_t> noise(ring.frameBytes());
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < noise.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(seed >> 24);
    }
    ASSERT_TRUE(ring.Push(noise));
    EXPECT_GT(ring.Packed(0).size(), ring.frameBytes() / 2);
    std::vector<std::uint8_t> back(ring.frameBytes());
    ASSERT_TRUE(ring.Unpack(0, back));
    EXPECT_EQ(back, noise);
}

TEST(ClipRecorder, AClipKeepsTheScreensShapeAtASmallEvenSize) {
    struct Case {
        int screenWidth, screenHeight;
        ClipSize clip;
    };
    const Case cases[] = {
        {540, 960, {180, 320}},    // the portrait window
        {1080, 1920, {180, 320}},  // a phone's full screen
        {1280, 720, {320, 180}},   // landscape
        {1000, 1000, {320, 320}},
        {541, 963, {180, 320}},    // odd sides round to even ones
        {100, 200, {100, 200}},    // smaller than a clip: its own size
        {64, 4000, {6, 320}},      // a sliver stays a sliver, never 0 wide
        {0, 960, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipRecorder::SizeFor(c.screenWidth, c.screenHeight), c.clip) << c.screenWidth << "x" << c.screenHeight;
}

TEST(AnimatedPng, EachFrameDecodesToItsPicturesAndTheAnimationLoopsAtTheRateGiven) {
    constexpr int kWidth = 18, kHeight = 32;
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int f = 0; f < 5; ++f) pictures.push_back(Picture(kWidth, kHeight, f));
    const std::vector<std::span<const std::uint8_t>> frames(pictures.begin(), pictures.end());

    TempFolder folder;
    const std::string path = (folder.path() / "clip.png").string();
    ASSERT_TRUE(WriteAnimatedPng(path, kWidth, kHeight, frames, 12));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(file, EncodeAnimatedPng(kWidth, kHeight, frames, 12));

    const Apng apng = ReadApng(file);
    ASSERT_EQ(apng.error, "");
    EXPECT_EQ(apng.width, kWidth);
    EXPECT_EQ(apng.height, kHeight);
    EXPECT_EQ(apng.plays, 0) << "it loops forever";
    ASSERT_EQ(apng.frames.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(apng.frames[i].rgba, pictures[i]) << "frame " << i;
        EXPECT_EQ(apng.frames[i].delayNumerator, 1);
        EXPECT_EQ(apng.frames[i].delayDenominator, 12);
    }
    // A viewer that does not animate shows the first frame.
    int w = 0, h = 0, channels = 0;
    stbi_uc* still = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 4);
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(std::equal(pictures[0].begin(), pictures[0].end(), still));
    stbi_image_free(still);
}

// The recorded clip is written from the frames as the ring packed them.
TEST(AnimatedPng, AClipWrittenFromTheRingDecodesToThePicturesRecorded) {
    constexpr int kWidth = 18, kHeight = 32;
    FrameRing ring;
    ring.Shape(kWidth, kHeight, 4);
    for (int f = 0; f < 6; ++f) ASSERT_TRUE(ring.Push(Picture(kWidth, kHeight, f)));
    std::vector<std::span<const std::uint8_t>> packed;
    for (int i = 0; i < ring.count(); ++i) packed.push_back(ring.Packed(i));

    TempFolder folder;
    const std::string path = (folder.path() / "clip.png").string();
    ASSERT_TRUE(WritePackedAnimatedPng(path, kWidth, kHeight, packed, 12));
    std::ifstream in(path, std::ios::binary);
    const Apng apng = ReadApng({std::istreambuf_iterator<char>(in), {}});
    ASSERT_EQ(apng.error, "");
    ASSERT_EQ(apng.frames.size(), 4u);
    for (std::size_t i = 0; i < apng.frames.size(); ++i)
        EXPECT_EQ(apng.frames[i].rgba, Picture(kWidth, kHeight, static_cast<int>(i) + 2)) << "frame " << i;

    const std::vector<std::span<const std::uint8_t>> none, emptyFrame{std::span<const std::uint8_t>{}};
    EXPECT_TRUE(EncodePackedAnimatedPng(kWidth, kHeight, none, 12).empty());
    EXPECT_TRUE(EncodePackedAnimatedPng(kWidth, kHeight, emptyFrame, 12).empty());
    EXPECT_TRUE(EncodePackedAnimatedPng(kWidth, kHeight, packed, 0).empty());
}

TEST(AnimatedPng, NothingIsWrittenForAClipThatCannotBeEncoded) {
    const std::vector<std::uint8_t> picture = Picture(4, 4, 0), tooSmall(4 * 3 * 4);
    const std::vector<std::span<const std::uint8_t>> one{picture}, wrongSize{picture, tooSmall}, none;
    struct Case {
        const char* what;
        int width, height, fps;
        const std::vector<std::span<const std::uint8_t>>& frames;
    };
    const Case cases[] = {
        {"no frames", 4, 4, 12, none},
        {"a frame of another size", 4, 4, 12, wrongSize},
        {"no width", 0, 4, 12, one},
        {"no rate", 4, 4, 0, one},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        EXPECT_TRUE(EncodeAnimatedPng(c.width, c.height, c.frames, c.fps).empty()) << c.what;
        const std::string path = (folder.path() / "clip.png").string();
        EXPECT_FALSE(WriteAnimatedPng(path, c.width, c.height, c.frames, c.fps)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
    // A folder that is not there: refused, and no part file left behind.
    EXPECT_FALSE(WriteAnimatedPng((folder.path() / "missing" / "clip.png").string(), 4, 4, one, 12));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}
