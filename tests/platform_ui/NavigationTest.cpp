/*
 * Sends keys, gamepad buttons and taps through whole frames and checks which object holds the
 * focus, which buttons get pressed and which keys the game can still read. Two fixtures build the
 * screens: a menu with a dialog over it, and a scrolling list between two buttons. Input goes to
 * the current EventSystem, whose navigation object reports the focus, while each button's listener
 * appends its name to a string. After a change of input or of active objects a frame has to run
 * before the focus is read.
 */
#include <string>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/NavigationHint.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using namespace zorvik;
using zorvik::testing::UiTest;

namespace {

// A menu of three buttons in a column and one beside the middle one, and a
// dialog with two buttons that covers the menu while it is shown.
class Navigation : public UiTest {
protected:
    // The closing Frame() lets the finished scene settle, with the dialog already hidden, before a
    // test sends its first key.
    void SetUp() override {
        UiTest::SetUp();
        Canvas& c = MakeCanvas();
        top = &Add(c, "Top", {540, 1500});
        middle = &Add(c, "Middle", {540, 1000});
        // Ten units higher than Middle, yet still after it in reading order: so small a difference
        // in height does not start a new row.
        side = &Add(c, "Side", {900, 1010});  // the same row as Middle, to its right
        bottom = &Add(c, "Bottom", {540, 500});
        NavigationHint::On(middle->gameObject()).firstFocus = true;
        // Kept in no member: it is there to be skipped. Going down from Bottom must wrap to Top
        // and not stop here.
        Button& run = Add(c, "RunButton", {100, 100});
        NavigationHint::On(run.gameObject()).neverFocused = true;

        Canvas& d = MakeCanvas(5);
        dialog = &UIFactory::CreateImage(&d.transform(), "Cover", Color{0, 0, 0, 0.5f}, {0, 0});
        // The image was created with size zero; stretching makes it fill its canvas and so cover
        // the whole menu.
        dialog->GetComponent<RectTransform>()->Stretch();
        ok = &Add(*dialog, "Ok", {540, 1100});
        close = &Add(*dialog, "Close", {540, 800});
        NavigationHint::On(close->gameObject()).backsOut = true;
        dialog->gameObject().SetActive(false);
        Frame();
    }
    // Both anchors sit in the parent's bottom left corner, so positions count from there and a
    // larger y is higher up. The listener keeps the name pointer itself, not a copy of the text,
    // so callers must pass a string that outlives the button, such as a literal.
    Button& Add(Component& parent, const char* name, Vector2 centre) {
        Button& b = UIFactory::CreateButton(&parent.transform(), name, name, {300, 120});
        RectTransform* rt = b.GetComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(centre);
        b.onClick().AddListener([this, name] { pressed += std::string(pressed.empty() ? "" : ",") + name; });
        return b;
    }
    // Press and release fall in the same frame, so that one frame sees the key go both down and
    // up.
    void Key(KeyCode k) {
        Input::KeyPressed(k);
        Input::KeyReleased(k);
        Frame();
    }
    // Unlike Key, this holds the button down through one frame and releases it in the next, so a
    // single press must still count once.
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
        // Process() is called by hand because the key has to be read after the event system has
        // had it and before the frame ends. EndFrame() then closes this frame, so the Frame() that
        // follows does not answer the same key again.
        EventSystem::current()->Process();
        bool seen = release ? Input::GetKeyUp(k) : Input::GetKeyDown(k);
        Input::EndFrame();
        Frame();
        return seen;
    }
    // A hidden frame is reported first, whatever the navigation still holds as focused.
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
    // From Middle the walk goes Side, Bottom, wraps to Top, wraps back to Bottom and ends on Side,
    // whose rectangle is measured below. Tab moves forward just as the down arrow does.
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
    // No key has shown the focus yet, so this Enter has to find the first focus by itself.
    EXPECT_FALSE(LeftForTheGame(KeyCode::Return, false));
    EXPECT_EQ(pressed, "Middle") << "with nothing focused Enter presses the screen's first button";
    // The Enter above left the focus on Middle, so two steps lead over Side to Bottom. Had it left
    // no focus, the first arrow would only have shown Middle and the second would have stopped at
    // Side.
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
    // No key was sent after the dialog appeared: the frame alone moves the focus, and Ok is the
    // higher of its two buttons.
    EXPECT_EQ(Focused(), "Ok") << "the focus moves onto the dialog that covers it";
    for (int i = 0; i < 3; ++i) {
        Key(KeyCode::DownArrow);
        EXPECT_TRUE(Focused() == "Ok" || Focused() == "Close") << Focused() << " lies under the cover";
    }
    // Checked on release, since that is when the game reads its back key.
    EXPECT_FALSE(LeftForTheGame(KeyCode::Escape, true)) << "the back key behind would ask to quit";
    EXPECT_EQ(pressed, "Close");
    // Close's listener only records its name, so the dialog is still open and B can press Close a
    // second time.
    Pad(GamepadButton::B);
    EXPECT_EQ(pressed, "Close,Close");
    // With no way back reachable, Escape is the game's.
    dialog->gameObject().SetActive(false);
    Frame();
    // No button of the menu is marked as a way back, so the key passes through and nothing is
    // pressed.
    EXPECT_TRUE(LeftForTheGame(KeyCode::Escape, true));
    EXPECT_EQ(pressed, "Close,Close");
}

TEST_F(Navigation, WithOnlyButtonsThatAreNeverFocusedTheKeysStayTheGames) {
    // With these four gone and the dialog hidden, RunButton is the only active button, and it may
    // not take the focus.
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
    // This point lies on no button, so the press alone clears the focus, not a click. Had the
    // focus survived on Side, the next arrow would have reached Bottom.
    Tap({20, 1900});
    EXPECT_EQ(Focused(), "<no frame>");
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Middle") << "keyboard play starts again from the first focus";
}

namespace {

// A button above a scroll view of twelve rows (lines to read, or buttons) that
// shows about five at a time, and a button below it.
class ScrollNavigation : public UiTest, public ::testing::WithParamInterface<bool> {
protected:
    // The list is 600 high around y = 1000, so it spans 700 to 1300, between Above at 1700 and
    // Below at 400. Twelve rows of 120 make 1440, more than the viewport holds, so reaching the
    // later rows needs scrolling. The test parameter chooses buttons (true) or lines of text
    // (false).
    void SetUp() override {
        UiTest::SetUp();
        Canvas& c = MakeCanvas();
        Place(AddButton(c.transform(), "Above"), {540, 1700});
        scroll = &UIFactory::CreateScrollView(&c.transform(), "List", {600, 600});
        Place(*scroll, {540, 1000});
        RectTransform& content = *scroll->content();
        auto& column = content.gameObject().AddComponent<VerticalLayoutGroup>();
        column.SetStretchAcross(true);
        content.gameObject().AddComponent<ContentSizeFitter>();
        for (int i = 0; i < 12; ++i) {
            const std::string name = "Row " + std::to_string(i);
            Component& row = GetParam() ? static_cast<Component&>(AddButton(content.transform(), name))
                                        : UIFactory::CreateText(&content.transform(), name, name, 36, Color::black());
            // The width is left at 0 because the column stretches its rows across; only the height
            // of 120 counts.
            row.GetComponent<RectTransform>()->SetSizeDelta({0, 120});
        }
        Place(AddButton(c.transform(), "Below"), {540, 400});
        Frame(2);
    }
    Button& AddButton(Transform& parent, const std::string& name) {
        Button& b = UIFactory::CreateButton(&parent, name, name, {300, 120});
        // Here the listener copies the name, which matters because the row names are temporary
        // strings.
        b.onClick().AddListener([this, name] { pressed += std::string(pressed.empty() ? "" : ",") + name; });
        return b;
    }
    static void Place(Component& c, Vector2 centre) {
        RectTransform* rt = c.GetComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(centre);
    }
    void Key(KeyCode k) {
        Input::KeyPressed(k);
        Input::KeyReleased(k);
        Frame();
    }
    std::string Focused() const {
        const KeyboardNavigation& nav = EventSystem::current()->navigation();
        return nav.frameShown() && nav.focused() ? nav.focused()->name() : "<none>";
    }
    // Whether the focused object lies wholly inside the list's viewport.
    bool FocusInView() const {
        // Nothing focused counts as not in view. Only top and bottom are compared, as the list
        // scrolls vertically, with half a unit of slack for rounding.
        const GameObject* f = EventSystem::current()->navigation().focused();
        if (!f) return false;
        const Rect r = RectTransform::Of(*f)->worldRect(), v = scroll->viewport()->worldRect();
        constexpr float e = 0.5f;
        return r.yMin() >= v.yMin() - e && r.yMax() <= v.yMax() + e;
    }

    ScrollRect* scroll = nullptr;
    std::string pressed;
};

}  // namespace

TEST_P(ScrollNavigation, TheKeysWalkTheListInItsOrderAndScrollEachRowIntoView) {
    Key(KeyCode::DownArrow);
    // No button carries a first focus hint here, so the focus starts at the first one in reading
    // order.
    EXPECT_EQ(Focused(), "Above");
    for (int i = 0; i < 12; ++i) {
        Key(KeyCode::DownArrow);
        ASSERT_EQ(Focused(), "Row " + std::to_string(i)) << "the rows come between the buttons around the list";
        EXPECT_TRUE(FocusInView()) << Focused();
    }
    // The normalized position runs from 1 at the top of the list to 0 at its end.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f) << "the last row brings the list to its end";
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Below");
    // From Below, one step up gives Row 11 and the next Row 10, which is still visible with the
    // list at its end.
    Key(KeyCode::UpArrow);
    Key(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "Row 10");
    EXPECT_TRUE(FocusInView());
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f) << "a row in view moves nothing";
    for (int i = 9; i >= 0; --i) {
        Key(KeyCode::UpArrow);
        ASSERT_EQ(Focused(), "Row " + std::to_string(i));
        EXPECT_TRUE(FocusInView()) << Focused();
    }
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);
    // Enter presses a row that is a button, and does nothing on a line.
    Key(KeyCode::Return);
    // An exact match also shows that the whole walk up to here pressed nothing.
    EXPECT_EQ(pressed, GetParam() ? "Row 0" : "");
    EXPECT_EQ(Focused(), "Row 0");
}

TEST_P(ScrollNavigation, AListUnderACoverIsOutOfReach) {
    Canvas& d = MakeCanvas(5);
    Image& cover = UIFactory::CreateImage(&d.transform(), "Cover", Color{0, 0, 0, 0.5f}, {0, 0});
    cover.GetComponent<RectTransform>()->Stretch();
    Place(AddButton(cover.transform(), "Ok"), {540, 1000});
    Frame();
    // Ok is the only button within reach: the first key shows it and the next two wrap round to it
    // again.
    for (int i = 0; i < 3; ++i) {
        Key(KeyCode::DownArrow);
        EXPECT_EQ(Focused(), "Ok");
    }
    // Still at the top, where it began: keys used on the cover must not scroll the list beneath.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScrollNavigation, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OfButtons" : "OfLines"; });
