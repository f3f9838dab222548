// The SDL_mixer device, on SDL's dummy audio driver so it needs no sound card.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SoundSynth.h"

using namespace zorvik;

// Opens the device directly and waits for it, unlike the opening tests further down, which use the
// background probe. A machine where even the dummy driver fails skips these tests.
class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Open, because SDL picks its driver when audio is initialised. The
        // last argument replaces a value already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        if (!mixer.Open(&why)) GTEST_SKIP() << "no audio driver: " << why;
    }
    // GoogleTest calls this after a skip in SetUp too, so Close also runs on a mixer that did not
    // open.
    void TearDown() override {
        mixer.Close();
        unsetenv("SDL_AUDIODRIVER");
    }
    MixerAudioBackend mixer;
};

// SDL_mixer provides eight channels by default, so twelve sounds at once need more than that. The
// set proves that no voice number was handed out twice while the earlier ones were still sounding.
TEST_F(MixerAudio, OverlappingEffectsEachGetAVoice) {
    AudioClipRef coin = SynthesizeSound("coin");
    std::set<AudioBackend::Voice> voices;
    for (int i = 0; i < 12; ++i) {
        AudioBackend::Voice v = mixer.Play(coin, 0.8f, false);
        EXPECT_NE(v, 0u);
        EXPECT_TRUE(mixer.IsPlaying(v));
        voices.insert(v);
    }
    EXPECT_EQ(voices.size(), 12u);
}

TEST_F(MixerAudio, StopEndsOnlyThatVoiceAndLoopsKeepPlaying) {
    AudioBackend::Voice music = mixer.Play(SynthesizeSound("music"), 0.5f, true);
    AudioBackend::Voice tick = mixer.Play(SynthesizeSound("tick"), 1, false);
    mixer.Stop(tick);
    EXPECT_FALSE(mixer.IsPlaying(tick));
    EXPECT_TRUE(mixer.IsPlaying(music));
    mixer.SetPaused(music, true);
    float pausedAt = mixer.PlaybackTime(music);
    // Long enough for a running clock to move visibly, so an unchanged time shows that the pause
    // took hold.
    SDL_Delay(30);
    EXPECT_FLOAT_EQ(mixer.PlaybackTime(music), pausedAt) << "a paused voice's clock stands still";
    mixer.SetPaused(music, false);
    mixer.Stop(music);
    EXPECT_FALSE(mixer.IsPlaying(music));
    // Voice 0 means that nothing is playing; a null clip gets it instead of a voice.
    EXPECT_EQ(mixer.Play(nullptr, 1, false), 0u);
}

TEST_F(MixerAudio, AShortEffectFinishesByItself) {
    AudioBackend::Voice v = mixer.Play(SynthesizeSound("tick"), 1, false);
    ASSERT_NE(v, 0u);
    // Waits at most about a second (100 times 10 ms) and leaves as soon as the voice ends, so a
    // voice that never finishes fails the check below instead of hanging the test.
    for (int i = 0; i < 100 && mixer.IsPlaying(v); ++i) SDL_Delay(10);
    EXPECT_FALSE(mixer.IsPlaying(v));
}

// ---- Opening on a worker ----------------------------------------------------------------

namespace {
// Waits for the probe; true when the device was taken over.
bool WaitForDevice(MixerAudioBackend& mixer, std::string& why) {
    // Gives up after about five seconds. FinishOpening is asked first in each round; only when it
    // has nothing to take over does opening() tell a probe still running from one that has ended
    // without a device.
    for (int i = 0; i < 500; ++i) {
        if (mixer.FinishOpening(&why)) return true;
        if (!mixer.opening()) return false;
        SDL_Delay(10);
    }
    return false;
}
}  // namespace

// Both voices are handed out before the takeover and must be real and distinct. The looping one
// keeps its number across the takeover, so a caller can go on pausing or stopping it without
// knowing that the device arrived in between. The one-shot is dropped.
TEST(MixerAudioOpening, VoicesGivenWhileTheDeviceIsProbedWaitAndTheMusicCarriesOnWithItsVoice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudioBackend mixer;
    mixer.OpenInBackground();
    AudioBackend::Voice music = mixer.Play(SynthesizeSound("music"), 0.5f, true);
    AudioBackend::Voice tick = mixer.Play(SynthesizeSound("tick"), 1, false);
    ASSERT_NE(music, 0u);
    ASSERT_NE(tick, 0u);
    EXPECT_NE(music, tick);
    EXPECT_TRUE(mixer.IsPlaying(music));
    mixer.SetPaused(music, true);
    const float pausedAt = mixer.PlaybackTime(music);
    SDL_Delay(30);
    EXPECT_FLOAT_EQ(mixer.PlaybackTime(music), pausedAt) << "a waiting voice's clock stands still while paused";
    std::string why;
    if (!WaitForDevice(mixer, why)) GTEST_SKIP() << "no audio driver: " << why;
    EXPECT_TRUE(mixer.isOpen());
    EXPECT_FALSE(mixer.IsPlaying(tick)) << "an effect that would sound late is let go";
    mixer.SetPaused(music, false);
    EXPECT_TRUE(mixer.IsPlaying(music)) << "the music goes on under the same voice";
    AudioBackend::Voice coin = mixer.Play(SynthesizeSound("coin"), 1, false);
    EXPECT_NE(coin, 0u);
    // New voices must not reuse the number the music was given while it was waiting.
    EXPECT_NE(coin, music);
    mixer.Close();
    unsetenv("SDL_AUDIODRIVER");
}

TEST(MixerAudioOpening, WithoutADeviceTheProbeSaysWhyAndTheWaitingVoicesEnd) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MixerAudioBackend mixer;
    mixer.OpenInBackground();
    // Played as a loop, so it would not end by itself: when it is found stopped below, the failed
    // probe has ended it.
    AudioBackend::Voice music = mixer.Play(SynthesizeSound("tick"), 1, true);
    std::string why;
    EXPECT_FALSE(WaitForDevice(mixer, why));
    EXPECT_FALSE(mixer.opening());
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(mixer.IsPlaying(music));
    // During the probe Play hands out waiting voices; once the probe has failed it returns 0,
    // because no device will come to play them.
    EXPECT_EQ(mixer.Play(SynthesizeSound("tick"), 1, false), 0u);
    mixer.Close();
    unsetenv("SDL_AUDIODRIVER");
}
