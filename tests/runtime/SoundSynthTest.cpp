#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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
