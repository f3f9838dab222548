#include <string>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationHint.h"

using namespace zorvik;
using zorvik::testing::UiTest;

namespace {

// A menu of three buttons in a column and one beside the middle one, and a
// dialog with two buttons that covers the menu while it is shown.
class Navigation : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& c = MakeCanvas();
        top = &Add(c, "Top", {540, 1500});
        middle = &Add(c, "Middle", {540, 1000});
        side = &Add(c, "Side", {900, 1010});  // the same row as Middle, to its right
        bottom = &Add(c, "Bottom", {540, 500});
        NavigationHint::On(middle->gameObject()).firstFocus = true;
        Button& run = Add(c, "RunButton", {100, 100});
        NavigationHint::On(run.gameObject()).neverFocused = true;

        Canvas& d = MakeCanvas(5);
        dialog = &UIFactory::CreateImage(&d.transform(), "Cover", Color{0, 0, 0, 0.5f}, {0, 0});
        dialog->GetComponent<RectTransform>()->Stretch();
        ok = &Add(*dialog, "Ok", {540, 1100});
        close = &Add(*dialog, "Close", {540, 800});
        NavigationHint::On(close->gameObject()).backsOut = true;
        dialog->gameObject().SetActive(false);
        Frame();
    }
    Button& Add(Component& parent, const char* name, Vector2 centre) {
        Button& b = UIFactory::CreateButton(&parent.transform(), name, name, {300, 120});
        RectTransform* rt = b.GetComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(centre);
        b.onClick().AddListener([this, name] { pressed += std::string(pressed.empty() ? "" : ",") + name; });
        return b;
    }
    void Key(KeyCode k) {
        Input::KeyPressed(k);
        Input::KeyReleased(k);
        Frame();
    }
    void Pad(GamepadButton b) {
        Input::ButtonPressed(b);
        Frame();
        Input::ButtonReleased(b);
        Frame();
    }
    // Presses and releases a key, lets the event system answer it as a frame
    // would, and tells whether the game, which reads after it, still sees it.
    bool LeftForTheGame(KeyCode k, bool release) {
        Input::KeyPressed(k);
        Input::KeyReleased(k);
        EventSystem::current()->Process();
        bool seen = release ? Input::GetKeyUp(k) : Input::GetKeyDown(k);
        Input::EndFrame();
        Frame();
        return seen;
    }
    std::string Focused() const {
        const KeyboardNavigation& nav = EventSystem::current()->navigation();
        if (!nav.frameShown()) return "<no frame>";
        return nav.focused() ? nav.focused()->name() : "<none>";
    }

    Button *top = nullptr, *middle = nullptr, *side = nullptr, *bottom = nullptr, *ok = nullptr, *close = nullptr;
    Image* dialog = nullptr;
    std::string pressed;
};

}  // namespace

TEST_F(Navigation, TheFirstKeyShowsTheFocusThenKeysWalkTheButtonsInReadingOrderAndWrap) {
    EXPECT_EQ(Focused(), "<no frame>");
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Middle") << "the first press shows the screen's first focus without moving it";
    struct Step { KeyCode key; const char* focus; };
    for (Step s : {Step{KeyCode::DownArrow, "Side"}, Step{KeyCode::Tab, "Bottom"}, Step{KeyCode::DownArrow, "Top"},
                   Step{KeyCode::UpArrow, "Bottom"}, Step{KeyCode::UpArrow, "Side"}}) {
        Key(s.key);
        EXPECT_EQ(Focused(), s.focus);
    }
    EXPECT_EQ(pressed, "") << "moving presses nothing";
    // The frame lies around the focused button, outside it.
    Rect button = side->GetComponent<RectTransform>()->worldRect();
    GameObject* frame = GameObject::Find("FocusFrame");
    ASSERT_NE(frame, nullptr);
    Rect around = frame->GetComponent<RectTransform>()->worldRect();
    EXPECT_LT(around.xMin(), button.xMin());
    EXPECT_GT(around.xMax(), button.xMax());
    EXPECT_LT(around.yMin(), button.yMin());
    EXPECT_GT(around.yMax(), button.yMax());
}

TEST_F(Navigation, EnterPressesTheFocusedButtonOrTheFirstFocusAndKeepsTheKeyFromTheGame) {
    EXPECT_FALSE(LeftForTheGame(KeyCode::Return, false));
    EXPECT_EQ(pressed, "Middle") << "with nothing focused Enter presses the screen's first button";
    Key(KeyCode::DownArrow);
    Key(KeyCode::DownArrow);
    EXPECT_FALSE(LeftForTheGame(KeyCode::Return, false)) << "the run behind would take it for a tap";
    EXPECT_EQ(pressed, "Middle,Bottom");
    Pad(GamepadButton::A);
    EXPECT_EQ(pressed, "Middle,Bottom,Bottom") << "the gamepad's A presses as Enter does";
}

TEST_F(Navigation, ACoverLimitsTheFocusToItsDialogAndEscapeOrBPressesItsWayBack) {
    Key(KeyCode::DownArrow);
    dialog->gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(Focused(), "Ok") << "the focus moves onto the dialog that covers it";
    for (int i = 0; i < 3; ++i) {
        Key(KeyCode::DownArrow);
        EXPECT_TRUE(Focused() == "Ok" || Focused() == "Close") << Focused() << " lies under the cover";
    }
    EXPECT_FALSE(LeftForTheGame(KeyCode::Escape, true)) << "the back key behind would ask to quit";
    EXPECT_EQ(pressed, "Close");
    Pad(GamepadButton::B);
    EXPECT_EQ(pressed, "Close,Close");
    // With no way back reachable, Escape is the game's.
    dialog->gameObject().SetActive(false);
    Frame();
    EXPECT_TRUE(LeftForTheGame(KeyCode::Escape, true));
    EXPECT_EQ(pressed, "Close,Close");
}

TEST_F(Navigation, WithOnlyButtonsThatAreNeverFocusedTheKeysStayTheGames) {
    for (Button* b : {top, middle, side, bottom}) b->gameObject().SetActive(false);
    Frame();
    EXPECT_TRUE(LeftForTheGame(KeyCode::UpArrow, false)) << "Up is the run's jump";
    EXPECT_TRUE(LeftForTheGame(KeyCode::Return, false)) << "Enter is the run's tap";
    EXPECT_EQ(pressed, "");
    EXPECT_EQ(Focused(), "<no frame>");
}

TEST_F(Navigation, APointerPressHidesTheFrameAndForgetsTheFocus) {
    Key(KeyCode::DownArrow);
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Side");
    Tap({20, 1900});
    EXPECT_EQ(Focused(), "<no frame>");
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Middle") << "keyboard play starts again from the first focus";
}
