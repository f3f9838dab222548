// Items and decorations: the weighted choice, placing on slots, the stock, and
// contact with the player in the real scene.

#include <cmath>
#include <limits>

#include "progression/AchievementManager.h"
#include "MainSceneFixture.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "progression/AchievementManager.h"
#include "progression/SavedGameManager.h"
#include "world/Burst.h"
#include "world/Deco.h"
#include "world/DecoController.h"
#include "world/ItemController.h"
#include "world/ItemManager.h"
#include "platform/kit/KitStorage.h"
#include "support/LogCapture.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/screens/ShopMessages.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// ---- Weighted choice ---------------------------------------------------------------

TEST(ItemChoose, DrawsFollowTheWeightsWithinFourSigma) {
    // These tests have no fixture, so each one builds its own engine.
    Engine engine{EngineConfig{1}};
    // A fixed seed makes the draws the same in every run, so the statistical limits either hold or
    // fail for good.
    Random::InitState(7);
    struct Case {
        std::vector<float> weights;
    };
    const Case cases[] = {
        {{6, 9, 12, 18, 25, 30}},
        {{1, 1}},
        {{0, 5, 0, 5}},
        {{0.5f, 99.5f}},
    };
    constexpr int kDraws = 40000;
    for (const Case& c : cases) {
        std::vector<int> hits(c.weights.size());
        // The checked access throws on an index outside the weights. A negative index would become
        // a huge one and be caught as well.
        for (int i = 0; i < kDraws; ++i) ++hits.at(static_cast<std::size_t>(ItemManager::Choose(c.weights)));
        float total = 0;
        for (float w : c.weights) total += w;
        for (std::size_t k = 0; k < c.weights.size(); ++k) {
            double p = c.weights[k] / total;
            // The first list sums to 100, so weight 6 has p = 0.06: 2400 hits are expected with a
            // deviation of about 47.5, and 191 either way are allowed. For weight 0 the deviation
            // is 0, and the added 1 is the whole tolerance.
            double sigma = std::sqrt(kDraws * p * (1 - p));
            EXPECT_NEAR(hits[k], kDraws * p, 4 * sigma + 1) << "weight " << c.weights[k];
        }
    }
}

TEST(ItemChoose, AllZeroWeightsChooseTheLastIndex) {
    Engine engine{EngineConfig{1}};
    // With no weight to draw by, the answer must be the last index every time, so it is asked
    // repeatedly.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(ItemManager::Choose(std::vector<float>{0, 0, 0}), 2);
    EXPECT_EQ(ItemManager::Choose(std::vector<float>{0}), 0);
}

// ---- Placing on a slot -------------------------------------------------------------

// A plane of width 3 with one slot whose "Up" marker stands 0.2 high, and an item
// manager holding one template per item kind and a few decorations.
class SlotFixture : public ::testing::Test {
protected:
    // The manager is kept inactive while its lists are filled and is switched on afterwards, so
    // that whatever runs on activation finds all templates in place.
    void SetUp() override {
        GameObject& managerObj = GameObject::Create("ItemManager");
        managerObj.SetActive(false);
        manager = &managerObj.AddComponent<ItemManager>();
        // Warp is left out on purpose of this list, so one kind exists without a template. The
        // test for a missing kind depends on it.
        for (ItemType t : {ItemType::Coin, ItemType::BigCoin, ItemType::Shield, ItemType::Magnet, ItemType::Trap}) {
            GameObject& item = World::Current().CreateTemplate("Item" + std::to_string(static_cast<int>(t)));
            item.AddComponent<BoxCollider>().SetIsTrigger(true);
            auto& ic = item.AddComponent<ItemController>();
            ic.type = t;
            // Placed items are expected at this offset above the "Up" marker: 0.2 + 0.5 = 0.7.
            ic.yOffset = 0.5f;
            manager->items.emplace_back(item);
        }
        ground = &Decoration("Ground", DecoSubType::Ground_Green, 0.05f);
        flower = &Decoration("Flower", DecoSubType::Flower, 0.1f);
        stone = &Decoration("Stone", DecoSubType::Stone_Blue, 0.0f);
        managerObj.SetActive(true);

        GameObject& plane = GameObject::Create("Plane");
        // Only x is stretched, so anything placed under the plane without correction would have
        // its x offset tripled and its z offset unchanged.
        plane.transform().SetLocalScale({3, 1, 1});
        plane.AddComponent<PlaneController>();
        GameObject& s = GameObject::Create("Slot", &plane.transform());
        slot = &s.AddComponent<DecoController>();
        GameObject& up = GameObject::Create("Up", &s.transform());
        up.transform().SetLocalPosition({0, 0.2f, 0});
    }

    // Makes a template and adds it to the manager's list, then returns it so that a test can
    // change it before the first copy is made. The type is a harmless one; the damage test
    // switches it.
    GameObject& Decoration(std::string name, DecoSubType sub, float offsetY) {
        GameObject& t = World::Current().CreateTemplate(std::move(name));
        auto& d = t.AddComponent<Deco>();
        d.subType = sub;
        d.type = DecoType::Destroy;
        d.offsetY = offsetY;
        manager->decos.emplace_back(t);
        return t;
    }

    template <class T>
    std::vector<T*> Placed() {
        std::vector<T*> out;
        slot->gameObject().GetComponentsInChildren(out);
        return out;
    }

    // Everything but the decoration frequency keeps its default.
    static LevelInfo Level(float decoFrequency) {
        LevelInfo info;
        info.level.decoFrequency = decoFrequency;
        return info;
    }

    // Declared first, so it is built before the pointers below are filled and destroyed after
    // them. The pointers own nothing: the objects belong to the engine's world.
    Engine engine{EngineConfig{1}};
    ItemManager* manager = nullptr;
    DecoController* slot = nullptr;
    GameObject* ground = nullptr;
    GameObject* flower = nullptr;
    GameObject* stone = nullptr;
};

TEST_F(SlotFixture, FrequencyOneAlwaysPlacesTheWeightedKindAboveUp) {
    // A frequency of 1 makes sure that an item comes, while the weights of 0 leave the choice of
    // the kind to the fallback.
    std::vector<ItemProbability> weights = {{ItemType::Magnet, 0}, {ItemType::BigCoin, 0}};
    ASSERT_TRUE(manager->Spawn(slot->transform(), 1.0f, weights));
    std::vector<ItemController*> items = Placed<ItemController>();
    ASSERT_EQ(items.size(), 1u);
    // All weights 0: the last after sorting (equal weights keep their order) is chosen.
    EXPECT_EQ(items[0]->type, ItemType::BigCoin);
    EXPECT_NEAR(items[0]->transform().position().y, 0.2f + 0.5f, 1e-5);
    EXPECT_EQ(items[0]->transform().parent(), &slot->transform());
}

TEST_F(SlotFixture, ATakenItemWaitsHiddenAndIsWokenForTheNextOneOfItsKind) {
    std::vector<ItemProbability> coin = {{ItemType::Coin, 1}}, trap = {{ItemType::Trap, 1}};
    ASSERT_TRUE(manager->Spawn(slot->transform(), 1.0f, coin));
    Ref<GameObject> first(Placed<ItemController>().at(0)->gameObject());
    // Imitates an item that was picked up: its collider is off when it is put away. A copy woken
    // without switching it on again could never be collected.
    first->GetComponent<BoxCollider>()->SetEnabled(false);
    first->GetComponent<ItemController>()->Remove();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(Placed<ItemController>().empty());
    std::uint64_t made = World::Current().instantiateCount();
    // Another kind makes a new copy; the same kind wakes the hidden one, armed again.
    ASSERT_TRUE(manager->Spawn(slot->transform(), 1.0f, trap));
    // The hidden coin must not be handed out as a trap, so this spawn has to make a copy.
    EXPECT_EQ(World::Current().instantiateCount(), made + 1);
    ASSERT_TRUE(manager->Spawn(slot->transform(), 1.0f, coin));
    EXPECT_EQ(World::Current().instantiateCount(), made + 1);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(first->GetComponent<BoxCollider>()->enabled());
    // The height is the same as for a new copy, so waking does not add the offset a second time.
    EXPECT_NEAR(first->transform().position().y, 0.2f + 0.5f, 1e-5);
}

TEST_F(SlotFixture, FrequencyZeroPlacesNoItemAndAMissingKindStillAnswersTrue) {
    std::vector<ItemProbability> weights = {{ItemType::Coin, 10}};
    // Repeated, because a single miss could also be luck if the frequency were merely low.
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(manager->Spawn(slot->transform(), 0.0f, weights));
    EXPECT_TRUE(Placed<ItemController>().empty());
    // No template exists for this kind. The answer is still true, because an item was due and its
    // kind was chosen, so a caller cannot take true as proof that something now stands on the
    // slot.
    std::vector<ItemProbability> warpOnly = {{ItemType::Warp, 10}};
    EXPECT_TRUE(manager->Spawn(slot->transform(), 1.0f, warpOnly));
    EXPECT_TRUE(Placed<ItemController>().empty());
}

TEST_F(SlotFixture, DecoFrequencyZeroPlacesOnlyTheForcedDecoration) {
    slot->subtype = {DecoSubType::Stone_Blue};
    for (int i = 0; i < 100; ++i) slot->Spawn(Level(0));
    EXPECT_TRUE(Placed<Deco>().empty());
    // A forced decoration ignores both the frequency of 0 and the slot's own list, which names a
    // stone and not this ground patch.
    slot->ForceDecoratorItemObj = *ground;
    slot->Spawn(Level(0));
    std::vector<Deco*> decos = Placed<Deco>();
    ASSERT_EQ(decos.size(), 1u);
    EXPECT_EQ(decos[0]->subType, DecoSubType::Ground_Green);
}

TEST_F(SlotFixture, DecoFrequencyOneDecoratesAndPutsAFlowerOnTheGroundPatch) {
    slot->subtype = {DecoSubType::Ground_Green};
    slot->childSubtypeOnGround = {DecoSubType::Flower};
    slot->Spawn(Level(1));
    std::vector<Deco*> decos = Placed<Deco>();
    // One patch and one flower. The checks below count on the patch being found before the flower.
    ASSERT_EQ(decos.size(), 2u);
    EXPECT_EQ(decos[0]->subType, DecoSubType::Ground_Green);
    EXPECT_NEAR(decos[0]->transform().position().y, 0.2f + 0.05f, 1e-5);
    EXPECT_EQ(decos[1]->subType, DecoSubType::Flower);
    // The flower's height is measured from the "Up" marker and not from the patch: 0.2 + 0.1, plus
    // a further 0.03, makes 0.33. The patch's own offset of 0.05 does not enter into it.
    EXPECT_NEAR(decos[1]->transform().position().y, 0.2f + 0.1f + 0.03f, 1e-5);
}

// The slot offers a flower exactly as in the test above, so the one thing that keeps it away is
// that the lower decoration is a stone.
TEST_F(SlotFixture, AStoneNeverCarriesADecorationOnTop) {
    slot->subtype = {DecoSubType::Stone_Blue};
    slot->childSubtypeOnGround = {DecoSubType::Flower};
    slot->Spawn(Level(1));
    std::vector<Deco*> decos = Placed<Deco>();
    ASSERT_EQ(decos.size(), 1u);
    EXPECT_EQ(decos[0]->subType, DecoSubType::Stone_Blue);
}

TEST_F(SlotFixture, ARestartedSlotWakesItsHiddenDecorationInsteadOfMakingOne) {
    slot->subtype = {DecoSubType::Stone_Blue};
    slot->Spawn(Level(1));
    // Read after the first spawn, which had to make its copy. From here on clearing hides that
    // copy and spawning wakes it, so the number must stay put through all five rounds.
    std::uint64_t made = World::Current().instantiateCount();
    for (int i = 0; i < 5; ++i) {
        slot->ClearDecorations();
        EXPECT_TRUE(Placed<Deco>().empty());
        slot->Spawn(Level(1));
        EXPECT_EQ(Placed<Deco>().size(), 1u);
    }
    EXPECT_EQ(World::Current().instantiateCount(), made);
}

TEST_F(SlotFixture, ATemplatesOffsetKeepsItsSizeOnAWidePlane) {
    // Set on the template before any copy exists. Under a plane 3 wide the same local offset would
    // end up at 0.9 in the world if it were not corrected. Along z the plane has scale 1, so 0.2
    // is right either way.
    stone->transform().SetLocalPosition({0.3f, 0, 0.2f});
    slot->subtype = {DecoSubType::Stone_Blue};
    slot->Spawn(Level(1));
    std::vector<Deco*> decos = Placed<Deco>();
    ASSERT_EQ(decos.size(), 1u);
    // The plane is 3 wide: the 0.3 offset stays 0.3 in the world.
    EXPECT_NEAR(decos[0]->transform().position().x, 0.3f, 1e-5);
    EXPECT_NEAR(decos[0]->transform().position().z, 0.2f, 1e-5);
}

// Goes from harmless to harmful on one plane: empty, then with a coin, then with a damaging
// decoration beside the coin. The last step shows that the search does not stop at the first thing
// it finds.
TEST_F(SlotFixture, CheckDamageSeesATrapOrADamagingDecorationBesideAnotherItem) {
    GameObject& plane = slot->transform().parent()->gameObject();
    EXPECT_FALSE(PlayerController::CheckDamage(plane));
    std::vector<ItemProbability> coin = {{ItemType::Coin, 1}};
    manager->Spawn(slot->transform(), 1.0f, coin);
    EXPECT_FALSE(PlayerController::CheckDamage(plane));
    // The template is changed before its first copy is made, so the decoration placed below is
    // already a damaging one.
    stone->GetComponent<Deco>()->type = DecoType::Damage;
    slot->subtype = {DecoSubType::Stone_Blue};
    slot->Spawn(Level(1));
    EXPECT_TRUE(PlayerController::CheckDamage(plane));
}

// ---- Stock -------------------------------------------------------------------------

class Stock : public MainScene {};

TEST_F(Stock, FirstLaunchStoresTheInitialCountsAndUsesAreCountedPerRun) {
    ItemManager& items = *ItemManager::Instance();
    SavedGameManager& store = *SavedGameManager::Instance();
    EXPECT_TRUE(store.HasPlayerPrefs(ItemManager::CNT_ITEM_SHIELD));
    EXPECT_TRUE(store.HasPlayerPrefs(ItemManager::CNT_ITEM_MAGNET));
    items.AddItem(ItemType::Shield, 3);
    // Coins are no part of this stock, so the shield count below must show the first call alone.
    items.AddItem(ItemType::Coin, 3);
    EXPECT_EQ(items.ShieldCount(), items.initial_ShieldCnt + 3);
    // Two shields are used out of the initial count + 3, which leaves + 1. The uses are counted
    // apart from the stock, one counter for each kind.
    items.RemoveItem(ItemType::Shield, 1);
    items.RemoveItem(ItemType::Shield, 1);
    items.RemoveItem(ItemType::Magnet, 1);
    EXPECT_EQ(items.UseItemCount_Sheild, 2);
    EXPECT_EQ(items.UseItemCount_Magnet, 1);
    // The default of -1 would show up if the key were missing, so this also proves that each use
    // is written to the store at once.
    EXPECT_EQ(store.LoadPlayerPrefsInt(ItemManager::CNT_ITEM_SHIELD, -1), items.initial_ShieldCnt + 1);
    // A new scene starts a new run.
    engine.world().LoadSceneImmediate("Main");
    Frame();
    EXPECT_EQ(items.UseItemCount_Sheild, 0);
    EXPECT_EQ(items.UseItemCount_Magnet, 0);
    // Reads the stock back from the store, so the count below is the saved one and not what was
    // left in memory.
    items.Restore();
    EXPECT_EQ(items.ShieldCount(), items.initial_ShieldCnt + 1);
}

TEST_F(Stock, BuyingWithExactlyThePriceSucceedsAndOneCoinLessChangesNothing) {
    ItemManager& items = *ItemManager::Instance();
    CoinManager& wallet = *CoinManager::Instance();
    // Emptied first, so that the wallet holds exactly the price whatever the game starts with.
    wallet.RemoveCoins(wallet.Coins());
    wallet.AddCoins(30);
    UIManager& ui = *game().uiManager;
    int before = items.MagnetCount();
    items.OnPurchaseItem(ItemType::Magnet, 30);
    EXPECT_EQ(wallet.Coins(), 0);
    EXPECT_EQ(items.MagnetCount(), before + 1);
    EXPECT_EQ(ui.shopMessages->enoughMsg->text(), "Purchase Success !!");
    EXPECT_TRUE(ui.shopMessages->enoughMsgObj->activeSelf());
    // One coin short: neither the wallet nor the stock may change, and the message has to switch
    // from success to refusal.
    wallet.AddCoins(29);
    items.OnPurchaseItem(ItemType::Magnet, 30);
    EXPECT_EQ(wallet.Coins(), 29);
    EXPECT_EQ(items.MagnetCount(), before + 1);
    EXPECT_EQ(ui.shopMessages->enoughMsg->text(), "Quarn is not enough !!");
}

TEST_F(Stock, UnderTheDeveloperFlagUsesAreFree) {
    ItemManager& items = *ItemManager::Instance();
    AppInfo::Instance()->GameMaster = true;
    int before = items.ShieldCount();
    items.RemoveItem(ItemType::Shield, 1);
    // Neither the stock nor the counter of uses moves under the flag.
    EXPECT_EQ(items.ShieldCount(), before);
    EXPECT_EQ(items.UseItemCount_Sheild, 0);
    // Put back at once, so that the flag does not reach beyond this test.
    AppInfo::Instance()->GameMaster = false;
}

// ---- Contact in the real scene -----------------------------------------------------

class Contact : public MainScene {
protected:
    // A copy of the named template on the standing player.
    GameObject& DropOnPlayer(const char* name) {
        GameObject* t = World::Current().FindTemplate(name);
        EXPECT_NE(t, nullptr) << name;
        return Instantiate(*t, player().transform().position(), Quaternion::identity());
    }
};

TEST_F(Contact, CoinsAreCollectedOnceWithTheirAmounts) {
    StartRun();
    struct Case {
        const char* name;
        int coins;
    };
    for (Case c : {Case{GameContent::kItemCoin, 1}, Case{GameContent::kItemBigCoin, 10}}) {
        int before = CoinManager::Instance()->Coins();
        Ref<GameObject> item(DropOnPlayer(c.name));
        // Several frames with the player standing on the item, so that a coin paid once per frame
        // instead of once per contact would show in the wallet.
        Frames(5);
        EXPECT_FALSE(item) << c.name;
        EXPECT_EQ(CoinManager::Instance()->Coins(), before + c.coins) << c.name;
        EXPECT_FALSE(player().IsDead);
    }
}

TEST_F(Contact, ALaterPickUpShowsTheBurstThatHasPlayedInsteadOfMakingOne) {
    StartRun();
    // Goes through all objects of the scene, so a burst that is hidden is still counted. That is
    // how the test tells a reused burst from a new one: the count stays at 1 while the active flag
    // changes.
    auto bursts = [] {
        std::vector<BurstLife*> all;
        for (const auto& o : World::Current().activeScene().objects())
            if (BurstLife* life = o->GetComponent<BurstLife>()) all.push_back(life);
        return all;
    };
    DropOnPlayer(GameContent::kItemCoin);
    Frames(3);
    ASSERT_EQ(bursts().size(), 1u);
    Ref<GameObject> first(bursts().front()->gameObject());
    EXPECT_TRUE(first->activeSelf());
    // Long enough for the burst to play to its end and hide itself.
    Seconds(1.1f);
    EXPECT_FALSE(first->activeSelf()) << "hidden once it has played";
    DropOnPlayer(GameContent::kItemCoin);
    Frames(3);
    EXPECT_EQ(bursts().size(), 1u);
    EXPECT_TRUE(first->activeSelf());
}

TEST_F(Contact, ATrapKillsAnUnshieldedPlayerAndStays) {
    StartRun();
    // Static, because the listener is a plain function and cannot capture a local variable. The
    // starting value differs from the expected one, so a missing event is noticed.
    static DeathType death = DeathType::OutOfView;
    PlayerController::PlayerDied.Add(+[](DeathType t) { death = t; });
    Ref<GameObject> trap(DropOnPlayer(GameContent::kItemTrap));
    Frames(3);
    EXPECT_TRUE(player().IsDead);
    EXPECT_TRUE(trap);
    // Waits past the half second between the death and its announcement, which also brings the
    // change to GameOver.
    Seconds(0.6f);
    EXPECT_EQ(death, DeathType::Damage);
    EXPECT_EQ(game().gameState(), GameState::GameOver);
}

TEST_F(Contact, AFireKillsAnUnshieldedPlayerAndAStoneIsKnockedAway) {
    StartRun();
    // The stone comes first, because the fire ends the run. The stone is gone after the contact
    // and the player still lives.
    Ref<GameObject> stone(DropOnPlayer("Deco_Stone_Green"));
    Frames(3);
    EXPECT_FALSE(stone);
    EXPECT_FALSE(player().IsDead);
    DropOnPlayer("Deco_Fire");
    Frames(3);
    EXPECT_TRUE(player().IsDead);
}

TEST_F(Contact, ATreasureBoxPaysNoMoreThanNineCoins) {
    StartRun();
    // The coins of the boxes complete the run's coin achievements, whose rewards would
    // land in the same wallet: they are taken first, so the boxes are measured alone.
    for (const char* key : {"RunCoins20", "RunCoins60"}) AchievementManager::Instance()->Unlock(key, false, false);
    // The payment may differ from box to box, so several are opened and each one must stay between
    // 0 and 9 coins.
    for (int i = 0; i < 8; ++i) {
        int before = CoinManager::Instance()->Coins();
        Ref<GameObject> box(DropOnPlayer("Deco_TreasureBox"));
        Frames(3);
        EXPECT_FALSE(box);
        int paid = CoinManager::Instance()->Coins() - before;
        EXPECT_GE(paid, 0);
        EXPECT_LE(paid, 9);
        // Away from the player, so the next box is a new contact.
        Frames(1);
    }
}

TEST_F(Contact, UnderTheDeveloperFlagATrapDoesNothing) {
    StartRun();
    AppInfo::Instance()->GameMaster = true;
    Ref<GameObject> trap(DropOnPlayer(GameContent::kItemTrap));
    Frames(3);
    EXPECT_FALSE(player().IsDead);
    // The flag leaves the trap where it is and does not break it as a shield does.
    EXPECT_TRUE(trap);
    AppInfo::Instance()->GameMaster = false;
}

}  // namespace

namespace {

// ---- Head-up markers ---------------------------------------------------------------

class Markers : public Contact {
protected:
    // The marker display is switched on after the scene is up, and TearDown switches it off before
    // the scene goes, so the setting is limited to these tests.
    void SetUp() override {
        Contact::SetUp();
        AppInfo::Instance()->ShowDecoHeadUpDisplay = true;
    }
    void TearDown() override {
        AppInfo::Instance()->ShowDecoHeadUpDisplay = false;
        Contact::TearDown();
    }
    // A decoration well ahead of the player, so nothing touches it.
    GameObject& Place(const char* name) {
        GameObject* t = World::Current().FindTemplate(name);
        EXPECT_NE(t, nullptr) << name;
        return Instantiate(*t, player().transform().position() + Vector3{0, 0, 6}, Quaternion::identity());
    }
};

TEST_F(Markers, TheScreenMarkerFollowsItsHazardAndGoesWithIt) {
    WaitUntilReady();
    // The style has to be chosen before the decoration is placed, since the marker is made to suit
    // it.
    ItemManager::Instance()->type = HeadUpDisplayType::UI_2D;
    Ref<GameObject> fire(Place("Deco_Fire"));
    Frames(2);
    Deco* deco = fire->GetComponent<Deco>();
    ASSERT_TRUE(deco->uiObj);
    // A reference of its own, because the decoration that holds the other one is destroyed further
    // down.
    Ref<GameObject> marker = deco->uiObj;
    EXPECT_EQ(marker->transform().parent()->gameObject().name(), "DecoHeadUpDisplay");
    Vector2 before = RectTransform::Of(*marker)->worldRect().center();
    fire->transform().Translate({2, 0, 0}, Space::World);
    Frame();
    // Moving the hazard 2 units to the right in the world must carry the marker more than 10 units
    // to the right on the screen.
    EXPECT_GT(RectTransform::Of(*marker)->worldRect().center().x, before.x + 10);
    // A pooled decoration's marker hides and shows with it.
    fire->SetActive(false);
    EXPECT_FALSE(marker->activeSelf());
    fire->SetActive(true);
    EXPECT_TRUE(marker->activeSelf());
    Destroy(*fire);
    // The destruction takes effect with this frame, and the marker has to go together with its
    // hazard.
    Frame();
    EXPECT_FALSE(marker);
}

TEST_F(Markers, EachStyleMarksHazardsAndTreasureAndNothingElse) {
    WaitUntilReady();
    struct Case {
        HeadUpDisplayType style;
        const char* deco;
        bool marked;
    };
    // Fire stands for the hazards and the box for treasure. The stone is neither, and must stay
    // unmarked under the styles tried with it.
    const Case cases[] = {
        {HeadUpDisplayType::Emoji, "Deco_Fire", true},          {HeadUpDisplayType::Emoji, "Deco_TreasureBox", true},
        {HeadUpDisplayType::Particle, "Deco_Fire", true},       {HeadUpDisplayType::Particle, "Deco_TreasureBox", true},
        {HeadUpDisplayType::UI_2D, "Deco_Stone_Green", false},  {HeadUpDisplayType::Emoji, "Deco_Stone_Green", false},
    };
    for (const Case& c : cases) {
        ItemManager::Instance()->type = c.style;
        Ref<GameObject> deco(Place(c.deco));
        Frames(1);
        EXPECT_EQ(static_cast<bool>(deco->GetComponent<Deco>()->uiObj), c.marked)
            << c.deco << " style " << static_cast<int>(c.style);
        // Removed before the next case changes the style, so that one decoration at a time is on
        // the field.
        Destroy(*deco);
        Frame();
    }
}

}  // namespace

TEST_F(MainScene, StoredItemCountsOutOfRangeAreClampedWithAWarningAndMended) {
    ItemManager& items = *ItemManager::Instance();
    struct Case {
        int stored;
        int expected;
    };
    // Negative counts become 0, counts above the limit become the limit, and 7 passes through
    // unchanged as the control case.
    for (const Case c : {Case{-1, 0}, Case{std::numeric_limits<int>::min(), 0},
                         Case{std::numeric_limits<int>::max(), KitStorage::kMaxCount}, Case{7, 7}}) {
        // Written straight into the preferences, past the manager, so that the bad value is first
        // met when it is restored.
        PlayerPrefs::SetInt(ItemManager::CNT_ITEM_MAGNET, c.stored);
        PlayerPrefs::SetInt(ItemManager::CNT_ITEM_SHIELD, c.stored);
        // A new capture for each case, so that the messages counted below come from this restore
        // alone.
        test::LogCapture log;
        items.Restore();
        EXPECT_EQ(items.MagnetCount(), c.expected) << c.stored;
        EXPECT_EQ(items.ShieldCount(), c.expected) << c.stored;
        EXPECT_EQ(PlayerPrefs::GetInt(ItemManager::CNT_ITEM_MAGNET), c.expected) << "the stored value is mended";
        // One warning for the magnet and one for the shield make two. A value within range must be
        // restored silently.
        EXPECT_EQ(log.others.size(), c.stored == c.expected ? 0u : 2u) << c.stored;
    }
    // A cloud record brings its values in through the same door.
    SavedGameData record;
    // Dated one past the current time, so that the record is not older than the local data.
    record.version = SavedGameManager::CurrentTimestamp() + 1;
    record.SetInt(ItemManager::CNT_ITEM_SHIELD, -40);
    SavedGameManager::Instance()->OnSavedGameRead("", record.ToJson());
    items.Restore();
    EXPECT_EQ(items.ShieldCount(), 0);
    // A stock never passes the largest count, however many are added.
    items.SetShieldCount(KitStorage::kMaxCount - 1);
    // Starting one below the limit, adding 5 would pass it by 4. The count stops at the limit.
    items.AddItem(ItemType::Shield, 5);
    EXPECT_EQ(items.ShieldCount(), KitStorage::kMaxCount);
}
