#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/Score.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSynth.h"
#include "platform/audio/SynthTools.h"

using namespace zorvik;

namespace {
// Every sample of a clip, held or streamed (read through a cursor from the start).
std::vector<std::int16_t> AllSamples(const AudioClip& clip) {
    if (!clip.streamed()) return clip.samples();
    std::vector<std::int16_t> all;
    std::unique_ptr<AudioStream> stream = clip.OpenStream();
    while (all.size() < clip.frameCount()) {
        std::span<const std::int16_t> block = stream->Read(all.size());
        if (block.empty()) break;
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}
}  // namespace

TEST(SoundSynth, EverySoundIsAudibleUnclippedAndStartsAndEndsSilent) {
    for (const std::string& name : SynthesizedSoundNames()) {
        AudioClipRef clip = SynthesizeSound(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        const std::vector<std::int16_t> s = AllSamples(*clip);
        ASSERT_EQ(s.size(), clip->frameCount()) << name;
        ASSERT_GT(s.size(), 1000u) << name;
        int peak = 0;
        for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 32767 / 4) << name << " is too quiet";
        EXPECT_LT(peak, 32000) << name << " clips";
        // No click: the first and last samples are at (or right next to) silence.
        EXPECT_LT(std::abs(static_cast<int>(s.front())), 64) << name;
        EXPECT_LT(std::abs(static_cast<int>(s.back())), 64) << name;
    }
}

TEST(SoundSynth, MusicIsALoopOfSeveralSecondsAndEffectsAreShort) {
    EXPECT_GT(SynthesizeSound("music")->length(), 8.0f);
    for (const char* fx : {"jump", "coin", "tick", "button"}) EXPECT_LT(SynthesizeSound(fx)->length(), 0.5f) << fx;
}

TEST(SoundSynth, UnknownNamesGiveNothingAndAllNamesReachTheLibrary) {
    EXPECT_FALSE(SynthesizeSound("kazoo"));
    SoundLibrary::Clear();
    AddSynthesizedSounds();
    for (const char* n : {"jump", "upjump", "coin", "bomb", "tick", "nothing", "gameOver", "newRecord", "recordFailed",
                          "rewarded", "button", "wind", "music"})
        EXPECT_TRUE(SoundLibrary::Has(n)) << n;
    SoundLibrary::Clear();
}

// The content makes the wind for its templates before the start's own copy of every
// sound arrives; the library then keeps the content's, so the long clip is held once.
TEST(SoundSynth, TheLibraryKeepsTheFirstClipOfAName) {
    SoundLibrary::Clear();
    AudioClipRef first = SynthesizeSound("wind");
    SoundLibrary::Add(first);
    SoundLibrary::Add(SynthesizeSound("wind"));
    EXPECT_EQ(SoundLibrary::Get("wind"), first);
    SoundLibrary::Clear();
}

// A sound few launches play is given as a maker: made at the first ask, once, and made
// again after the library forgets its clips.
TEST(SoundSynth, AClipGivenAsAMakerIsMadeWhenFirstAskedForAndKeptOnce) {
    // Counted through a shared count: the maker outlives the test in the library.
    const auto made = std::make_shared<int>(0);
    SoundLibrary::AddMaker("test_voice", [made] {
        ++*made;
        return SynthesizeSound("coin");
    });
    SoundLibrary::AddMaker("test_voice", [] { return SynthesizeSound("bomb"); });
    EXPECT_FALSE(SoundLibrary::IsMade("test_voice"));
    EXPECT_EQ(*made, 0);
    const AudioClipRef clip = SoundLibrary::Get("test_voice");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "coin") << "the first maker given keeps its name";
    EXPECT_TRUE(SoundLibrary::IsMade("test_voice"));
    EXPECT_EQ(SoundLibrary::Get("test_voice"), clip);
    EXPECT_EQ(*made, 1);
    SoundLibrary::Clear();
    EXPECT_FALSE(SoundLibrary::IsMade("test_voice"));
    EXPECT_TRUE(SoundLibrary::Get("test_voice"));
    EXPECT_EQ(*made, 2);
    EXPECT_FALSE(SoundLibrary::Get("never_given"));
    SoundLibrary::Clear();
}

// A streamed score's samples are those of its strikes added into one buffer and finished,
// however a voice reads it: straight through, block by odd block, jumping ahead, and back to
// the start (a loop).
TEST(SoundSynth, AStreamedScoreMakesTheSamplesOfItsStrikesAddedIntoOneBuffer) {
    auto score = std::make_shared<synth::Score>(0.5f);
    score->Tone(0, 0.3f, 440, 440, 0.5f, synth::Wave::Triangle);
    score->Tone(0.02f, 0.4f, 300, 600, 0.4f, synth::Wave::Sine, 0.05f);
    score->Noise(0.1f, 0.2f, 0.2f, 99u);
    score->Tone(0.25f, 0.5f, 660, 660, 0.3f, synth::Wave::SoftSquare);  // runs past the end
    synth::Buffer whole(0.5f);
    for (const synth::Strike& s : score->strikes) synth::Add(whole, s);
    const AudioClipRef want = synth::Finish("want", whole, 0.6f);
    const AudioClipRef clip = synth::StreamedClip("streamed", score, 0.6f);
    ASSERT_TRUE(clip->streamed());
    ASSERT_EQ(clip->frameCount(), want->samples().size());
    EXPECT_FLOAT_EQ(clip->length(), want->length());
    EXPECT_TRUE(clip->samples().empty()) << "nothing held";

    struct Case {
        const char* what;
        std::vector<std::size_t> firsts;  // where each read starts
    };
    const std::size_t n = clip->frameCount();
    const Case cases[] = {
        {"straight through", {0, 1024, 2048, 5000, 9000, 20000}},
        {"inside the block made last", {10, 11, 500, 1033}},
        {"jumping ahead", {0, 7000, 19999, n - 1}},
        {"back to the start, as a loop does", {n - 3, 0, 1, 2047, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<AudioStream> stream = clip->OpenStream();
        for (std::size_t first : c.firsts) {
            std::span<const std::int16_t> block = stream->Read(first);
            ASSERT_FALSE(block.empty()) << first;
            ASSERT_LE(first + block.size(), n);
            for (std::size_t i = 0; i < block.size(); ++i)
                ASSERT_EQ(block[i], want->samples()[first + i]) << "sample " << first + i;
        }
        EXPECT_TRUE(stream->Read(n).empty()) << "nothing past the end";
    }
}
