/*
 * Plays the character selection screen through the running engine, tapping its widgets and reading
 * back what it shows. Open comes first in each test, because the scroller the other steps use
 * belongs to the scene that the button loads. A tap or scroll is followed by some frames, and then
 * the labels, the buttons and the managers behind them are compared. Wallet, catalogue and
 * achievements are reached through their Instance calls, so a test changes the same objects the
 * screen works with.
 */
#include "game/MainSceneFixture.h"

#include "content/CharacterSelectionScene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/NativeAlert.h"
#include "platform/ui/SnapScrollView.h"
#include "platform/ui/Text.h"
#include "progression/AchievementManager.h"
#include "progression/AchievementRewardPayer.h"
#include "progression/Character.h"
#include "progression/CharacterCategory.h"
#include "progression/CharacterManager.h"
#include "ui/CharacterScroller.h"
#include "platform/audio/SoundLibrary.h"

namespace zorvik::test {
namespace {

class CharacterSelection : public MainScene {
protected:
    // The base set-up goes first, and the scene is then registered with the engine's world, so
    // that the button tapped in Open has a scene to go to.
    void SetUp() override {
        MainScene::SetUp();
        RegisterCharacterSelectionScene(engine.world());
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the lines after
    // Open still run.
    void Open() {
        WaitUntilReady();
        TapWidget("CharacterButton");
        Frames(3);
        ASSERT_NE(GameObject::Find("CharacterScroller"), nullptr) << "the button opens the scene";
    }
    // Looks the scroller up afresh on each call and does not check for null: call it only while
    // the selection scene is loaded.
    CharacterScroller& scroller() { return *GameObject::Find("CharacterScroller")->GetComponent<CharacterScroller>(); }
    std::string TextOf(std::string_view name) {
        GameObject* go = GameObject::Find(name);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    // The counter is a child named "Count" of the tab, and is looked for under that tab because
    // the name alone would not tell the tabs apart.
    std::string CountOf(std::string_view tab) {
        GameObject* go = GameObject::Find(tab);
        Transform* count = go ? go->transform().Find("Count") : nullptr;
        Text* t = count ? count->gameObject().GetComponent<Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    // An object under an inactive parent counts as hidden, and so does one that does not exist: a
    // misspelt name passes an EXPECT_FALSE.
    bool Shown(std::string_view name) {
        GameObject* go = GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    // Gives -1 for a key that has no achievement, which cannot be mistaken for an achievement
    // still at 0.
    float Progress(std::string_view key) {
        AchievementManager* a = AchievementManager::Instance();
        int i = a->FindAchievementIndex(key);
        return i >= 0 ? a->States[static_cast<std::size_t>(i)].Progress : -1;
    }
    // Empties the wallet before adding, so the result does not depend on the coins a test starts
    // with: from 100, SetCoins(99) removes 100 and adds 99.
    void SetCoins(int coins) {
        CoinManager* wallet = CoinManager::Instance();
        wallet->RemoveCoins(wallet->Coins());
        wallet->AddCoins(coins);
    }
};

TEST_F(CharacterSelection, OpensOnTheFirstCategoryWithItsFirstCharacterCentred) {
    Open();
    EXPECT_EQ(scroller().category(), CategoryType::Cube);
    EXPECT_EQ(scroller().centredIndex(), 0);
    EXPECT_EQ(scroller().modelCount(), CharacterManager::Instance()->GetCharacterCategoryLength(CategoryType::Cube));
    EXPECT_TRUE(Shown("ReadyLabel"));
    EXPECT_TRUE(Shown("SelectButton"));
    EXPECT_FALSE(Shown("UnlockButton"));
    EXPECT_EQ(CountOf("Tab_Cube"), "1 / 8");
    EXPECT_EQ(TextOf("WalletText"), "100");
}

TEST_F(CharacterSelection, BuyingWithTheButtonUnlocksCountsAndSetsTheAchievement) {
    Open();
    TapWidget("NextButton");  // the dice, 100 coins, with 100 in the wallet
    // The carousel needs frames to bring the next character to the centre; the assertion after it
    // makes sure the price and buttons read are the dice's.
    Frames(20);
    ASSERT_EQ(scroller().CentredCharacter()->characterName, "DICE");
    EXPECT_TRUE(Shown("PriceObj"));
    EXPECT_EQ(TextOf("PriceText"), "100");
    ASSERT_TRUE(Shown("UnlockButton"));
    TapWidget("UnlockButton");
    EXPECT_TRUE(Character::IsUnlocked("DICE"));
    // A price equal to the wallet is enough: 100 - 100 leaves 0.
    EXPECT_EQ(CoinManager::Instance()->Coins(), 0);
    EXPECT_EQ(CountOf("Tab_Cube"), "2 / 8");
    EXPECT_FLOAT_EQ(Progress("Cube"), 2);
    // The buttons are read one frame after the purchase, while the coins, the count and the
    // achievement are read before it.
    Frame();
    EXPECT_TRUE(Shown("SelectButton"));
    EXPECT_FALSE(Shown("UnlockButton"));
    EXPECT_TRUE(Shown("ReadyLabel"));
}

TEST_F(CharacterSelection, WithoutTheCoinsTheLockedButtonShowsTheShortageAndChangesNothing) {
    Open();
    // One coin short of the dice's price of 100, the nearest amount that must still be refused.
    SetCoins(99);
    TapWidget("NextButton");
    Frames(20);
    ASSERT_EQ(scroller().CentredCharacter()->characterName, "DICE");
    EXPECT_FALSE(Shown("UnlockButton"));
    ASSERT_TRUE(Shown("LockedButton"));
    TapWidget("LockedButton");
    EXPECT_TRUE(Shown("MessageText"));
    EXPECT_NE(TextOf("MessageText").find("Quarn is not enough !!"), std::string::npos);
    EXPECT_FALSE(Character::IsUnlocked("DICE"));
    EXPECT_EQ(CoinManager::Instance()->Coins(), 99);
    EXPECT_EQ(CountOf("Tab_Cube"), "1 / 8");
}

TEST_F(CharacterSelection, AnAchievementOnlyCharacterShowsItsMarker) {
    Open();
    // The index is looked up by name, so the test does not depend on where the character stands in
    // its category.
    scroller().ScrollTo(CharacterManager::Instance()->GetCharacterIndexByCategory(CategoryType::Cube, "GOLDENCUBE"));
    Frames(20);
    EXPECT_TRUE(Shown("AchievementMarker"));
    EXPECT_FALSE(Shown("PriceObj"));
    EXPECT_TRUE(Shown("LockedButton"));
    // A reward unlocking it while the screen is open redraws it ready.
    CoinManager::Instance()->gameObject().GetComponent<AchievementRewardPayer>()->OnAchievementComplete(
        "GamePlay3000", 0, "GOLDENCUBE", false);
    Frame();
    EXPECT_TRUE(Shown("ReadyLabel"));
    EXPECT_TRUE(Shown("SelectButton"));
    EXPECT_EQ(CountOf("Tab_Cube"), "2 / 8");
}

TEST_F(CharacterSelection, SelectingStoresTheNameAndTheRunShowsThatCharacter) {
    Open();
    SetCoins(1000);
    TapWidget("Tab_People");  // the neighbouring tab glides to the centre
    Frames(40);
    ASSERT_EQ(scroller().category(), CategoryType::People);
    TapWidget("NextButton");
    Frames(20);
    TapWidget("UnlockButton");
    Frame();
    // The name is copied now, because selecting leaves this scene and the scroller goes with it.
    std::string chosen = scroller().CentredCharacter()->characterName;
    TapWidget("SelectButton");
    Frames(3);
    EXPECT_EQ(CharacterManager::CurrentCharacterName(), chosen);
    ASSERT_NE(GameObject::FindWithTag("GameManager"), nullptr) << "back in Main";
    GameObject* model = player().childPlayer.Get();
    ASSERT_NE(model, nullptr);
    const GameObject* t = CharacterManager::Instance()->GetCharacterPrefabByCharacterName(chosen);
    // The player's jump clip must be the one named by the chosen character's template, which shows
    // that the choice reached the run and not only the stored name.
    EXPECT_EQ(player().jump_sound.at(0).clip, SoundLibrary::Get(CharacterOf(t)->jump_sound.at(0).name));
}

TEST_F(CharacterSelection, BackReturnsToMainWithoutChoosing) {
    Open();
    TapWidget("NextButton");
    Frames(20);
    TapWidget("BackButton");
    Frames(3);
    EXPECT_NE(GameObject::FindWithTag("GameManager"), nullptr);
    // Bringing another character to the centre is not a choice: the name stays empty without a tap
    // on SELECT.
    EXPECT_EQ(CharacterManager::CurrentCharacterName(), "");
}

// The keys work the screen as the buttons do: Escape (gamepad B) is BACK.
TEST_F(CharacterSelection, EscapeGoesBackToTheGameAndDownShowsTheFocus) {
    Open();
    // Press and release each get a frame of their own, so the key is seen going down and is up
    // again before Escape is pressed.
    Input::KeyPressed(KeyCode::DownArrow);
    Frame();
    Input::KeyReleased(KeyCode::DownArrow);
    Frame();
    GameObject* focus = EventSystem::current()->navigation().focused();
    ASSERT_NE(focus, nullptr) << "a key shows the focus on the character screen";
    EXPECT_TRUE(EventSystem::current()->navigation().frameShown());
    Input::KeyPressed(KeyCode::Escape);
    Frame();
    Input::KeyReleased(KeyCode::Escape);
    Frames(3);
    EXPECT_NE(GameObject::FindWithTag("GameManager"), nullptr) << "back on the game's scene";
    EXPECT_EQ(NativeAlert::current(), nullptr) << "and not asked to quit";
}

// A category the catalogue has no characters for leaves the carousel empty.
TEST_F(CharacterSelection, AnEmptyCategoryClearsTheCarousel) {
    Open();
    CharacterManager::Instance()->chars[2].characters.clear();  // Car
    auto& list = *GameObject::Find("CategoryTabs")->GetComponent<CharacterCategoryList>();
    // Centres the tab by calling its handler directly. The 2 has to match the entry emptied above,
    // since tabs and categories are paired by index.
    list.OnTabCentered(2, &list.tabs().at(2)->gameObject());
    EXPECT_EQ(scroller().modelCount(), 0);
    EXPECT_EQ(scroller().CentredCharacter(), nullptr);
    Frame();
    EXPECT_FALSE(Shown("SelectButton"));
    EXPECT_FALSE(Shown("UnlockButton"));
    EXPECT_FALSE(Shown("LockedButton"));
}

}  // namespace
}  // namespace zorvik::test
