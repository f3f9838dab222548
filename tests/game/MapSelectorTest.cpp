// The map selector on the start screen: how the carousel is dealt, what a
// settled card shows, what a tap on it does, the developer panel, the keys, and
// the map kept for the next start. Input goes through the same layer a player's
// does (pointer, keys, gamepad, scripts).

#include <gtest/gtest.h>

#include "content/MoreGameContent.h"
#include "game/MainSceneFixture.h"
#include "platform/core/Random.h"
#include "platform/script/ScriptRunner.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SnapScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/DeveloperBeHappy.h"
#include "support/TempFolder.h"
#include "ui/UIManager.h"
#include "world/MapController.h"
#include "world/MapData.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class MapSelector : public MainScene {
protected:
    MapSelector() {
        holdFirstFrame = true;
        Reachability::SetOffline(true);
    }
    ~MapSelector() override { Reachability::SetOffline(false); }

    // The scene's selector, dealt before its first frame with `chance` of other games' cards.
    void Begin(float chance = 0) {
        selector().moreGameChance = chance;
        Frame();
        WaitUntilReady();
    }

    MapController& selector() { return *GameObject::Find("MapController")->GetComponent<MapController>(); }
    SnapScrollView& carousel() { return *selector().rect; }
    UIManager& ui() { return *game().uiManager; }
    // The shown object called `name` under the shown `panel`, or null.
    static GameObject* Under(std::string_view panel, std::string_view name) {
        GameObject* root = GameObject::Find(panel);
        return root ? Below(*root, name) : nullptr;
    }
    static GameObject* Below(GameObject& root, std::string_view name) {
        for (Transform* child : root.transform().children()) {
            GameObject& go = child->gameObject();
            if (!go.activeSelf()) continue;
            if (go.name() == name) return &go;
            if (GameObject* found = Below(go, name)) return found;
        }
        return nullptr;
    }
    void TapUnder(std::string_view panel, std::string_view name) {
        GameObject* go = Under(panel, name);
        ASSERT_NE(go, nullptr) << panel << "/" << name << " is not shown";
        TapAt(RectTransform::Of(*go)->worldRect().center());
        Frame();
    }
    void Settle(int index) {
        carousel().ScrollToIndex(index);
        for (int i = 0; i < 120 && !carousel().isSettled(); ++i) Frame();
        Frame();
    }

    // Plays a script to its end; the runner's exit code.
    int Play(const std::string& text, std::string* failure) {
        std::vector<ScriptStep> steps;
        ScriptError error;
        EXPECT_TRUE(ParseScript(text, true, steps, error)) << error.Describe();
        ScriptRunner& runner = engine.AddModuleFirst(std::make_unique<ScriptRunner>(std::move(steps), true, nullptr));
        for (int i = 0; i < 20000 && !engine.quitRequested(); ++i) Frame();
        if (failure) *failure = runner.failure();
        return runner.exitCode();
    }
};

}  // namespace

// Three maps and two other games, dealt under many seeds: the other games' cards
// come together or not at all, never last, and the index list names Max exactly
// at their positions and the maps in catalogue order elsewhere.
TEST_F(MapSelector, OtherGamesCardsAreNeverLastAndTheIndexListGivesMaxAtTheirPlaces) {
    Frame();
    AppInfo& app = *AppInfo::Instance();
    app.ShowMoreGame = true;
    app.moreGameInfos.assign(MoreGameContent::Entries().begin(), MoreGameContent::Entries().begin() + 2);
    GameObject& holder = GameObject::Create("Three");
    holder.SetActive(false);
    auto& levels3 = holder.AddComponent<LevelManager>();
    levels3.mapInfos.assign(levels().mapInfos.begin(), levels().mapInfos.begin() + 3);
    auto& game3 = holder.AddComponent<GameManager>();
    game3.levelManager = levels3;
    int dealtWithOthers = 0, dealtWithout = 0;
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        GameObject& deck = GameObject::Create("Deck");
        deck.SetActive(false);
        auto& mc = deck.AddComponent<MapController>();
        mc.gameManager = game3;
        mc.mapUIPrefabs = selector().mapUIPrefabs;
        mc.moreGamePrefab = selector().moreGamePrefab;
        mc.attachParent = UIFactory::CreateUIObject("Content", nullptr);
        mc.UpdateInfo();
        ASSERT_TRUE(mc.mapList.size() == 3 || mc.mapList.size() == 5) << mc.mapList.size();
        (mc.mapList.size() == 5 ? dealtWithOthers : dealtWithout)++;
        ASSERT_EQ(mc.mapindexs.size(), mc.mapList.size());
        std::vector<MapType> maps;
        for (std::size_t i = 0; i < mc.mapList.size(); ++i) {
            const MapData& data = *mc.mapList[i]->GetComponent<MapData>();
            EXPECT_EQ(mc.mapindexs[i].index, static_cast<int>(i));
            EXPECT_EQ(mc.mapindexs[i].type == MapType::Max, data.type == MapDataType::MoreGame);
            if (data.type == MapDataType::Map) maps.push_back(mc.mapindexs[i].type);
        }
        EXPECT_EQ(mc.mapList.back()->GetComponent<MapData>()->type, MapDataType::Map);
        EXPECT_EQ(maps, (std::vector<MapType>{MapType::Glass, MapType::GlassWet, MapType::GlassWind}));
        // A second build changes nothing.
        std::vector<GameObject*> before;
        for (const Ref<GameObject>& card : mc.mapList) before.push_back(card.Get());
        mc.UpdateInfo();
        std::vector<GameObject*> after;
        for (const Ref<GameObject>& card : mc.mapList) after.push_back(card.Get());
        EXPECT_EQ(after, before);
        EXPECT_EQ(mc.attachParent->transform().childCount(), static_cast<int>(before.size()));
        DestroyImmediate(*mc.attachParent);
        DestroyImmediate(deck);
    }
    EXPECT_GT(dealtWithOthers, 0);
    EXPECT_GT(dealtWithout, 0);
}

// One picture is sized a frame; a card destroyed before its turn is passed over
// and costs its frame, the others are sized all the same.
TEST_F(MapSelector, ACardDestroyedBeforeItsPictureIsSizedIsPassedOver) {
    Frame();
    GameObject& deck = GameObject::Create("Deck");
    auto& mc = deck.AddComponent<MapController>();
    mc.gameManager = game();
    mc.mapUIPrefabs = selector().mapUIPrefabs;
    mc.attachParent = UIFactory::CreateUIObject("Content", nullptr);
    mc.UpdateInfo();
    ASSERT_GE(mc.AfterNativeSize.size(), 3u);
    std::vector<Ref<Image>> images(mc.AfterNativeSize.begin(), mc.AfterNativeSize.end());
    for (const Ref<Image>& image : images) image->SetPreserveAspect(true);
    DestroyImmediate(images[0]->gameObject());
    Frame();
    EXPECT_TRUE(images[1]->preserveAspect()) << "the destroyed card's turn went to the next one";
    Frame();
    EXPECT_FALSE(images[1]->preserveAspect());
    EXPECT_TRUE(images[2]->preserveAspect());
    Frames(static_cast<int>(images.size()));
    EXPECT_TRUE(mc.AfterNativeSize.empty());
    for (std::size_t i = 1; i < images.size(); ++i) {
        EXPECT_FALSE(images[i]->preserveAspect());
        EXPECT_EQ(RectTransform::Of(images[i]->gameObject())->sizeDelta(),
                  (Vector2{images[i]->sprite().rect.width, images[i]->sprite().rect.height}));
    }
}

// Each map's card shows a picture of its own: no two previews are alike.
TEST_F(MapSelector, EachMapCardShowsAPictureOfItsOwn) {
    Begin();
    std::vector<const Texture2D*> pictures;
    for (const Ref<GameObject>& card : selector().mapList) {
        const Texture2D* tex = card->GetComponent<Image>()->sprite().texture.get();
        ASSERT_NE(tex, nullptr) << card->name();
        for (const Texture2D* other : pictures) EXPECT_NE(tex->pixels(), other->pixels()) << card->name();
        pictures.push_back(tex);
        EXPECT_EQ(card->transform().Find("Title")->gameObject().GetComponent<Text>()->text(),
                  card->GetComponent<MapData>()->mapGameData.title);
    }
    EXPECT_EQ(pictures.size(), levels().mapInfos.size());
}

// A swipe with the pointer glides to the next card, Wet Glass, locked on a fresh
// start: its conditions and reward show, and a tap on it starts nothing and
// costs nothing; START brings the selector back to Glass, the map behind it.
TEST_F(MapSelector, SwipingToALockedMapShowsItsConditionsAndATapStartsNoRun) {
    Begin();
    ASSERT_EQ(carousel().currentIndex(), selector().IndexOf(MapType::Glass));
    EXPECT_EQ(TextOf("MapChapterText"), "Glass");
    int coins = CoinManager::Instance()->Coins();
    Vector2 from = CentreOf("MapCarousel");
    Input::PointerMoved(from);
    Input::PointerPressed(0, from);
    Frame();
    for (int i = 1; i <= 10; ++i) {
        Input::PointerMoved({from.x - 30.0f * i, from.y});
        Frame();
    }
    Input::PointerReleased(0, {from.x - 300, from.y});
    for (int i = 0; i < 90 && !carousel().isSettled(); ++i) Frame();
    Frame();
    ASSERT_EQ(carousel().currentIndex(), selector().IndexOf(MapType::GlassWet));
    EXPECT_TRUE(Shown("UnlockObj"));
    GameObject* mapTitle = Under("UnlockObj", "MapTitle");
    GameObject* score = Under("UnlockObj", "Score");
    ASSERT_TRUE(mapTitle && score);
    EXPECT_EQ(mapTitle->GetComponent<Text>()->text(), "Glass : ");
    EXPECT_EQ(score->GetComponent<Text>()->text(), "30");
    EXPECT_EQ(TextOf("UnlockRewardCntText"), "x 50");
    EXPECT_FALSE(Shown("MapChapterText"));
    EXPECT_FALSE(Shown("TapToStart"));
    EXPECT_FALSE(Shown("Consumable"));
    EXPECT_EQ(levels().currentMapType, MapType::Glass) << "the field behind stays the open map's";
    TapWidget("MapCard_GlassWet");
    Frames(5);
    EXPECT_EQ(game().gameState(), GameState::Prepare);
    EXPECT_EQ(CoinManager::Instance()->Coins(), coins);
    TapWidget("StartButton");
    for (int i = 0; i < 90 && !carousel().isSettled(); ++i) Frame();
    Frame();
    EXPECT_EQ(game().gameState(), GameState::Prepare);
    EXPECT_EQ(carousel().currentIndex(), selector().IndexOf(MapType::Glass));
    EXPECT_EQ(TextOf("MapChapterText"), "Glass");
    EXPECT_EQ(CoinManager::Instance()->Coins(), coins);
}

// Through a script: the arrow to Wet Glass, locked, where START brings Glass back;
// to Wet Glass and back again, and a tap on the settled Glass card starts a run,
// which charges the entry.
TEST_F(MapSelector, TappingTheSettledOpenMapStartsARunAndChargesTheEntry) {
    selector().moreGameChance = 0;
    std::string failure;
    ASSERT_EQ(Play("at 150 expect MapChapterText text \"Glass\"\n"
                   "at +0 expect Consumable text \"x 10\"\n"
                   "at +0 click MapRightButton\n"
                   "at +40 expect UnlockObj visible\n"
                   "at +0 click StartButton\n"
                   "at +40 expect UnlockObj hidden\n"
                   "at +0 expect MapChapterText text \"Glass\"\n"
                   "at +0 click MapRightButton\n"
                   "at +40 click MapLeftButton\n"
                   "at +40 expect UnlockObj hidden\n"
                   "at +0 expect TapToStart visible\n"
                   "at +0 click MapCard_Glass\n"
                   "at +30 expect MapSelector hidden\n"
                   "at +0 quit\n",
                   &failure),
              0)
        << failure;
    EXPECT_EQ(game().gameState(), GameState::Playing);
    EXPECT_EQ(CoinManager::Instance()->Coins(), 90);
}

// The Left/Right keys and the gamepad's shoulders and d-pad step the carousel, but not
// while a dialog covers the start screen.
TEST_F(MapSelector, KeysAndShouldersStepTheCarouselOnlyWhileTheStartScreenIsUncovered) {
    Begin();
    int glass = carousel().currentIndex();
    auto press = [&](auto feed) {
        feed(true);
        Frame();
        feed(false);
        for (int i = 0; i < 60 && !carousel().isSettled(); ++i) Frame();
    };
    auto key = [](KeyCode k) { return [k](bool down) { down ? Input::KeyPressed(k) : Input::KeyReleased(k); }; };
    auto pad = [](GamepadButton b) {
        return [b](bool down) { down ? Input::ButtonPressed(b) : Input::ButtonReleased(b); };
    };
    press(key(KeyCode::RightArrow));
    EXPECT_EQ(carousel().currentIndex(), glass + 1);
    press(pad(GamepadButton::LeftShoulder));
    EXPECT_EQ(carousel().currentIndex(), glass);
    press(pad(GamepadButton::RightShoulder));
    EXPECT_EQ(carousel().currentIndex(), glass + 1);
    press(pad(GamepadButton::DPadLeft));
    EXPECT_EQ(carousel().currentIndex(), glass);
    press(pad(GamepadButton::DPadRight));
    EXPECT_EQ(carousel().currentIndex(), glass + 1);
    press(key(KeyCode::LeftArrow));
    EXPECT_EQ(carousel().currentIndex(), glass);
    TapWidget("SettingsButton");
    Seconds(0.5f);
    press(key(KeyCode::RightArrow));
    EXPECT_EQ(carousel().currentIndex(), glass) << "the settings panel covers the selector";
}

// The Developer card, once open, opens its panel instead of a run: a line and a
// picture a step, the close button from the third step, and past the last step
// the panel closes. Shown again, it starts from the first step.
TEST_F(MapSelector, TheDeveloperCardOpensThePanelAndItsSteps) {
    AppInfo::Instance()->UnLock(MapType::Developer);
    Begin();
    Settle(selector().IndexOf(MapType::Developer));
    EXPECT_EQ(TextOf("MapChapterText"), levels().GetMap(MapType::Developer)->title);
    EXPECT_FALSE(Shown("Consumable")) << "the developer card costs nothing";
    EXPECT_TRUE(Shown("TapToStart"));
    int coins = CoinManager::Instance()->Coins();
    TapWidget("MapCard_Developer");
    Seconds(0.5f);
    ASSERT_TRUE(Shown("DeveloperUI"));
    DeveloperBeHappy& panel = *ui().developer;
    const std::size_t n = panel.datas.size();
    ASSERT_GE(n, 3u);
    auto linesShown = [&] {
        std::size_t shown = 0;
        for (const DeveloperData& d : panel.datas) shown += d.line->activeSelf() && d.img->activeSelf() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(linesShown(), 1u);
    EXPECT_EQ(Under("DeveloperUI", "CloseButton"), nullptr);
    TapUnder("DeveloperUI", "StepButton");
    EXPECT_EQ(linesShown(), 2u);
    EXPECT_EQ(Under("DeveloperUI", "CloseButton"), nullptr);
    TapUnder("DeveloperUI", "StepButton");
    EXPECT_EQ(linesShown(), 3u);
    EXPECT_NE(Under("DeveloperUI", "CloseButton"), nullptr);
    for (std::size_t i = 3; i <= n; ++i) TapUnder("DeveloperUI", "StepButton");
    EXPECT_FALSE(Shown("DeveloperUI")) << "a tap past the last step closes the panel";
    EXPECT_EQ(panel.step, -1);
    EXPECT_EQ(game().gameState(), GameState::Prepare);
    EXPECT_EQ(CoinManager::Instance()->Coins(), coins);

    TapWidget("MapCard_Developer");
    Seconds(0.5f);
    EXPECT_EQ(linesShown(), 1u);
    TapUnder("DeveloperUI", "StepButton");
    TapUnder("DeveloperUI", "StepButton");
    TapUnder("DeveloperUI", "CloseButton");
    EXPECT_FALSE(Shown("DeveloperUI"));

    // Enter presses START, which on this card opens the panel too.
    Input::KeyPressed(KeyCode::Return);
    Frame();
    Input::KeyReleased(KeyCode::Return);
    Seconds(0.5f);
    EXPECT_TRUE(Shown("DeveloperUI"));
    EXPECT_EQ(game().gameState(), GameState::Prepare);
}

// Another game's card hides every text of a map and refuses START; a tap opens
// that game's page in the store, and the field behind stays as it was.
TEST_F(MapSelector, AnotherGamesCardHidesTheMapTextsAndATapOpensItsStorePage) {
    Application::SetHeadless(true);
    OpenUrl::ClearRecord();
    Begin(1);
    int other = selector().IndexOf(MapType::Max);
    ASSERT_GE(other, 0);
    Ref<GameObject> firstRow = game().SpawnerLists.front();
    Settle(other);
    GameObject& card = *carousel().ItemAt(other);
    for (const char* part : {"MapChapterText", "Consumable", "TapToStart", "UnlockObj"})
        EXPECT_FALSE(Shown(part)) << part;
    TapWidget(card.name());
    ASSERT_EQ(OpenUrl::opened().size(), 1u);
    EXPECT_EQ(OpenUrl::opened().front(), "market://details?id=" + card.GetComponent<MapData>()->moreGamedata.bundleid);
    EXPECT_TRUE(firstRow);
    EXPECT_EQ(game().gameState(), GameState::Prepare);
}

// After a cloud load the selector goes back to the first map's card, and the
// field behind with it.
TEST_F(MapSelector, TheFirstLevelSelectionBringsTheSelectorBackToTheFirstMap) {
    AppInfo::Instance()->UnLock(MapType::Snow);
    Begin();
    Settle(selector().IndexOf(MapType::Snow));
    ASSERT_EQ(levels().currentMapType, MapType::Snow);
    levels().FirstLevelSelection();
    for (int i = 0; i < 120 && !carousel().isSettled(); ++i) Frame();
    Frame();
    EXPECT_EQ(carousel().currentIndex(), selector().IndexOf(MapType::Glass));
    EXPECT_EQ(levels().currentMapType, MapType::Glass);
    EXPECT_EQ(TextOf("MapChapterText"), "Glass");
}

namespace {

void OpenFolder(const std::string& dir) {
    Application::SetPersistentDataPath(dir);
    PlayerPrefs::SetFolder(dir);
    Screen::SetSize(540, 960);
    ASSERT_TRUE(GameContent::Load(ZORVIK_CONTENT_DIR));
}

GameManager& Ready(Engine& engine) {
    RegisterMainScene(engine.world());
    engine.world().LoadSceneImmediate("Main");
    GameObject::Find("MapController")->GetComponent<MapController>()->moreGameChance = 0;
    GameManager& game = *GameObject::FindWithTag("GameManager")->GetComponent<GameManager>();
    for (int i = 0; i < 600 && !game.IsPrepareGame; ++i) engine.Frame(1.0f / 60.0f);
    return game;
}

}  // namespace

// A map chosen on the selector is the selected map when the game starts again;
// a map named for one launch does not stick to the next.
TEST(MapSelectorRestart, TheChosenMapIsSelectedAgainAtTheNextStart) {
    Reachability::SetOffline(true);
    TempFolder folder;
    {
        Engine engine{EngineConfig{3}};
        OpenFolder(folder.str());
        GameManager& game = Ready(engine);
        AppInfo::Instance()->UnLock(MapType::Volcano);
        MapController& mc = *GameObject::Find("MapController")->GetComponent<MapController>();
        mc.rect->ScrollToIndex(mc.IndexOf(MapType::Volcano));
        for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60.0f);
        ASSERT_EQ(game.levelManager->currentMapType, MapType::Volcano);
        SavedGameManager::Instance()->Save(false);
        SavedGameClient::Instance().WaitForIdle();
        PlayerPrefs::ResetForTests();
    }
    {
        Engine engine{EngineConfig{4}};
        OpenFolder(folder.str());
        GameManager& game = Ready(engine);
        EXPECT_EQ(game.levelManager->currentMapType, MapType::Volcano);
        MapController& mc = *GameObject::Find("MapController")->GetComponent<MapController>();
        EXPECT_EQ(mc.rect->currentIndex(), mc.IndexOf(MapType::Volcano));
        EXPECT_EQ(GameObject::Find("MapChapterText")->GetComponent<Text>()->text(), "Volcano");
        EXPECT_NE(game.SpawnerLists.front()->GetComponentInChildren<PlaneController>()->gameObject().name().find(
                      "Volcano"),
                  std::string::npos)
            << "the field behind is the kept map's";
        SavedGameClient::Instance().WaitForIdle();
        PlayerPrefs::ResetForTests();
    }
    Reachability::SetOffline(false);
}
