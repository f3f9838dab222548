#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSynth.h"

using namespace zorvik;

TEST(SoundSynth, EverySoundIsAudibleUnclippedAndStartsAndEndsSilent) {
    for (const std::string& name : SynthesizedSoundNames()) {
        AudioClipRef clip = SynthesizeSound(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        const auto& s = clip->samples();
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
