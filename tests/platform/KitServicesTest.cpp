/*
 * Runs the coin, score and sound services inside a live engine and checks both what they answer
 * and what they leave in PlayerPrefs. A test usually seeds the store, adds the service as a
 * component and then drives it through its methods. PlayerPrefs::Load in the middle of a test
 * drops whatever was only in memory, which shows whether a value had really been flushed. Restore
 * goes the other way and makes a service take up a store that changed behind its back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/SoundLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/KitStorage.h"
#include "platform/kit/ScoreManager.h"
#include "platform/kit/SoundManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "support/PrefsEngineTest.h"

using namespace zorvik;

namespace {

class KitTest : public zorvik::test::PrefsEngineTest<> {
protected:
    void TearDown() override {
        // The engine goes first, so the components are gone before the clips they may use are
        // cleared; the base class cleans up last.
        engine.reset();
        SoundLibrary::Clear();
        PrefsEngineTest::TearDown();
    }
};

class ScoreProbe : public Behaviour {
    ZV_COMPONENT(ScoreProbe)
public:
    std::vector<int> scores;
    void OnScore(int s) { scores.push_back(s); }

protected:
    // ScoreUpdated is static and outlives any one probe, so the handler has to come off again in
    // OnDisable or it would be called on a dead object.
    void OnEnable() override { ScoreManager::ScoreUpdated.Add(this, &ScoreProbe::OnScore); }
    void OnDisable() override { ScoreManager::ScoreUpdated.Remove(this, &ScoreProbe::OnScore); }
};

TEST_F(KitTest, ScoreCountsPerMapAndKeepsTheBest) {
    PlayerPrefs::SetInt("HIGHSCORE", 5);
    ScoreManager& score = GameObject::Create("Score").AddComponent<ScoreManager>();
    ScoreProbe& probe = GameObject::Create("Probe").AddComponent<ScoreProbe>();
    EXPECT_EQ(score.HighScore(), 5);
    score.SetCurrentMap(3);
    score.AddScore(2);
    score.AddScore(3);
    // 2 + 3 only equals the stored best of 5. The single point on map 4 then makes the total 6,
    // and that beats it.
    EXPECT_FALSE(score.HasNewHighScore()) << "equal to the best is not a new best";
    score.SetCurrentMap(4);
    score.AddScore(1);
    EXPECT_TRUE(score.HasNewHighScore());
    EXPECT_EQ(score.HighScore(), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("HIGHSCORE"), 6);
    EXPECT_EQ(score.GetScore(3), 5);
    EXPECT_EQ(score.GetScore(4), 1);
    // Listeners get the running total over all maps, not the points just added or the current
    // map's share.
    EXPECT_EQ(probe.scores, (std::vector<int>{2, 5, 6}));
    // Restore clears the total, the map scores and the new-best mark, but the best itself stays.
    score.Restore();
    EXPECT_EQ(score.Score(), 0);
    EXPECT_EQ(score.GetScore(3), 0);
    EXPECT_FALSE(score.HasNewHighScore());
    EXPECT_EQ(score.HighScore(), 6);
}

TEST_F(KitTest, WalletStartsWithItsInitialBalanceFlushedAndNeverGoesNegative) {
    GameObject& go = GameObject::Create("Wallet");
    CoinManager* wallet = nullptr;
    // Awake waits until the build ends, so the wallet finds 30 there and not the field's default.
    engine->world().Build([&] {
        wallet = &go.AddComponent<CoinManager>();
        wallet->initialCoins = 30;
    });
    EXPECT_EQ(wallet->Coins(), 30);
    PlayerPrefs::Load();  // the created balance was flushed at once
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("VELTA_COINS", -1), 30);
    wallet->AddCoins(15);
    // 30 + 15 leaves 45, and taking 50 stops at 0 instead of -5.
    wallet->RemoveCoins(50);
    EXPECT_EQ(wallet->Coins(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("VELTA_COINS", -1), 0);
    PlayerPrefs::SetInt("VELTA_COINS", 70);  // a cloud load replaced the store
    wallet->Restore();
    EXPECT_EQ(wallet->Coins(), 70);
}

TEST_F(KitTest, ASecondServiceDestroysItsOwnObject) {
    GameObject::Create("A").AddComponent<CoinManager>();
    GameObject& b = GameObject::Create("B");
    b.AddComponent<CoinManager>();
    Ref<GameObject> second(b);
    CoinManager* first = CoinManager::Instance();
    // The surplus object goes only when a frame has run. After that b dangles, so the test asks
    // the handle taken beforehand.
    engine->Frame(1.0f / 60.0f);
    EXPECT_FALSE(second);
    EXPECT_EQ(CoinManager::Instance(), first);
}

AudioClipRef Tone(const char* name, float seconds) {
    // The sample count follows the rate of 1000, so a tone of 1 second has 1000 samples, all zero.
    return std::make_shared<AudioClip>(name, 1000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(1000 * seconds)));
}

TEST_F(KitTest, SoundSwitchesAreCreatedStoredAndApplied) {
    SoundLibrary::Add(Tone("music", 2));
    SoundManager& sound = GameObject::Create("Sound").AddComponent<SoundManager>();
    PlayerPrefs::Load();  // created switches are flushed together
    EXPECT_EQ(PlayerPrefs::GetInt("MutePreference", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("MusicPreference", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("EffectPreference", -1), 1);
    sound.PlayMusic();
    EXPECT_TRUE(sound.isMusicPlaying());
    EXPECT_TRUE(sound.musicSource()->loop);
    EXPECT_FALSE(sound.musicSource()->mute);
    sound.ToggleMusic();
    EXPECT_TRUE(sound.musicSource()->mute);
    // The music switch must leave the effect source alone, while SetMute below silences both.
    EXPECT_FALSE(sound.effectSource()->mute);
    PlayerPrefs::Load();  // a toggle flushes at once
    EXPECT_EQ(PlayerPrefs::GetInt("MusicPreference"), 0);
    sound.SetMute(true);
    EXPECT_TRUE(sound.effectSource()->mute);
    PlayerPrefs::SetInt("MutePreference", 0);
    PlayerPrefs::SetInt("MusicPreference", 1);
    sound.Restore();
    EXPECT_FALSE(sound.IsMuted());
    EXPECT_FALSE(sound.musicSource()->mute);
}

TEST_F(KitTest, EffectsTolerateMissingClipsAndScaleOverlappingPlays) {
    SoundManager& sound = GameObject::Create("Sound").AddComponent<SoundManager>();
    sound.PlaySound(sound.jump);  // no clip in the library: nothing happens
    EXPECT_EQ(sound.jump.simultaneousPlayCount, 0);
    SoundLibrary::Add(Tone("coin", 1));
    sound.PlaySound(sound.coin);
    sound.PlaySound(sound.coin);
    EXPECT_EQ(sound.coin.simultaneousPlayCount, 2);
    // Two plays are still sounding, so the next would be the third: 0.5 / sqrt(3) is about 0.289.
    // With false the overlap is ignored and 0.5 comes back unchanged.
    EXPECT_FLOAT_EQ(sound.VolumeScaleFor(sound.coin, true, 0.5f), 0.5f / std::sqrt(3.0f));
    EXPECT_FLOAT_EQ(sound.VolumeScaleFor(sound.coin, false, 0.5f), 0.5f);
    // 70 frames are about 1.17 s, longer than the 1 s clip. Both plays have ended and the next is
    // again the first, at full scale.
    engine->RunFrames(70, 1.0f / 60.0f);  // past the clip's end
    EXPECT_FLOAT_EQ(sound.VolumeScaleFor(sound.coin, true, 1), 1.0f);
    sound.ToggleEffect();
    sound.PlaySound(sound.coin);
    EXPECT_EQ(sound.coin.simultaneousPlayCount, 0) << "effects off: nothing plays";
}

}  // namespace
