/*
 * Plays the main scene and checks how achievements advance, are stored and are announced. One
 * fixture lets a bot play whole games and compares the achievement progress with the bot's own
 * results, in memory and on disk. The other opens screens by tapping widgets or calling the
 * managers, then looks at which objects exist, in what order they are drawn and where a model
 * falls in its camera's view. Most steps need some frames or seconds to pass before the result can
 * be seen.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "MainSceneFixture.h"
#include "flow/Bot.h"
#include <algorithm>
#include <set>

#include "platform/kit/RewardPopup.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Model3DImage.h"
#include "progression/Character.h"
#include "ui/screens/AchieveCompleteUI.h"
#include "platform/ui/CanvasRenderList.h"
#include "platform/ui/Graphic.h"
#include "progression/AchievementKeys.h"
#include "progression/AchievementManager.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/screens/RewardButtons.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

class AchievementsInPlay : public MainScene {
protected:
    AchievementsInPlay() { holdFirstFrame = true; }

    // Finds the achievement's index by key and reads its progress from States. A missing manager
    // or an unknown key both give index -1, which fails the test and returns -1 instead of
    // indexing with it.
    float Progress(std::string_view key) {
        AchievementManager* m = AchievementManager::Instance();
        int i = m ? m->FindAchievementIndex(key) : -1;
        EXPECT_NE(i, -1) << key;
        return i == -1 ? -1 : m->States[i].Progress;
    }
};

}  // namespace

TEST_F(AchievementsInPlay, ThreeBotGamesAdvanceTheGamePlayAndDeathAchievementsByThree) {
    std::FILE* sink = std::tmpfile();
    Bot& bot = engine.AddModuleFirst(std::make_unique<Bot>(3, sink, 20));
    // The cap of 36,000 frames makes a bot that never finishes fail the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 60 * 600 && !bot.finished(); ++i) Frame();
    ASSERT_TRUE(bot.finished());
    Seconds(2);  // the last game-over screen comes 1.5 s after the game over
    std::fclose(sink);
    for (std::string_view key : AchievementKeys::GamePlay) EXPECT_FLOAT_EQ(Progress(key), 3) << key;
    for (std::string_view key : AchievementKeys::Death) EXPECT_FLOAT_EQ(Progress(key), 3) << key;
    // Every landing's points count too, and the game-over screen flushed them.
    int points = 0;
    // Progress adds up over games, so it is compared with the sum of the scores and not the best
    // one: runs of 12, 7 and 20 would give 39.
    for (const BotRun& r : bot.results()) points += r.score;
    EXPECT_FLOAT_EQ(Progress("Score3000"), static_cast<float>(points));
    // The stored JSON is read back under the state's own key, so this checks the save itself;
    // States in memory would look right even if nothing had been written.
    const std::string key = AchievementManager::StateKey(AchievementManager::Instance()->FindAchievementIndex("Death3000"));
    PlayerPrefs::Load();  // what is on disk
    auto stored = AchievementState::FromJson(PlayerPrefs::GetString(key));
    ASSERT_TRUE(stored);
    EXPECT_FLOAT_EQ(stored->Progress, 3) << "the game-over screen saves after the seven";
}

namespace {

class AchievementScreens : public MainScene {
protected:
    // The first and the last place in the drawing order of the graphics under an active
    // object called `name`; {-1, -1} when nothing under one is drawn.
    static std::pair<int, int> DrawnAt(const CanvasRenderList& list, std::string_view name) {
        // For each drawn graphic, walks up its ancestors until one has the name. Entries are
        // visited in drawing order, so the first match is kept and the last is overwritten:
        // matches at 4, 5 and 9 give {4, 9}, whatever lies between them.
        std::pair<int, int> at{-1, -1};
        for (int i = 0; i < static_cast<int>(list.entries().size()); ++i)
            for (Transform* t = &list.entries()[i].graphic->transform(); t; t = t->parent())
                if (t->gameObject().name() == name) {
                    if (at.first < 0) at.first = i;
                    at.second = i;
                    break;
                }
        return at;
    }
};

// What announces a reward, opened as the game does.
struct Announcement {
    // Used as the trace label, as the name looked up on screen and in the drawing list, and as
    // part of the close button's path, so it must equal the object's name in the scene.
    const char* name;
    const char* closeButton;
    // A plain function pointer, so only lambdas without captures fit. Each one looks up its
    // managers when called, because this table is built before any scene exists.
    void (*open)();
};

const Announcement kAnnouncements[] = {
    {"AchieveCompleteUI", "OkButton", [] { AchievementManager::Instance()->Unlock("Purist", true, true); }},
    {"RewardUI", "CollectButton",
     [] {
         auto* ui = GameObject::Find("UIManager")->GetComponent<UIManager>();
         ui->rewards->rewardUI->Reward(50);
     }},
    {"OpenMapUI", "OkButton", [] { LevelManager::OnOpenMap.Invoke(GameContent::catalogue().at(1)); }},
};

}  // namespace

TEST_F(AchievementScreens, TheMedalOnTheStartScreenOpensTheListAndCloseShutsIt) {
    WaitUntilReady();
    TapWidget("AchievementButton");
    GameObject* window = GameObject::Find("AchievementListUI");
    ASSERT_NE(window, nullptr);
    // The total is taken from States, so adding an achievement does not break the expected text.
    const int total = static_cast<int>(AchievementManager::Instance()->States.size());
    EXPECT_EQ(GameObject::Find("CountText")->GetComponent<Text>()->text(), "0 / " + std::to_string(total));
    EXPECT_EQ(GameObject::Find("CompleteText")->GetComponent<Text>()->text(), "Complete (0.00%)");
    Frames(20);  // the window has grown in
    TapWidget("CloseButton");
    EXPECT_EQ(GameObject::Find("AchievementListUI"), nullptr);
}

TEST_F(AchievementScreens, ACompletionInARunShowsACardAndItsRewardWaitsForTheGameOver) {
    StartRun();
    // Read after the run has started, so that only the reward can account for the difference of
    // 100.
    const int coins = CoinManager::Instance()->Coins();
    AchievementManager::Instance()->Unlock("Purist", true, true);
    Frame();
    EXPECT_NE(GameObject::Find("AchievementCard"), nullptr) << "the card shows at once";
    EXPECT_EQ(GameObject::Find("AchieveCompleteUI"), nullptr) << "no popup over the field";
    EXPECT_EQ(CoinManager::Instance()->Coins(), coins + 100) << "paid at once";
    // Ending the game releases the popup that was held back during the run; it gets a few frames
    // to appear.
    game().GameOver();
    Frames(5);
    ASSERT_NE(GameObject::Find("AchieveCompleteUI"), nullptr);
    Seconds(4);
    EXPECT_EQ(GameObject::Find("AchievementCard"), nullptr) << "the card has left";
}

// A card comes with the reward it announces, and with the gifts and maps that complete
// achievements; the announcement, which waits for OK, is drawn over it.
TEST_F(AchievementScreens, TheRewardAnnouncementsDrawOverTheAchievementCards) {
    WaitUntilReady();
    for (const Announcement& a : kAnnouncements) {
        SCOPED_TRACE(a.name);
        a.open();
        // The false last argument raises a card without a popup of its own, so each announcement
        // has a card to be compared with.
        AchievementManager::Instance()->Unlock("ShotDown", true, false);  // a card alone
        Frames(2);
        ASSERT_TRUE(Shown(a.name));
        CanvasRenderList list;
        list.Build();
        const auto card = DrawnAt(list, "AchievementCard");
        const auto announcement = DrawnAt(list, a.name);
        ASSERT_GE(card.first, 0) << "no card drawn";
        ASSERT_GE(announcement.first, 0) << "no announcement drawn";
        // The last graphic of any card must come before the first graphic of the announcement, so
        // no part of a card can cover it. Card {3, 7} with announcement {8, 12} passes; {3, 9}
        // would not.
        EXPECT_LT(card.second, announcement.first);
        // The full path is needed because two of the announcements have a button called OkButton.
        TapWidget(std::string("RewardCanvas/") + a.name + "/Panel/" + a.closeButton);
        Frames(2);
        EXPECT_FALSE(Shown(a.name));
        // Clears the unlocks so that the next announcement starts from the same state as this one.
        AchievementManager::Instance()->ResetAchievementState();
        Seconds(4);  // the cards have left
    }
}

// Every character an achievement pays stands whole in the reward popup's plate, in
// front of its camera, and fills most of the picture's height or width.
TEST_F(AchievementScreens, EveryCharacterAnAchievementPaysStandsWholeAndLargeInTheRewardPopup) {
    WaitUntilReady();
    AchieveCompleteUI* popup = AchieveCompleteUI::Current();
    ASSERT_NE(popup, nullptr);
    Model3DImage* image = nullptr;
    for (const Ref<AchieveSubCompleteUI>& sub : popup->subUI)
        if (sub && sub->subtype == AchieveRewardSubType::CharacterAndCoin) image = sub->characterImage.Get();
    ASSERT_NE(image, nullptr);
    std::set<std::string> paid;
    for (const AchievementInfromation& a : AchievementManager::Instance()->AchievementList)
        if (!a.CharacterReward.empty()) paid.insert(Character::UnlockKey(a.CharacterReward));
    ASSERT_FALSE(paid.empty());
    for (const std::string& character : paid) {
        SCOPED_TRACE(character);
        popup->SetInfo(AchieveRewardSubType::CharacterAndCoin, "Key", 10, character);
        Frames(4);  // the model comes two frames after the popup
        ASSERT_NE(image->model(), nullptr);
        Camera& camera = *image->stageCamera();
        // Both limits start far outside on the wrong side, so the first corner measured replaces
        // them.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        std::vector<MeshRenderer*> parts;
        image->model()->GetComponentsInChildren(parts);
        ASSERT_FALSE(parts.empty());
        for (const MeshRenderer* part : parts) {
            const Bounds b = part->bounds();
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of the corner number choose max or min for x, y and z. Corner 5,
                // binary 101, is max x, min y, max z; 0 to 7 cover all eight corners.
                const Vector3 world{(corner & 1 ? b.max() : b.min()).x, (corner & 2 ? b.max() : b.min()).y,
                                    (corner & 4 ? b.max() : b.min()).z};
                // In viewport space x and y run from 0 to 1 across the picture and z is the
                // distance in front of the camera. The boxes enclose the meshes, so if their
                // corners are inside the picture, so is the model.
                const Vector3 v = camera.WorldToViewportPoint(world);
                lo = Vector3::Min(lo, v);
                hi = Vector3::Max(hi, v);
            }
        }
        EXPECT_GT(lo.z, 0) << "the model stands in front of the camera";
        EXPECT_GE(lo.x, 0);
        EXPECT_LE(hi.x, 1);
        EXPECT_GE(lo.y, 0);
        EXPECT_LE(hi.y, 1);
        // The larger of the two extents counts, so a tall thin figure or a low wide one passes if
        // it spans half the picture one way.
        EXPECT_GE(std::max(hi.y - lo.y, hi.x - lo.x), 0.5f) << "the figure fills its plate";
        popup->OnOk();
        Frame();
    }
}
