/*
 * Plays the screens where coins, rewards, adverts, coupons and purchases change hands, and checks
 * each one both by what it shows and by what the wallet or stock holds afterwards. The fixture
 * opens the store, finds a product row by its caption and taps it by position, then lets frames
 * run before anything is read. Clock, connection, adverts and cloud folder are set by the tests
 * themselves, so waits and failures come when wanted. The clock and the connection are static
 * settings and are put back after each test. Amounts are mostly compared with the wallet as it
 * stood before the step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "foundation/GameUtils.h"
#include "support/TempFolder.h"
#include "platform/core/Clock.h"
#include "platform/kit/DailyRewardTimer.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/services/Advertising.h"
#include "platform/services/InAppPurchasing.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Model3DImage.h"
#include "platform/ui/Text.h"
#include "progression/Character.h"
#include "progression/CharacterManager.h"
#include "progression/CouponManager.h"
#include "progression/GameRewardController.h"
#include "ui/AdDisplayer.h"
#include "ui/UIManager.h"
#include "ui/screens/HouseAdScreen.h"
#include "world/ItemManager.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class EconomyScreens : public MainScene {
protected:
    // Set in the constructor because the fixture's SetUp runs after it.
    EconomyScreens() { premiumFeatures = true; }
    // Both settings outlive the fixture object, so a fixed time or a lost connection would
    // otherwise carry over into the next test.
    void TearDown() override {
        Clock::UseSystemClock();
        Reachability::SetOffline(false);
        MainScene::TearDown();
    }
    UIManager& ui() { return *game().uiManager; }
    // The product row's buy button whose caption reads `caption`.
    Button* RowButton(std::string_view caption) {
        // Several rows hold a "Caption", so the row is told by its text and the button is then
        // taken from under the same parent. The walk cannot be stopped from inside, so once a
        // button is found the remaining objects are passed over and the first match wins. Null
        // means that no visible row has the caption.
        Button* found = nullptr;
        World::Current().ForEachObject([&](const GameObject& o) {
            if (found || !o.activeInHierarchy() || o.name() != "Caption") return;
            const Text* t = const_cast<GameObject&>(o).GetComponent<Text>();
            if (!t || t->text() != caption) return;
            if (Transform* b = o.transform().parent()->Find("Button")) found = b->gameObject().GetComponent<Button>();
        });
        return found;
    }
    // Taps the middle of the button's rectangle on the screen instead of calling its handler, so
    // the tap takes the same way as a player's.
    void TapButton(Button* b) {
        ASSERT_NE(b, nullptr);
        TapAt(RectTransform::Of(b->gameObject())->worldRect().center());
        Frame();
    }
    void OpenStore() {
        WaitUntilReady();
        TapWidget("StoreButton");
        Seconds(0.4f);
        ASSERT_TRUE(Shown("StoreUI"));
    }
    // Lets the saved game client finish its work before each frame, for at most 600 frames. It
    // returns false instead of failing, so callers assert the result.
    bool FramesUntilSignedIn() {
        for (int i = 0; i < 600; ++i) {
            if (ScoreReporter::Instance() && ScoreReporter::Instance()->IsSignedIn()) return true;
            SavedGameClient::Instance().WaitForIdle();
            Frame();
        }
        return false;
    }
    // One network that always fills, a tenth of a second after each show.
    void AdsLoaded() {
        AdSettings settings = Advertising::settings();
        settings.networks = {{AdNetwork::AdMob, 1.0f, 0.1f}};
        // Configures only when no rewarded ad is ready, so an ad already loaded is kept. The 0.2
        // seconds after it outlast the 0.1 seconds the network takes to fill.
        if (!Advertising::IsRewardedAdReady()) Advertising::Configure(settings);
        Seconds(0.2f);
    }
};

TEST_F(EconomyScreens, AMagnetCostsThirtyCoinsAndTwentyNineLeaveTheStockAndShowTheRedLine) {
    OpenStore();
    CoinManager& wallet = *CoinManager::Instance();
    wallet.RemoveCoins(wallet.Coins());
    wallet.AddCoins(29);
    const int magnets = ItemManager::Instance()->MagnetCount();
    TapButton(RowButton("MAGNET"));
    // A refused purchase must leave both sides alone: the stock does not grow and the 29 coins
    // stay.
    EXPECT_EQ(ItemManager::Instance()->MagnetCount(), magnets);
    EXPECT_EQ(wallet.Coins(), 29);
    EXPECT_EQ(TextOf("EnoughMsg"), "Quarn is not enough !!");
    // The thirtieth coin makes the same tap succeed, and 30 - 30 leaves an empty wallet.
    wallet.AddCoins(1);
    TapButton(RowButton("MAGNET"));
    EXPECT_EQ(ItemManager::Instance()->MagnetCount(), magnets + 1);
    EXPECT_EQ(wallet.Coins(), 0);
    EXPECT_EQ(TextOf("MagnetCnt"), std::to_string(magnets + 1));
    EXPECT_EQ(TextOf("EnoughMsg"), "Purchase Success !!");
}

TEST_F(EconomyScreens, TheAdsRowIsGreyWithTheTimeLeftWhileTheRewardWaits) {
    // The time is fixed before the store opens, so the time left can be compared to the second.
    Clock::Set(DateTime::FromCivil(2026, 12, 23, 12, 0, 0, DateTimeKind::Utc));
    OpenStore();
    // 125 seconds are 2 minutes and 5 seconds, shown as 02:05.
    GameRewardController::Instance()->StoreNextRewardTime(Clock::Now().AddSeconds(125));
    Frame();
    Button* ads = RowButton("FREE QUARN");
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->interactable());
    EXPECT_EQ(ads->transform().Find("PriceString")->gameObject().GetComponent<Text>()->text(), "02:05");
    // The wait is over from this moment, so what still holds the row back is the missing ad, and
    // the text changes from a time to "Wait".
    GameRewardController::Instance()->StoreNextRewardTime(Clock::Now());
    Advertising::Configure({});  // no network has an ad
    Frame();
    EXPECT_EQ(ads->transform().Find("PriceString")->gameObject().GetComponent<Text>()->text(), "Wait");
}

// The store's free coins: the house ad runs with its countdown, the skip shows after
// the minimum time, a skipped ad pays nothing, one watched to the end pays the
// cut-down reward through the popup and restarts the six-hour wait.
TEST_F(EconomyScreens, AWatchedAdPaysTheRewardPopupAndASkippedOneNothing) {
    OpenStore();
    AdsLoaded();
    CoinManager& wallet = *CoinManager::Instance();
    const int before = wallet.Coins();
    // The row has to be tappable here, so this test relies on a fresh game having no reward wait
    // running.
    TapButton(RowButton("FREE QUARN"));
    ASSERT_TRUE(Shown("HouseAdUI"));
    EXPECT_TRUE(Shown("OwnAdMark"));
    EXPECT_FALSE(Shown("SkipButton"));
    Seconds(3.1f);
    ASSERT_TRUE(Shown("SkipButton"));
    TapWidget("SkipButton");
    Frame();
    EXPECT_FALSE(Shown("HouseAdUI"));
    EXPECT_EQ(wallet.Coins(), before);
    EXPECT_FALSE(Shown("RewardUI"));

    // The skipped ad is used up and another has to be loaded. That the row can be tapped again
    // shows the skip started no wait.
    AdsLoaded();
    TapButton(RowButton("FREE QUARN"));
    ASSERT_TRUE(Shown("HouseAdUI"));
    // Nothing is tapped this time: the ad has to run out and close by itself within 6.5 seconds.
    Seconds(6.5f);
    EXPECT_FALSE(Shown("HouseAdUI"));
    ASSERT_TRUE(Shown("RewardUI"));
    // The coins are in the wallet before COLLECT is tapped, so the popup only shows a sum already
    // paid.
    const int paid = wallet.Coins() - before;
    EXPECT_GE(paid, 20);
    EXPECT_LE(paid, 50);
    EXPECT_EQ(paid % 5, 0);
    EXPECT_FALSE(GameRewardController::Instance()->CanRewardNow());
    // The amount line is read a second after the popup opens, by when it must show the whole sum.
    Seconds(1);
    EXPECT_EQ(TextOf("RewardAmount"), "+ " + std::to_string(paid));
    TapWidget("CollectButton");
    EXPECT_FALSE(Shown("RewardUI"));
}

// The house ad's showcases: the maps not opened yet take turns with the characters
// coins can buy and the player has not bought, each character with its price and its
// model; once everything is opened and bought, the maps come round again.
TEST_F(EconomyScreens, TheHouseAdShowsTheCharactersNotBoughtYetAmongItsShowcases) {
    WaitUntilReady();
    // Keeps copies of the texts, because the ad is closed before they are compared.
    struct Seen {
        std::string kicker, headline, tagline;
        bool figure = false;
    };
    // Shows one ad, notes what it says and closes it, so each call gives the next showcase. Skip
    // is tried once a frame until it returns true; without waiting for that, the next ad would be
    // asked for while this one is still up.
    auto nextAd = [&] {
        AdsLoaded();
        Advertising::ShowInterstitialAd(AdNetwork::AdMob);
        Frames(2);
        Seen seen;
        EXPECT_TRUE(Shown("HouseAdUI"));
        seen = {TextOf("Kicker"), TextOf("Headline"), TextOf("Tagline"), Shown("CharacterFigure")};
        EXPECT_FALSE(GameObject::Find("Tagline")->GetComponent<Text>()->isCut()) << seen.tagline;
        if (seen.figure) {
            EXPECT_NE(GameObject::Find("CharacterFigure")->GetComponent<Model3DImage>()->model(), nullptr);
        }
        while (!Advertising::Skip()) Frame();
        Frame();
        return seen;
    };
    // Gathers what the ad may offer: characters that are not free, not kept for an achievement and
    // not unlocked yet.
    std::vector<Character*> forSale;
    for (const CharacterData& category : CharacterManager::Instance()->chars)
        for (const Ref<GameObject>& t : category.characters)
            if (Character* c = t->GetComponent<Character>(); !c->isFree && !c->OnlyInAchievement && !c->IsUnlocked())
                forSale.push_back(c);
    // Two are needed, since the later part unlocks all but one and that must make a difference.
    ASSERT_GE(forSale.size(), 2u);

    // The two are initialised from left to right, so `first` really is the earlier ad.
    const Seen first = nextAd(), second = nextAd();
    // Either kind may come first. If the first ad is a map, `character` refers to the second and
    // `map` to the first; if neither shows a character, the assertion below fails.
    const Seen& character = first.kicker == HouseAdScreen::kCharacterKicker ? first : second;
    const Seen& map = first.kicker == HouseAdScreen::kCharacterKicker ? second : first;
    ASSERT_EQ(character.kicker, HouseAdScreen::kCharacterKicker) << "a map and a character take turns";
    EXPECT_EQ(map.kicker, HouseAdScreen::kMapKicker);
    EXPECT_FALSE(map.figure);
    EXPECT_TRUE(character.figure);
    // The ad's headline is the display name, or the character name where no display name is set,
    // so the search uses the same fallback.
    auto sold = std::find_if(forSale.begin(), forSale.end(), [&](const Character* c) {
        return character.headline == (c->displayName.empty() ? c->characterName : c->displayName);
    });
    ASSERT_NE(sold, forSale.end()) << character.headline << " is not for sale";
    EXPECT_EQ(character.tagline, "Buy it for " + GameUtils::CommaText((*sold)->price) + " coins");

    // Bought, a character is no longer offered: with one left, every character ad is that one.
    for (std::size_t i = 1; i < forSale.size(); ++i) forSale[i]->ForceUnlock();
    const std::string last = forSale[0]->displayName.empty() ? forSale[0]->characterName : forSale[0]->displayName;
    // Two ads, because maps and characters take turns. A map ad among them is passed over.
    for (int i = 0; i < 2; ++i) {
        const Seen seen = nextAd();
        if (seen.kicker == HouseAdScreen::kCharacterKicker) {
            EXPECT_EQ(seen.headline, last);
        }
    }
    forSale[0]->ForceUnlock();
    for (const MapInfo& m : GameContent::catalogue()) AppInfo::Instance()->UnLock(m.type);
    const Seen all = nextAd();
    EXPECT_EQ(all.kicker, HouseAdScreen::kMapKicker);
    EXPECT_EQ(all.tagline, "Hop its planes again!");
    EXPECT_FALSE(all.figure);
}

TEST_F(EconomyScreens, TheCouponDialogTellsEachResult) {
    WaitUntilReady();
    // The coupon steps wait for the sign-in, which finishes some frames after the scene is ready.
    ASSERT_TRUE(FramesUntilSignedIn());
    TapWidget("CouponButton");
    Seconds(0.4f);
    InputField& field = *GameObject::Find("CouponInput")->GetComponent<InputField>();
    CoinManager& wallet = *CoinManager::Instance();
    const int before = wallet.Coins();
    // Hides the last answer before sending the code, so the wait ends on a new message and not on
    // the old one. After 120 frames it gives up and returns "<hidden>", which fails the
    // comparison.
    auto redeem = [&](std::string_view code) {
        if (GameObject* line = GameObject::Find("CouponMsg")) line->SetActive(false);
        field.SetText(code);
        TapWidget("RedeemButton");
        for (int i = 0; i < 120 && TextOf("CouponMsg") == "<hidden>"; ++i) {
            SavedGameClient::Instance().WaitForIdle();
            Frame();
        }
        return TextOf("CouponMsg");
    };
    EXPECT_EQ(redeem("NOSUCHCODE"), "The coupon number is incorrect.");
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(redeem("WELCOME"), "Congratulations.");
    EXPECT_EQ(wallet.Coins(), before + 100);
    // The same code in small letters counts as already used, so case does not make a new coupon,
    // and the wallet stays at 100 over the start.
    EXPECT_EQ(redeem("welcome"), "This coupon has already been registered");
    EXPECT_EQ(wallet.Coins(), before + 100);
    // A code not entered before is used, so the answer has to come from the connection and not
    // from an earlier registration.
    Reachability::SetOffline(true);
    EXPECT_EQ(redeem("zorvik"), "Please check your internet\nconnection and try again.");
}

TEST_F(EconomyScreens, AFailedCloudSaveTakesTheCouponBack) {
    WaitUntilReady();
    ASSERT_TRUE(FramesUntilSignedIn());
    // The cloud folder cannot be written: a file stands where its folder should be.
    std::filesystem::remove_all(SavedGameClient::cloudFolder());
    test::WriteText(SavedGameClient::cloudFolder(), "not a folder");
    // Drops the saved game selected earlier, so that the save cannot rely on it.
    if (SavedGameManager* store = SavedGameManager::Instance()) store->selectedSavedGame.reset();
    ui().ShowCouponUI();
    ui().OnCoupon("hopforward");
    for (int i = 0; i < 240 && TextOf("CouponMsg") == "<hidden>"; ++i) {
        SavedGameClient::Instance().WaitForIdle();
        Frame();
    }
    EXPECT_EQ(TextOf("CouponMsg"), "Registration failed\nPlease try again.");
    // Starts at -1, a value the test does not expect back, so the 0 must have been written by
    // HasCoupon.
    int result = -1;
    CouponManager::Instance()->HasCoupon("hopforward", result);
    EXPECT_EQ(result, 0) << "the code can be entered again";
}

TEST_F(EconomyScreens, APurchaseAsksFirstSaysNoMoneyIsTakenAndCancellingChangesNothing) {
    OpenStore();
    CoinManager& wallet = *CoinManager::Instance();
    const int before = wallet.Coins();
    TapButton(RowButton("QUARN"));
    Frame();
    ASSERT_TRUE(Shown("PurchaseUI"));
    EXPECT_EQ(TextOf("TestStore"), "Test store: no money is taken.");
    EXPECT_EQ(TextOf("PurchaseProduct"), "500 Quarn coins");
    EXPECT_EQ(TextOf("PurchasePrice"), "$0.99");
    TapWidget("CancelButton");
    Frame();
    EXPECT_FALSE(Shown("PurchaseUI"));
    EXPECT_EQ(wallet.Coins(), before);
    // The same row is tapped again, so a cancelled purchase must not block the next one.
    TapButton(RowButton("QUARN"));
    Frame();
    TapWidget("BuyButton");
    Frames(2);
    EXPECT_EQ(wallet.Coins(), before + 500);
    // One receipt for two attempts: the cancelled one left none.
    EXPECT_EQ(InAppPurchasing::LoadReceipts().size(), 1u);
}

TEST_F(EconomyScreens, TheBannerShowsDuringARunAboveTheKeyPadAndGoesWithTheAdRemoval) {
    StartRun();
    ASSERT_TRUE(Shown("BannerBottom"));
    const Rect banner = RectTransform::Of(*GameObject::Find("BannerBottom"))->worldRect();
    const Rect pad = RectTransform::Of(*GameObject::Find("KeyPad"))->worldRect();
    // The pad's lower edge may touch the banner's upper edge but not go below it.
    EXPECT_GE(pad.y, banner.yMax()) << "the layout leaves the banner its room";
    Advertising::RemoveAds();
    Frame();
    EXPECT_FALSE(Shown("BannerBottom"));
}

TEST_F(EconomyScreens, TheDailyRewardPaysOnceAndThenCountsDown) {
    // With the time fixed, the countdown moves only when the test advances the clock.
    Clock::Set(DateTime::FromCivil(2026, 12, 23, 12, 0, 0, DateTimeKind::Utc));
    WaitUntilReady();
    ASSERT_TRUE(Shown("DailyRewardButton"));
    EXPECT_EQ(TextOf("DailyTimer"), "REWARD!");
    CoinManager& wallet = *CoinManager::Instance();
    const int before = wallet.Coins();
    TapWidget("DailyRewardButton");
    ASSERT_TRUE(Shown("RewardUI"));
    // As with the store's ad, the sum is measured before COLLECT is tapped.
    const int paid = wallet.Coins() - before;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(paid % 5, 0);
    TapWidget("CollectButton");
    Frame();
    // Whole days are not counted in the hours: a full day reads as 00:00:00, a second on 23:59:59.
    EXPECT_EQ(TextOf("DailyTimer"), "00:00:00");
    // One second off a full day leaves 86399 seconds, which is 23 hours, 59 minutes and 59
    // seconds.
    Clock::Advance(1);
    Frame();
    EXPECT_EQ(TextOf("DailyTimer"), "23:59:59");
    TapWidget("DailyRewardButton");
    EXPECT_EQ(wallet.Coins(), before + paid) << "a second tap pays nothing";
}

}  // namespace
