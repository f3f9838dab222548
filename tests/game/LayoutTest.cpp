// The real screens laid out at phone, tablet-sized and landscape windows: what
// each screen names lies on screen, its buttons and its figures stand clear of
// each other, no text loses a line or a word to its box, and in a run the
// character stands clear of the in-run buttons with the rows ahead in view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "content/CharacterSelectionScene.h"
#include "platform/core/World.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/render/Camera.h"
#include "platform/script/WidgetQuery.h"
#include "platform/services/Advertising.h"
#include "platform/services/SavedGames.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "progression/AchievementManager.h"
#include "ui/CharacterScroller.h"
#include "ui/UIManager.h"
#include "ui/screens/AchievenmentStack.h"
#include "ui/screens/HudScreen.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

struct Window {
    int width, height;
};
// From the smallest phone to a large one, a tall one, a tablet, and landscape windows.
constexpr Window kWindows[] = {{360, 640}, {540, 960}, {1440, 2560}, {1080, 2340},
                               {1536, 2048}, {960, 540}, {1280, 720}};

bool Overlap(const Rect& a, const Rect& b) {
    // A pixel of touching edges is not an overlap.
    return a.xMin() < b.xMax() - 1 && b.xMin() < a.xMax() - 1 && a.yMin() < b.yMax() - 1 && b.yMin() < a.yMax() - 1;
}

bool Related(const GameObject& a, const GameObject& b) {
    return a.transform().IsChildOf(b.transform()) || b.transform().IsChildOf(a.transform());
}

// Whether a scroll view or a mask clips the object (its parts out of the view are meant to be hidden).
bool Clipped(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<RectMask2D>()) return true;
    return false;
}

class Layout : public MainScene {
protected:
    Layout() { premiumFeatures = true; }
    void TearDown() override {
        Screen::SetSize(540, 960);
        MainScene::TearDown();
    }

    UIManager& ui() { return *game().uiManager; }
    Rect ScreenRect() const {
        return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    bool OnScreen(const Rect& r) const {
        Rect s = ScreenRect();
        return r.xMin() >= s.xMin() - 1 && r.yMin() >= s.yMin() - 1 && r.xMax() <= s.xMax() + 1 &&
               r.yMax() <= s.yMax() + 1;
    }
    // The buttons a finger reaches now: shown, interactable, on top at their centre.
    std::vector<const WidgetInfo*> ReachableButtons() {
        std::vector<const WidgetInfo*> out;
        std::vector<RaycastResult> hits;
        for (const WidgetInfo& w : widgets) {
            if (w.kind != WidgetKind::Button || !w.interactable) continue;
            GraphicRaycaster::RaycastAll(w.rect.center(), hits);
            if (!hits.empty() && hits.front().gameObject->transform().IsChildOf(w.object->transform()))
                out.push_back(&w);
        }
        return out;
    }

    // `named`: what the screen must show, whole on screen. `alone`: the ones that
    // must not overlap any other shown text or button (the score, the coins...).
    void Check(const char* screen, std::initializer_list<const char*> named,
               std::initializer_list<const char*> alone = {}) {
        SCOPED_TRACE(screen);
        WidgetQuery::Collect(widgets);
        for (const char* name : named) {
            const WidgetInfo* found = nullptr;
            for (const WidgetInfo& w : widgets)
                if (WidgetQuery::Matches(w.path, name)) {
                    found = &w;
                    break;
                }
            if (!found) {
                ADD_FAILURE() << name << " is not shown";
                continue;
            }
            EXPECT_TRUE(OnScreen(found->rect)) << found->path << " lies off screen at " << found->rect.x << ","
                                               << found->rect.y << " " << found->rect.width << "x"
                                               << found->rect.height;
            for (const WidgetInfo& w : widgets) {
                bool isAlone = false;
                for (const char* a : alone) isAlone = isAlone || WidgetQuery::Matches(found->path, a);
                if (!isAlone || &w == found || Related(*w.object, *found->object)) continue;
                if (w.kind != WidgetKind::Text && w.kind != WidgetKind::Button) continue;
                if (w.kind == WidgetKind::Text && w.text.empty()) continue;
                EXPECT_FALSE(Overlap(w.rect, found->rect)) << found->path << " is overlapped by " << w.path;
            }
        }
        // Buttons a finger reaches never overlap: a tap meant for one would hit the other.
        std::vector<const WidgetInfo*> buttons = ReachableButtons();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                if (!Related(*buttons[i]->object, *buttons[j]->object)) {
                    EXPECT_FALSE(Overlap(buttons[i]->rect, buttons[j]->rect))
                        << buttons[i]->path << " overlaps " << buttons[j]->path;
                }
        // No shown text loses a line or a word to its box.
        for (const WidgetInfo& w : widgets) {
            Text* t = w.object->GetComponent<Text>();
            if (!t || !t->enabled() || t->text().empty() || Clipped(*w.object)) continue;
            EXPECT_FALSE(t->isCut()) << w.path << " \"" << w.text << "\" is cut: " << t->preferredWidth() << "x"
                                     << t->preferredHeight() << " in " << RectTransform::Of(*w.object)->rect().width
                                     << "x" << RectTransform::Of(*w.object)->rect().height;
        }
    }

    // The character's extent on screen, from its feet to above its head.
    Rect CharacterOnScreen() {
        Camera* camera = Camera::main();
        Vector3 feet = player().transform().position();
        Vector3 a = camera->WorldToScreenPoint(feet + Vector3{-0.35f, 0, 0});
        Vector3 b = camera->WorldToScreenPoint(feet + Vector3{0.35f, 1.0f, 0});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    void CheckCharacterClearOfTheButtons(const char* when) {
        SCOPED_TRACE(when);
        Rect body = CharacterOnScreen();
        EXPECT_TRUE(OnScreen(body));
        WidgetQuery::Collect(widgets);
        for (const WidgetInfo& w : widgets)
            if (w.kind == WidgetKind::Button) {
                EXPECT_FALSE(Overlap(w.rect, body)) << "the character stands behind " << w.path;
            }
    }
    // The rows ahead stay in view: the row `ahead` rows in front of the character is on screen.
    void CheckLookahead(int ahead) {
        Camera* camera = Camera::main();
        Vector3 p = player().transform().position() + Vector3{0, 0, game().jumpDistance * static_cast<float>(ahead)};
        Vector3 s = camera->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0);
        EXPECT_LT(s.y, static_cast<float>(Screen::height())) << "the row " << ahead << " ahead is above the screen";
    }

    std::vector<WidgetInfo> widgets;
};

}  // namespace

TEST_F(Layout, EveryScreenHoldsFromTheSmallestPhoneToLandscape) {
    for (Window win : kWindows) {
        SCOPED_TRACE(testing::Message() << win.width << "x" << win.height);
        Screen::SetSize(win.width, win.height);
        WaitUntilReady();
        Advertising::RemoveAds();  // interstitials come every third game over; the screens are looked at here
        Frames(2);
        // The carousel's arrows lie over the side cards, clear of their titles.
        Check("start", {"StartButton", "SettingsButton", "CharacterButton", "AchievementButton", "StoreButton",
                        "CouponButton", "Header/CoinText", "BestScoreObj/BestScore", "Header/Title", "MapLeftButton",
                        "MapRightButton"},
              {"StartButton", "Header/CoinText", "BestScoreObj/BestScore", "Header/Title", "MapLeftButton",
               "MapRightButton"});

        ui().ShowSettingsUI();
        Seconds(0.5f);  // the open motion settles
        Check("settings", {"SettingsUI/CloseButton", "SaveButton", "OnlineButton"});
        ui().HideSettingsUI();
        ui().ShowStoreUI();
        Seconds(0.5f);
        Check("store", {"StoreUI/CloseButton", "RestoreButton", "CoinPack/Button"});
        ui().HideStoreUI();
        ui().OnAcheivementUI();
        Seconds(0.5f);
        Check("achievements", {"AchievementListUI/CloseButton", "CountText", "Filter"});
        ui().OnHideAcheivementUI();
        ui().ShowLeaderboardUI();  // signs in first where needed
        for (int i = 0; i < 600 && !ScoreReporter::Instance()->IsSignedIn(); ++i) {
            SavedGameClient::Instance().WaitForIdle();
            Frame();
        }
        ui().ShowLeaderboardUI();
        Seconds(0.5f);
        Check("leaderboard", {"LeaderboardUI/CloseButton"});
        ui().HideLeaderboardUI();
        Frames(2);

        TapWidget("StartButton");
        ASSERT_EQ(game().gameState(), GameState::Playing);
        while (player().touchDisable || !player().isStartJumpReady) Frame();
        ui().ShowKeyPad(true, true);  // the pad with its jump-up button slid in
        Seconds(0.5f);
        Check("run", {"Header/Score", "Header/CoinText", "PauseButton", "JumpUpButton", "MagnetButton", "ShieldButton"},
              {"Header/Score", "Header/CoinText", "PauseButton"});
        CheckCharacterClearOfTheButtons("at the start");
        CheckLookahead(5);

        TapWidget("PauseButton");
        Seconds(0.5f);
        Check("pause", {"ResumeButton", "HomeButton"});
        TapWidget("ResumeButton");
        for (int i = 0; i < 3; ++i) {
            Input::KeyPressed(KeyCode::Space);
            Frame();
            Input::KeyReleased(KeyCode::Space);
            Seconds(0.6f);
        }
        if (!player().IsDead) {
            CheckCharacterClearOfTheButtons("three rows on");
            CheckLookahead(5);
        }

        if (!player().IsDead) game().GameOver();
        Seconds(2.5f);
        // The share card comes with the game over, beside its buttons and texts, never over them.
        if (GameObject::Find("ShareUI"))
            Check("game over",
                  {"RetryButton", "ContinueButton", "Header/Score", "GameOverCaption", "RankBlock", "ShareButton"},
                  {"Header/Score", "RetryButton", "ContinueButton", "ShareButton"});
        else
            Check("game over", {"RetryButton", "ContinueButton", "Header/Score", "GameOverCaption", "RankBlock"},
                  {"Header/Score", "RetryButton", "ContinueButton"});
        // A new record shows its badge clear of the buttons and the figures around it.
        if (GameObject::Find("NewBestScore")) Check("new record", {"NewBestScore"}, {"NewBestScore"});
        game().RestartGame(0);
        Frames(2);
    }
}

// In a run with both buffs up, a full column of achievement cards in any corner
// hides neither buff icon (nor its countdown), at every window shape; the top-left
// column goes back to its place once the buffs are gone.
TEST_F(Layout, TheAchievementCardsInEveryCornerStandClearOfTheBuffIcons) {
    auto shownChildren = [](const Transform* parent) {
        std::vector<Rect> rects;
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            const GameObject& child = parent->GetChild(i).gameObject();
            if (child.activeInHierarchy()) rects.push_back(RectTransform::Of(child)->worldRect());
        }
        return rects;
    };
    for (Window win : kWindows) {
        SCOPED_TRACE(testing::Message() << win.width << "x" << win.height);
        Screen::SetSize(win.width, win.height);
        WaitUntilReady();
        Advertising::RemoveAds();
        TapWidget("StartButton");
        ASSERT_EQ(game().gameState(), GameState::Playing);
        AchievementManager& achievements = *AchievementManager::Instance();
        AchievenmentStack& stack = *AchievenmentStack::Current();
        RectTransform& topLeft = *RectTransform::Of(stack.StackPanels[0]->gameObject());
        const Rect home = topLeft.worldRect();
        player().AddBuff(ItemType::Shield, 60);
        player().AddBuff(ItemType::Magnet, 60);
        for (int corner = 0; corner < 4; ++corner) {
            SCOPED_TRACE(testing::Message() << "corner " << corner);
            achievements.StackLocation = static_cast<AchievementStackLocation>(corner);
            for (int i = 0; i < achievements.NumberOnScreen; ++i) stack.ScheduleAchievementDisplay(i);
            Seconds(0.5f);  // the cards' motion settles
            const std::vector<Rect> icons = shownChildren(ui().hud->buffList.Get());
            ASSERT_EQ(icons.size(), 2u);
            const std::vector<Rect> cards = shownChildren(stack.GetCurrentStack());
            ASSERT_EQ(cards.size(), static_cast<std::size_t>(achievements.NumberOnScreen));
            for (const Rect& card : cards) {
                EXPECT_TRUE(OnScreen(card));
                for (const Rect& icon : icons) EXPECT_FALSE(Overlap(card, icon)) << "a card hides a buff icon";
            }
        }
        // With the buffs gone the top-left column is back in its place.
        player().DeleteAllBuff();
        Frames(2);
        EXPECT_EQ(topLeft.worldRect().y, home.y);
        game().GameOver();
        Seconds(2.5f);
        game().RestartGame(0);
        Frames(2);
    }
}

TEST_F(Layout, TheCharacterScreenShowsItsModelClearOfItsButtons) {
    RegisterCharacterSelectionScene(engine.world());
    WaitUntilReady();
    TapWidget("CharacterButton");
    Frames(3);
    ASSERT_NE(GameObject::Find("CharacterScroller"), nullptr);
    for (Window win : kWindows) {
        SCOPED_TRACE(testing::Message() << win.width << "x" << win.height);
        Screen::SetSize(win.width, win.height);
        Seconds(0.5f);
        Check("characters", {"BackButton", "WalletText", "PreviousButton", "NextButton", "CharacterName"},
              {"CharacterName", "PreviousButton", "NextButton"});
        // The centred model, from its feet to its head, is on screen and under no button or text.
        CharacterScroller& scroller = *GameObject::Find("CharacterScroller")->GetComponent<CharacterScroller>();
        GameObject* model = scroller.ModelAt(scroller.centredIndex());
        ASSERT_NE(model, nullptr);
        Camera* camera = Camera::main();
        Vector3 feet = model->transform().position();
        Vector3 a = camera->WorldToScreenPoint(feet + Vector3{-0.4f, 0, 0});
        Vector3 b = camera->WorldToScreenPoint(feet + Vector3{0.4f, 1.0f, 0});
        Rect body{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        EXPECT_TRUE(OnScreen(body));
        for (const WidgetInfo& w : widgets)
            if (w.kind == WidgetKind::Button || (w.kind == WidgetKind::Text && !w.text.empty())) {
                EXPECT_FALSE(Overlap(w.rect, body)) << w.path << " covers the model";
            }
    }
}
