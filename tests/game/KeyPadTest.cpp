// The in-run pad in the real scene: its buttons and badges, the jump-up
// button's layouts, stocked items spent through it, the buff icons with their
// countdowns, the next map's progress rows and the locked map's conditions.

#include "MainSceneFixture.h"
#include "flow/Bot.h"
#include "platform/anim/Animator.h"
#include "platform/ui/CountdownTimer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Buff.h"
#include "player/KeyPadController.h"
#include "player/MagnetController.h"
#include "ui/UIManager.h"
#include "ui/screens/HudScreen.h"
#include "ui/screens/StartScreen.h"
#include "world/ConditionController.h"
#include "world/ItemManager.h"
#include "world/MapData.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Scene fixture that listens to the pad's two static events. The handlers are static functions, so
// what they record lives in static members that outlast a single test and are cleared in SetUp. A
// test sets the stock, taps a widget, then reads uses or ups to learn what the pad raised, or the
// item manager and the player to learn what came of it.
class KeyPad : public MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        uses.clear();
        ups = 0;
        KeyPadController::KeypadUseItem.Add(&KeyPad::RecordUse);
        KeyPadController::KeypadUpJump.Add(&KeyPad::RecordUp);
    }
    void TearDown() override {
        // The events belong to the controller class and not to a pad object, so handlers are taken
        // off by the same function pointers that SetUp added. Left in place, they could be called
        // twice per event in the next test.
        KeyPadController::KeypadUseItem.Remove(&KeyPad::RecordUse);
        KeyPadController::KeypadUpJump.Remove(&KeyPad::RecordUp);
        if (AppInfo* app = AppInfo::Instance()) app->GameMaster = false;
        MainScene::TearDown();
    }
    static void RecordUse(ItemType type) { uses.push_back(type); }
    static void RecordUp() { ++ups; }

    UIManager& ui() { return *game().uiManager; }
    KeyPadController& pad() { return *ui().hud->keyPadControl; }
    ItemManager& items() { return *ItemManager::Instance(); }
    // Sets the stock of an item through the item manager, as a purchase would.
    void Stock(ItemType type, int count) {
        // Only the difference is passed on: holding 2 and asked for 5 adds 3, holding 5 and asked
        // for 0 removes 5, and an equal count makes no call. Every type except Shield is read as
        // Magnet, so pass only these two.
        int now = type == ItemType::Shield ? items().ShieldCount() : items().MagnetCount();
        if (count > now) items().AddItem(type, count - now);
        if (count < now) items().RemoveItem(type, now - count);
    }
    // Whether the count badge of the pad's button `button` is shown.
    static bool BadgeShown(std::string_view button) {
        // A button that is not found, a missing Badge child and a badge under a hidden parent all
        // give false. A false result alone therefore does not tell an empty stock from a hidden
        // pad.
        GameObject* b = GameObject::Find(button);
        Transform* badge = b ? b->transform().Find("Badge") : nullptr;
        return badge && badge->gameObject().activeInHierarchy();
    }
    float TemplateDuration(const char* name) {
        // Reads the length from the item's template, so the tests follow the content instead of
        // repeating a number. The shield's length is read through MagnetController too. Neither
        // pointer is checked, so the name must be that of a template carrying this component.
        return World::Current().FindTemplate(name)->GetComponent<MagnetController>()->duration;
    }
    // What the player sees of one item button.
    struct Face {
        bool badge;
        std::string count;
        Color tint;
    };
    Face FaceOf(const Ref<Image>& icon, const Ref<Text>& count) {
        // The count text's parent is taken as the badge. Its own active flag is read, so unlike
        // BadgeShown the result does not depend on whether the pad around it is visible.
        return {count->transform().parent()->gameObject().activeSelf(), count->text(), icon->color()};
    }
    void ExpectSame(const Face& a, const Face& b) {
        EXPECT_EQ(a.badge, b.badge);
        EXPECT_EQ(a.count, b.count);
        EXPECT_EQ(a.tint, b.tint);
    }
    void CentreOn(MapType map) {
        // The unlock comes before the map change, so the change finds an open map. Centring a
        // locked one brings up its conditions, as the Stone card further down shows.
        AppInfo::Instance()->UnLock(map);
        GameObject& card = GameObject::Create("card");
        MapData& data = card.AddComponent<MapData>();
        data.type = MapDataType::Map;
        data.mapGameData.type = map;
        game().OnMapChange(card);
    }
    // Returns a reference into the level data, so a test can rewrite a map's unlock conditions in
    // place. An unknown type records a failure but does not stop the test, which goes on with the
    // first map; the list must not be empty.
    MapInfo& MapOf(MapType type) {
        for (MapInfo& m : levels().mapInfos)
            if (m.type == type) return m;
        ADD_FAILURE() << "no map " << static_cast<int>(type);
        return levels().mapInfos.front();
    }

    static inline std::vector<ItemType> uses;
    static inline int ups = 0;
};

}  // namespace

// ---- The pad ---------------------------------------------------------------------

TEST_F(KeyPad, ARunShowsThePadWithTheStockAndGameOverHidesIt) {
    EXPECT_FALSE(Shown("KeyPad"));
    // Both stocks are set before the run starts, so the pad has to take them over when it is first
    // shown.
    Stock(ItemType::Shield, 3);
    Stock(ItemType::Magnet, 0);
    StartRun();
    ASSERT_TRUE(Shown("KeyPad"));
    EXPECT_EQ(pad().shiledText->text(), "3");
    EXPECT_EQ(pad().shieldImg->color(), Color::white());
    // An empty stock is told by the missing badge, not by the grey alone.
    EXPECT_FALSE(BadgeShown("MagnetButton"));
    EXPECT_NE(pad().magnetImg->color(), Color::white());
    EXPECT_TRUE(Shown("MagnetButton"));
    // The first level of the first map has no bullets: no jump-up button.
    EXPECT_FALSE(Shown("JumpUpButton"));

    player().Die(DeathType::Fall);
    // Game over follows the death with a delay. The state is asserted after the wait, so that the
    // hidden pad is judged in the right phase.
    Seconds(3.5f);
    ASSERT_EQ(game().gameState(), GameState::GameOver);
    EXPECT_FALSE(Shown("KeyPad"));
}

TEST_F(KeyPad, TheItemButtonsRaiseTheirItemOnlyWhileInStock) {
    struct Case {
        const char* button;
        ItemType type;
        int stock;
        bool raised;
    } cases[] = {
        {"ShieldButton", ItemType::Shield, 0, false},
        {"ShieldButton", ItemType::Shield, 1, true},
        {"MagnetButton", ItemType::Magnet, 0, false},
        {"MagnetButton", ItemType::Magnet, 2, true},
    };
    StartRun();
    // All cases share one run, so the pad must follow stock changes while it is on screen. Stock
    // works from the current count, so it does not matter whether the previous tap has spent its
    // item.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.stock));
        Stock(c.type, c.stock);
        uses.clear();
        TapWidget(c.button);
        // Comparing whole vectors also catches a tap that raises its item twice, or raises the
        // other item.
        EXPECT_EQ(uses, c.raised ? std::vector<ItemType>{c.type} : std::vector<ItemType>{});
        Frame();
    }
}

TEST_F(KeyPad, OnUseItemShieldWithNoShieldRaisesNothingAndGrantsNothing) {
    Stock(ItemType::Shield, 0);
    StartRun();
    // Calls the handler directly instead of tapping, so the refusal has to come from the handler
    // and not from a button that ignores presses.
    pad().OnUseItem_Shield();
    EXPECT_TRUE(uses.empty());
    Frames(2);
    EXPECT_FALSE(player().HasBuff(BuffType::Shield));
    EXPECT_EQ(items().ShieldCount(), 0);
}

TEST_F(KeyPad, AnUpdateForAnotherItemTypeLeavesBothButtonsAlone) {
    Stock(ItemType::Shield, 2);
    Stock(ItemType::Magnet, 0);
    StartRun();
    // One button is filled and the other empty, so a wrongly handled update would show on at least
    // one of them.
    Face shield = FaceOf(pad().shieldImg, pad().shiledText);
    Face magnet = FaceOf(pad().magnetImg, pad().magnetText);
    for (ItemType other : {ItemType::None, ItemType::Coin, ItemType::BigCoin, ItemType::Trap, ItemType::Warp}) {
        SCOPED_TRACE(static_cast<int>(other));
        // If the type were ignored, the 0 would empty the shield button and the 7 would fill the
        // magnet button.
        ItemManager::ItemUpdated.Invoke(other, 0);
        ItemManager::ItemUpdated.Invoke(other, 7);
        ExpectSame(FaceOf(pad().shieldImg, pad().shiledText), shield);
        ExpectSame(FaceOf(pad().magnetImg, pad().magnetText), magnet);
        EXPECT_EQ(pad().shieldCount(), 2);
        EXPECT_EQ(pad().magnetCount(), 0);
    }
    // The own kind does refresh, both ways.
    ItemManager::ItemUpdated.Invoke(ItemType::Magnet, 4);
    // The pad shows the number carried by the event. The magnet stock is still 0 here, yet the
    // text becomes 4.
    EXPECT_EQ(pad().magnetText->text(), "4");
    EXPECT_EQ(pad().magnetImg->color(), Color::white());
    ItemManager::ItemUpdated.Invoke(ItemType::Shield, 0);
    EXPECT_FALSE(BadgeShown("ShieldButton"));
}

TEST_F(KeyPad, ShowWithoutJumpUpAndWithoutAnimatorShowsThePadAndTouchesNoAnimator) {
    WaitUntilReady();
    // Keeps hold of the animator before the pad's reference is emptied, so that its state can
    // still be watched.
    Animator& animator = *pad().anim;
    pad().anim = Ref<Animator>();
    // The magnet count comes first and the shield count second: 1 and 0 give the magnet text 1 and
    // no shield badge. The last argument asks for the jump-up layout.
    pad().Show(1, 0, false);
    EXPECT_TRUE(pad().gameObject().activeSelf());
    EXPECT_TRUE(animator.enabled());
    EXPECT_FALSE(pad().isForward());
    EXPECT_EQ(pad().magnetText->text(), "1");
    EXPECT_FALSE(BadgeShown("ShieldButton"));
    // Without an animator the jump-up layout is only marked.
    pad().Show(1, 0, true);
    EXPECT_TRUE(pad().isForward());
    // Switching to the jump-up layout normally disables the animator for a frame, so one that is
    // still enabled was left alone.
    EXPECT_TRUE(animator.enabled());
}

TEST_F(KeyPad, TheJumpUpButtonSlidesInOnBulletLevelsAndOutAgain) {
    StartRun();
    ASSERT_FALSE(Shown("JumpUpButton"));
    Animator& animator = *pad().anim;
    // The first argument shows the pad and the second asks for the jump-up button. It is requested
    // directly because the current level has no bullets and would not bring it.
    ui().ShowKeyPad(true, true);
    // The animator sits out the frame of the change and picks the trigger up after it.
    EXPECT_FALSE(animator.enabled());
    Frame();
    EXPECT_TRUE(animator.enabled());
    Seconds(0.5f);
    ASSERT_TRUE(Shown("JumpUpButton"));
    EXPECT_TRUE(pad().isForward());
    TapWidget("JumpUpButton");
    EXPECT_EQ(ups, 1);

    // A level change to a level without bullets takes it away again.
    LevelInfo calm = *game().GetCurrentLevelInfo();
    calm.level.bulletFrequency = 0;
    ui().OnLevelChange(calm);
    Seconds(0.5f);
    EXPECT_FALSE(Shown("JumpUpButton"));
    EXPECT_FALSE(pad().isForward());
    LevelInfo stormy = calm;
    stormy.level.bulletFrequency = 0.1f;
    ui().OnLevelChange(stormy);
    Seconds(0.5f);
    EXPECT_TRUE(Shown("JumpUpButton"));

    // Hidden and shown again, the pad's animator starts over without the button,
    // and the jump-up layout is brought back.
    ui().ShowKeyPad(false, false);
    Frame();
    ui().ShowKeyPad(true, true);
    Seconds(0.5f);
    EXPECT_TRUE(Shown("JumpUpButton"));
}

TEST_F(KeyPad, TheJumpUpButtonMakesThePlayerHop) {
    StartRun();
    ui().ShowKeyPad(true, true);
    Seconds(0.5f);
    // Read after the slide-in wait, so the rise is measured from the height just before the tap.
    float y = player().transform().position().y;
    TapWidget("JumpUpButton");
    EXPECT_TRUE(player().bInputKeyPad);
    Seconds(0.3f);
    EXPECT_GT(player().transform().position().y, y + 1);
    EXPECT_EQ(player().count, 0) << "the tap on the button is not a forward jump";
}

// ---- Stocked items -------------------------------------------------------------------

TEST_F(KeyPad, AStockedItemIsRefusedAndKeptWhileTheRunIsNotArmedOrIsOver) {
    Stock(ItemType::Shield, 1);
    WaitUntilReady();
    ASSERT_FALSE(player().isStartJumpReady);
    // The pad is not up yet, so the event is raised by hand. The test tries three moments: before
    // the start jump is ready, dead but not yet game over, and after game over. The single shield
    // must survive all of them.
    KeyPadController::KeypadUseItem.Invoke(ItemType::Shield);
    Frames(2);
    EXPECT_EQ(items().ShieldCount(), 1);
    EXPECT_EQ(items().UseItemCount_Sheild, 0);
    EXPECT_FALSE(player().HasBuff(BuffType::Shield));

    StartRun();
    player().Die(DeathType::Fall);  // dead, and game over a moment later
    KeyPadController::KeypadUseItem.Invoke(ItemType::Shield);
    Seconds(3.5f);
    ASSERT_EQ(game().gameState(), GameState::GameOver);
    KeyPadController::KeypadUseItem.Invoke(ItemType::Shield);
    Frames(2);
    EXPECT_EQ(items().ShieldCount(), 1);
    EXPECT_FALSE(player().HasBuff(BuffType::Shield));
}

TEST_F(KeyPad, AStockedItemUsedFromThePadLastsAsLongAsOnePickedUp) {
    struct Case {
        const char* button;
        ItemType item;
        BuffType buff;
        const char* itemTemplate;
    } cases[] = {
        {"ShieldButton", ItemType::Shield, BuffType::Shield, GameContent::kItemShield},
        {"MagnetButton", ItemType::Magnet, BuffType::Magnet, GameContent::kItemMagnet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Stock(c.item, 1);
        // Only the first case starts a run. The second goes on in the same one, after the first
        // buff has run out.
        if (game().gameState() != GameState::Playing) StartRun();
        TapWidget(c.button);
        Frames(2);
        Buff* buff = player().GetBuff(c.buff);
        ASSERT_NE(buff, nullptr);
        float duration = TemplateDuration(c.itemTemplate);
        EXPECT_FLOAT_EQ(buff->Delay, duration);
        EXPECT_EQ(c.item == ItemType::Shield ? items().ShieldCount() : items().MagnetCount(), 0);
        EXPECT_EQ(c.item == ItemType::Shield ? items().UseItemCount_Sheild : items().UseItemCount_Magnet, 1);
        EXPECT_FALSE(BadgeShown(c.button));
        // Probes about half a second on either side of the end: a buff of 10 seconds would have to
        // be there at 9.5 and gone at 10.5. The two frames already spent fit within that margin.
        Seconds(duration - 0.5f);
        EXPECT_TRUE(player().HasBuff(c.buff));
        Seconds(1.0f);
        EXPECT_FALSE(player().HasBuff(c.buff));
    }
}

// ---- Buff icons -----------------------------------------------------------------------

TEST_F(KeyPad, ABuffsIconAppearsWithItsCountdownAndGoesWhenTheBuffExpires) {
    StartRun();
    // Added straight to the player, so the test picks the length instead of depending on the item
    // templates.
    player().AddBuff(ItemType::Shield, 3);
    Frames(2);
    Transform& list = *ui().hud->buffList;
    ASSERT_EQ(list.childCount(), 1);
    GameObject& icon = list.GetChild(0).gameObject();
    EXPECT_EQ(icon.name(), "Shield(Clone)");
    EXPECT_TRUE(icon.activeInHierarchy());
    auto* countdown = icon.GetComponentInChildren<CountdownTimer>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_FLOAT_EQ(countdown->inputTime(), 3);
    EXPECT_EQ(countdown->GetComponent<Text>()->text(), "3");
    Seconds(1.2f);
    // About 1.8 of the 3 seconds are left. The text reads 2, where cutting off the fraction would
    // give 1.
    EXPECT_EQ(countdown->GetComponent<Text>()->text(), "2");

    // A magnet beside it; renewing the shield leaves one shield icon.
    player().AddBuff(ItemType::Magnet, 5);
    // Renewing replaces the time left instead of adding to it. With 4 added to the remaining 1.8,
    // the shield would last 5.8 seconds and still be listed at the 4.5 second check below.
    player().AddBuff(ItemType::Shield, 4);
    Frames(2);
    int shields = 0, magnets = 0;
    for (Transform* child : list.children()) {
        shields += child->gameObject().name() == "Shield(Clone)";
        magnets += child->gameObject().name() == "Magnet(Clone)";
    }
    EXPECT_EQ(shields, 1);
    EXPECT_EQ(magnets, 1);

    // Counted from the renewal, the 4 second shield is over and the 5 second magnet has about half
    // a second to go. One more second clears the list.
    Seconds(4.5f);
    ASSERT_EQ(list.childCount(), 1);
    EXPECT_EQ(list.GetChild(0).gameObject().name(), "Magnet(Clone)");
    Seconds(1.0f);
    EXPECT_EQ(list.childCount(), 0);
}

// ---- Next map's progress ------------------------------------------------------------------

TEST_F(KeyPad, TheNextMapsProgressRowsCountTheRunsUses) {
    // Snow opens Stone with 80 points, one shield and one magnet used.
    WaitUntilReady();
    CentreOn(MapType::Snow);
    // Asks for two shields instead of one, so that the shield row passes through 1 / 2 before it
    // is full. It is set before the run starts, so the rows that appear with the run are built
    // from it.
    MapOf(MapType::Stone).unlock.need_item = {{ItemType::Shield, 2}, {ItemType::Magnet, 1}};
    Stock(ItemType::Shield, 5);
    Stock(ItemType::Magnet, 1);
    StartRun();
    EXPECT_TRUE(Shown("NextLevelInfoObj"));
    EXPECT_FALSE(Shown("BestScoreObj"));
    EXPECT_EQ(TextOf("Maptitle"), "Need Score :");
    EXPECT_EQ(TextOf("ConditionScore"), "80");
    ASSERT_NE(ui().NextLevelInfoText(ItemType::Shield), nullptr);
    ASSERT_NE(ui().NextLevelInfoText(ItemType::Magnet), nullptr);
    EXPECT_EQ(ui().hud->ItemConditionParent->childCount(), 2);
    EXPECT_EQ(ui().NextLevelInfoText(ItemType::Shield)->text(), "0 / 2");
    EXPECT_EQ(ui().NextLevelInfoText(ItemType::Magnet)->text(), "0 / 1");
    // Rows follow the order of need_item, so child 0 is the shield's.
    auto* shieldImage = ui().hud->ItemConditionParent->GetChild(0).Find("Image")->gameObject().GetComponent<Image>();
    EXPECT_EQ(shieldImage->sprite().texture, items().sprite_Shield.texture);

    // The taps add up, so each step's texts depend on the steps before it and the order matters.
    struct Step {
        const char* button;
        const char* shield;
        const char* magnet;
    } steps[] = {
        {"ShieldButton", "1 / 2", "0 / 1"},
        {"MagnetButton", "1 / 2", "1 / 1"},
        {"ShieldButton", "2 / 2", "1 / 1"},
        {"ShieldButton", "2 / 2", "1 / 1"},  // more than needed: the row keeps its last text
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        TapWidget(s.button);
        EXPECT_EQ(ui().NextLevelInfoText(ItemType::Shield)->text(), s.shield);
        EXPECT_EQ(ui().NextLevelInfoText(ItemType::Magnet)->text(), s.magnet);
    }
    // The limit applies to the text alone: the third use is counted although the row stays at 2 /
    // 2.
    EXPECT_EQ(items().UseItemCount_Sheild, 3);
}

TEST_F(KeyPad, TheProgressRowsStartClampedAndGiveWayToTheBestScoreOnceTheNextMapIsOpen) {
    WaitUntilReady();
    CentreOn(MapType::Snow);
    MapOf(MapType::Stone).unlock.need_item = {{ItemType::Shield, 5}};
    // Set above the need before the rows are built: 7 uses against 5 needed must read 5 / 5. No
    // run is started, so InitNextLevelInfo is called by hand.
    items().UseItemCount_Sheild = 7;
    ui().InitNextLevelInfo();
    ASSERT_NE(ui().NextLevelInfoText(ItemType::Shield), nullptr);
    EXPECT_EQ(ui().NextLevelInfoText(ItemType::Shield)->text(), "5 / 5");
    // An item the next map does not ask for has no row, and its lookup gives null.
    EXPECT_EQ(ui().NextLevelInfoText(ItemType::Magnet), nullptr);

    AppInfo::Instance()->UnLock(MapType::Stone);
    // Called again because the rows are asked to reflect the new unlock state; the same call now
    // switches to the best score.
    ui().InitNextLevelInfo();
    EXPECT_FALSE(Shown("NextLevelInfoObj"));
    EXPECT_TRUE(Shown("BestScoreObj"));
}

// ---- Unlock conditions ---------------------------------------------------------------------

TEST_F(KeyPad, TheConditionPanelListsWhatOpensALockedMap) {
    WaitUntilReady();
    ConditionController& panel = *ui().startScreen->conditionController;
    // The cases cover the formatting and the gaps: 2500 is written as 2,500, a needed score of 0
    // without items gives no row even though a map is named, and MapType::Max leaves the title
    // empty.
    struct Case {
        MapType map;
        Need_Map needMap;
        std::vector<Need_Item> needItems;
        std::vector<std::string> lines;  // "MapTitle|Score" rows, then "x N" item rows
    } cases[] = {
        {MapType::Stone, {MapType::Snow, 80}, {{ItemType::Shield, 1}, {ItemType::Magnet, 3}},
         {"Snow : |80", "x 1", "x 3"}},
        {MapType::Volcano, {MapType::GlassWind, 2500}, {}, {"Windy Glass : |2,500"}},
        {MapType::Desert, {MapType::Volcano, 0}, {}, {}},
        {MapType::Wood, {MapType::Max, 40}, {{ItemType::Magnet, 2}}, {" |40", "x 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.map));
        MapOf(c.map).unlock = {c.needMap, c.needItems};
        EXPECT_FALSE(panel.InItControl(levels(), c.map));
        Frame();  // the previous rows are gone at the frame's end
        std::vector<std::string> lines;
        for (Transform* row : panel.transform().children()) {
            // Two kinds of children are told apart here: a score row has a MapTitle, and anything
            // else is taken as the item block, whose own children are the single items.
            if (Transform* title = row->Find("MapTitle")) {
                const std::string& t = title->gameObject().GetComponent<Text>()->text();
                // An empty title is written as one space, which is why the Wood case expects a
                // line starting with a space.
                lines.push_back((t.empty() ? " " : t) + "|" + row->Find("Score")->gameObject().GetComponent<Text>()->text());
                continue;
            }
            for (Transform* item : row->children()) {
                lines.push_back(item->Find("Text")->gameObject().GetComponent<Text>()->text());
                const Sprite& sprite = item->Find("Image")->gameObject().GetComponent<Image>()->sprite();
                EXPECT_TRUE(sprite.texture == items().sprite_Shield.texture ||
                            sprite.texture == items().sprite_Magnet.texture);
            }
        }
        EXPECT_EQ(lines, c.lines);
    }
    // An open map shows no rows.
    EXPECT_TRUE(panel.InItControl(levels(), MapType::Glass));
    Frame();
    EXPECT_EQ(panel.transform().childCount(), 0);
}

TEST_F(KeyPad, CentringALockedMapShowsItsConditionsAndRewardAndAnOpenOneHidesThem) {
    WaitUntilReady();
    GameObject& card = GameObject::Create("card");
    MapData& data = card.AddComponent<MapData>();
    data.type = MapDataType::Map;
    // Stone is not unlocked first, unlike in CentreOn, so this change meets a locked map.
    data.mapGameData.type = MapType::Stone;
    game().OnMapChange(card);
    Frame();
    EXPECT_TRUE(Shown("UnlockObj"));
    EXPECT_EQ(TextOf("UnlockRewardCntText"), "x 250");
    EXPECT_EQ(ui().startScreen->conditionController->transform().childCount(), 2);  // the score row and the item block
    // The same card is turned into an open map and centred again, so the panel has to react to the
    // card's present data.
    data.mapGameData.type = MapType::Glass;
    game().OnMapChange(card);
    Frame();
    EXPECT_FALSE(Shown("UnlockObj"));
}

// ---- The bot ----------------------------------------------------------------------

TEST_F(KeyPad, TheBotSpendsAStockedShieldThroughThePadWhenOnlyHazardsLieAhead) {
    Stock(ItemType::Shield, 1);
    StartRun();
    // A trap on every plane of every row: no landing is safe without a shield.
    GameObject& trap = *World::Current().FindTemplate(GameContent::kItemTrap);
    for (const Ref<GameObject>& r : game().SpawnerLists)
        for (PlaneController* plane : Planes(*r->GetComponent<SpawnerController>()))
            Instantiate(trap, &plane->transform());
    std::FILE* sink = std::tmpfile();
    engine.AddModuleFirst(std::make_unique<Bot>(1, sink));
    // Taken before the bot's first frame, to compare with the count once the shield is spent.
    int rows = player().count;
    // Stops on the frame the stock reaches 0, while the new buff is still running for the check
    // below. The limit of 600 frames makes a bot that never presses fail the checks instead of
    // hanging the test.
    for (int i = 0; i < 600 && items().ShieldCount() > 0; ++i) Frame();
    std::fclose(sink);
    EXPECT_EQ(items().ShieldCount(), 0);
    EXPECT_EQ(items().UseItemCount_Sheild, 1);
    EXPECT_TRUE(player().HasBuff(BuffType::Shield));
    EXPECT_EQ(player().count, rows) << "the press on the button is not a jump";
}
