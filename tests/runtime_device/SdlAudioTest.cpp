// The sound device: our mixer on SDL's audio device, on SDL's dummy and disk drivers so it
// needs no sound card (the disk driver writes what would have been heard to a file).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Score.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/SoundSynth.h"
#include "support/TempFolder.h"

using namespace zorvik;

class SoundDevice : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        if (!mixer.Open(&why)) GTEST_SKIP() << "no audio driver: " << why;
    }
    void TearDown() override {
        mixer.Close();
        unsetenv("SDL_AUDIODRIVER");
    }
    SdlAudioBackend mixer;
};

TEST_F(SoundDevice, OverlappingEffectsEachGetAVoice) {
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

TEST_F(SoundDevice, StopEndsOnlyThatVoiceAndLoopsKeepPlaying) {
    AudioBackend::Voice music = mixer.Play(SynthesizeSound("music"), 0.5f, true);
    AudioBackend::Voice tick = mixer.Play(SynthesizeSound("tick"), 1, false);
    mixer.Stop(tick);
    EXPECT_FALSE(mixer.IsPlaying(tick));
    EXPECT_TRUE(mixer.IsPlaying(music));
    mixer.SetPaused(music, true);
    float pausedAt = mixer.PlaybackTime(music);
    SDL_Delay(30);
    EXPECT_FLOAT_EQ(mixer.PlaybackTime(music), pausedAt) << "a paused voice's clock stands still";
    mixer.SetPaused(music, false);
    mixer.Stop(music);
    EXPECT_FALSE(mixer.IsPlaying(music));
    EXPECT_EQ(mixer.Play(nullptr, 1, false), 0u);
}

TEST_F(SoundDevice, AShortEffectFinishesByItself) {
    AudioBackend::Voice v = mixer.Play(SynthesizeSound("tick"), 1, false);
    ASSERT_NE(v, 0u);
    for (int i = 0; i < 100 && mixer.IsPlaying(v); ++i) SDL_Delay(10);
    EXPECT_FALSE(mixer.IsPlaying(v));
}

// ---- Opening on a worker ----------------------------------------------------------------

namespace {
// Waits for the probe; true when the device was taken over.
bool WaitForDevice(SdlAudioBackend& mixer, std::string& why) {
    for (int i = 0; i < 500; ++i) {
        if (mixer.FinishOpening(&why)) return true;
        if (!mixer.opening()) return false;
        SDL_Delay(10);
    }
    return false;
}
}  // namespace

TEST(SoundDeviceOpening, VoicesGivenWhileTheDeviceIsProbedWaitAndTheMusicCarriesOnWithItsVoice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioBackend mixer;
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
    EXPECT_NE(coin, music);
    mixer.Close();
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SoundDeviceOpening, WithoutADeviceTheProbeSaysWhyAndTheWaitingVoicesEnd) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioBackend mixer;
    mixer.OpenInBackground();
    AudioBackend::Voice music = mixer.Play(SynthesizeSound("tick"), 1, true);
    std::string why;
    EXPECT_FALSE(WaitForDevice(mixer, why));
    EXPECT_FALSE(mixer.opening());
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(mixer.IsPlaying(music));
    EXPECT_EQ(mixer.Play(SynthesizeSound("tick"), 1, false), 0u);
    mixer.Close();
    unsetenv("SDL_AUDIODRIVER");
}

// ---- What the device is fed --------------------------------------------------------------

namespace {
struct Voice {
    int rate;
    int channels;
    std::vector<std::int16_t> frame;  // one frame, repeated
    int frames;
    float volume;
};
AudioClipRef Constant(const Voice& v) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < v.frames; ++i) samples.insert(samples.end(), v.frame.begin(), v.frame.end());
    return std::make_shared<AudioClip>("constant", v.rate, v.channels, std::move(samples));
}
// The stereo samples the disk driver wrote, and where the first frame that is not silence
// starts in them (the device starts with silence before the first voice is mixed).
struct Heard {
    std::vector<std::int16_t> samples;
    std::size_t first = 0;
};
Heard ReadHeard(const std::string& file) {
    const std::string bytes = zorvik::test::ReadText(file);
    Heard heard;
    heard.samples.resize(bytes.size() / sizeof(std::int16_t));
    std::memcpy(heard.samples.data(), bytes.data(), heard.samples.size() * sizeof(std::int16_t));
    const std::vector<std::int16_t>& s = heard.samples;
    while (heard.first + 1 < s.size() && s[heard.first] == 0 && s[heard.first + 1] == 0) heard.first += 2;
    return heard;
}
}  // namespace

// Each voice starts in the same callback (the listener holds them until all are given), so
// the stream is silence, then the voices' sum for as long as they last, then silence again.
TEST(SdlAudioMix, VoicesAreSummedAtTheirVolumesInBothChannelsAtTheirOwnRateAndClipped) {
    struct Case {
        const char* what;
        std::vector<Voice> voices;
        std::int16_t left, right;
        int frames;  // at the device's rate
    };
    const Case cases[] = {
        {"mono at half volume sounds in both channels", {{44100, 1, {8000}, 4410, 0.5f}}, 4000, 4000, 4410},
        {"a stereo clip keeps its sides, and adds to a mono one",
         {{44100, 1, {8000}, 4410, 0.5f}, {44100, 2, {1000, -1000}, 4410, 1}}, 5000, 3000, 4410},
        {"a clip at half the rate lasts twice as long", {{22050, 1, {6000}, 2205, 1}}, 6000, 6000, 4410},
        {"loud voices clip at full scale",
         {{44100, 2, {30000, -30000}, 4410, 1}, {44100, 2, {30000, -30000}, 4410, 1}}, 32767, -32768, 4410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zorvik::test::TempFolder folder;
        const std::string file = (folder.path() / "heard.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        SdlAudioBackend device;
        std::string why;
        if (!device.Open(&why)) GTEST_SKIP() << "no disk audio driver: " << why;
        device.SetListenerPaused(true);
        std::vector<AudioBackend::Voice> voices;
        for (const Voice& v : c.voices) voices.push_back(device.Play(Constant(v), v.volume, false));
        device.SetListenerPaused(false);
        auto anyPlaying = [&] {
            for (AudioBackend::Voice v : voices)
                if (device.IsPlaying(v)) return true;
            return false;
        };
        for (int i = 0; i < 300 && anyPlaying(); ++i) SDL_Delay(10);
        EXPECT_FALSE(anyPlaying());
        SDL_Delay(60);  // a callback of silence after the end
        device.Close();
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_AUDIODRIVER");

        const auto [heard, first] = ReadHeard(file);
        ASSERT_LT(first + 2 * static_cast<std::size_t>(c.frames), heard.size()) << "the voices were not heard whole";
        int wrong = 0;
        for (int i = 0; i < c.frames; ++i)
            if (heard[first + 2 * i] != c.left || heard[first + 2 * i + 1] != c.right) ++wrong;
        EXPECT_EQ(wrong, 0) << "frames unlike " << c.left << "/" << c.right << " from the first one heard, "
                            << heard[first] << "/" << heard[first + 1];
        const std::size_t after = first + 2 * static_cast<std::size_t>(c.frames);
        EXPECT_EQ(heard[after], 0) << "the voices end with their clips";
        EXPECT_EQ(heard[after + 1], 0);
    }
}

// A streamed clip (the music) is fed from its voice's cursor, block by block: looping, the
// device hears its samples, then its samples again from the start.
TEST(SdlAudioMix, AStreamedClipLoopsThroughItsSamplesAsAHeldOneWould) {
    auto score = std::make_shared<synth::Score>(0.12f);  // several of the stream's blocks
    score->Tone(0, 0.12f, 440, 880, 0.6f, synth::Wave::Triangle);
    score->Noise(0.03f, 0.05f, 0.3f, 7u);
    const AudioClipRef clip = synth::StreamedClip("loop", score, 0.7f);
    std::vector<std::int16_t> want;
    {
        std::unique_ptr<AudioStream> cursor = clip->OpenStream();
        while (want.size() < clip->frameCount()) {
            std::span<const std::int16_t> block = cursor->Read(want.size());
            want.insert(want.end(), block.begin(), block.end());
        }
    }
    zorvik::test::TempFolder folder;
    const std::string file = (folder.path() / "heard.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SdlAudioBackend device;
    std::string why;
    if (!device.Open(&why)) GTEST_SKIP() << "no disk audio driver: " << why;
    const AudioBackend::Voice voice = device.Play(clip, 1, true);
    ASSERT_NE(voice, 0u);
    // Until three times through the clip are written (the driver plays in real time, later under load).
    const std::uintmax_t enough = 3 * want.size() * 2 * sizeof(std::int16_t);
    for (int i = 0; i < 500; ++i) {
        std::error_code ec;
        if (std::filesystem::file_size(file, ec) >= enough && !ec) break;
        SDL_Delay(10);
    }
    device.Close();
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_AUDIODRIVER");

    const auto [heard, first] = ReadHeard(file);
    // The clip starts at silence (its fade), so the first sound heard is a little way in.
    std::size_t lead = 0;
    while (lead < want.size() && want[lead] == 0) ++lead;
    ASSERT_LT(first + 2 * (2 * want.size()), heard.size()) << "two loops were not heard";
    int wrong = 0;
    for (std::size_t i = 0; i < 2 * want.size() - lead; ++i) {
        const std::int16_t expected = want[(lead + i) % want.size()];
        if (heard[first + 2 * i] != expected || heard[first + 2 * i + 1] != expected) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "frames unlike the clip's, from the first one heard";
}
