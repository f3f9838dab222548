/*
 * Checks that the listener's pause and a voice's own pause are two separate holds: a voice plays
 * only while neither is set. The listener's pause is static state that outlasts a device, so the
 * fixture installs its own NullAudioBackend before each test and lifts the pause before
 * uninstalling it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"

using namespace zorvik;

namespace {

// Installs a silent device of its own and releases the listener afterwards.
class ListenerPause : public ::testing::Test {
protected:
    void SetUp() override { AudioBackend::Install(&device); }
    void TearDown() override {
        AudioListener::SetPause(false);
        AudioBackend::Install(nullptr);
    }
    AudioClipRef Clip() { return std::make_shared<AudioClip>("tone", 100, 1, std::vector<std::int16_t>(100)); }
    NullAudioBackend device;
};

}  // namespace

TEST_F(ListenerPause, HoldsEverySoundAndReleasesOnlyWhatItHeld) {
    auto music = device.Play(Clip(), 1, true);
    auto paused = device.Play(Clip(), 1, true);
    device.SetPaused(paused, true);
    AudioListener::SetPause(true);
    EXPECT_FALSE(device.IsPlaying(music));
    auto during = device.Play(Clip(), 1, true);
    EXPECT_FALSE(device.IsPlaying(during)) << "a sound started while paused waits too";
    device.SetPaused(music, false);
    EXPECT_FALSE(device.IsPlaying(music)) << "unpausing a voice does not beat the listener";

    AudioListener::SetPause(false);
    EXPECT_TRUE(device.IsPlaying(music));
    EXPECT_TRUE(device.IsPlaying(during));
    EXPECT_FALSE(device.IsPlaying(paused)) << "a voice paused on its own stays paused";
    device.SetPaused(paused, false);
    EXPECT_TRUE(device.IsPlaying(paused));
}

TEST_F(ListenerPause, ADeviceInstalledWhilePausedStartsHeld) {
    AudioListener::SetPause(true);
    NullAudioBackend later;
    AudioBackend::Install(&later);
    auto voice = later.Play(Clip(), 1, true);
    EXPECT_FALSE(later.IsPlaying(voice));
    AudioListener::SetPause(false);
    EXPECT_TRUE(later.IsPlaying(voice));
    // The local device is destroyed when this body ends, before TearDown runs, so the fixture's
    // device has to be put back while both still exist.
    AudioBackend::Install(&device);
}

TEST_F(ListenerPause, APausedVoiceOutlivesTheNextSoundPlayed) {
    auto voice = device.Play(Clip(), 1, false);
    device.SetPaused(voice, true);
    // A paused one-shot reports IsPlaying false, just as a finished one would. Starting another
    // sound here shows that its voice is not reclaimed on that ground.
    device.Play(Clip(), 1, false);
    device.SetPaused(voice, false);
    EXPECT_TRUE(device.IsPlaying(voice));
}
