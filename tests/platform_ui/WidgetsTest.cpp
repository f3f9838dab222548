/*
 * Drives the UI widgets with simulated pointer, key and text input and checks what they report and
 * show. A typical test builds widgets on a canvas, queues input, runs frames of 1/60 second so the
 * engine handles it, then reads widget state or the values its listeners collected. Queued input
 * takes effect in a frame, so a check made straight after queuing would see the old state.
 * Positions are on a 1080 by 1920 screen with y growing upwards, so a centred widget sits at (540,
 * 960). Where listeners capture test locals by reference, no frame may run once the test body has
 * ended.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/NativeAlert.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SimpleMotion.h"
#include "platform/ui/SnapScrollView.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/WidgetGallery.h"

using namespace zorvik;
using zorvik::testing::UiTest;

namespace {

// Adds one entry per frame to a log owned by the test, so the order of game updates and UI events
// can be compared.
class FrameProbe : public Behaviour {
    ZV_COMPONENT(FrameProbe)
public:
    // Not owned. It is null until the test sets it, and Update then writes nothing; the vector
    // must outlive the last frame run.
    std::vector<std::string>* log = nullptr;

protected:
    void Update() override {
        if (log) log->push_back("update " + std::to_string(Time::frameCount()));
    }
};

}  // namespace

TEST_F(UiTest, ClickRunsBeforeTheGamesUpdateOfTheSameFrame) {
    std::vector<std::string> log;
    Canvas& canvas = MakeCanvas();
    Button& b = UIFactory::CreateButton(&canvas.transform(), "B", "Go");
    b.onClick().AddListener([&] { log.push_back("click " + std::to_string(Time::frameCount())); });
    GameObject::Create("Probe").AddComponent<FrameProbe>().log = &log;
    Frame();
    // Drops what the warm-up frame logged, leaving three entries to come: the update of the press
    // frame, then the click and the update of the release frame.
    log.clear();
    Input::PointerPressed(0, CenterOf(b));
    Frame();
    Input::PointerReleased(0, CenterOf(b));
    Frame();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].substr(0, 6), "update");
    EXPECT_EQ(log[1].substr(0, 5), "click");
    // "click " is six characters long and "update " seven, so both substrings leave just the frame
    // number.
    EXPECT_EQ(log[1].substr(6), log[2].substr(7)) << "click and update share a frame, click first";
}

TEST_F(UiTest, PressAndReleaseInOneFrameIsAClick) {
    Canvas& canvas = MakeCanvas();
    Button& b = UIFactory::CreateButton(&canvas.transform(), "B", "Go");
    int clicks = 0;
    b.onClick().AddListener([&] { ++clicks; });
    // Both events are queued ahead of a single frame. Input that sampled the pointer once per
    // frame would find it up and miss the click.
    Input::PointerPressed(0, CenterOf(b));
    Input::PointerReleased(0, CenterOf(b));
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, DisabledButtonIgnoresClicksAndShowsItsDisabledColour) {
    Canvas& canvas = MakeCanvas();
    // Created first and larger, so it lies behind the second button and a tap on that one's centre
    // is over both.
    Button& under = UIFactory::CreateButton(&canvas.transform(), "Under", "Under", {600, 300});
    Button& b = UIFactory::CreateButton(&canvas.transform(), "B", "Go");
    int clicks = 0, underClicks = 0;
    b.onClick().AddListener([&] { ++clicks; });
    under.onClick().AddListener([&] { ++underClicks; });

    b.SetInteractable(false);
    Tap(b);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(underClicks, 0) << "a disabled button still covers what is below it";
    EXPECT_EQ(b.currentState(), Selectable::State::Disabled);
    EXPECT_EQ(b.targetGraphic()->tintColor(), b.colors().disabledColor);
    // Takes the path that needs no pointer, which must respect the disabled state as well.
    b.Press();
    EXPECT_EQ(clicks, 0);

    b.SetInteractable(true);
    // The button's own flag is true again by now, so the click refused below is down to the group
    // alone.
    CanvasGroup& g = b.gameObject().AddComponent<CanvasGroup>();
    g.SetInteractable(false);
    Tap(b);
    EXPECT_EQ(clicks, 0) << "a group that is not interactable disables the button";
    g.SetInteractable(true);
    Tap(b);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.currentState(), Selectable::State::Highlighted) << "the pointer still rests on it";
}

TEST_F(UiTest, ButtonTintFollowsThePress) {
    Canvas& canvas = MakeCanvas();
    Button& b = UIFactory::CreateButton(&canvas.transform(), "B", "Go");
    // Parks the pointer in a corner, off the button, so that hovering cannot disturb the Normal
    // state checked next.
    Input::PointerMoved({10, 10});
    Frame();
    EXPECT_EQ(b.currentState(), Selectable::State::Normal);
    Input::PointerPressed(0, CenterOf(b));
    Frame();
    EXPECT_EQ(b.currentState(), Selectable::State::Pressed);
    EXPECT_EQ(b.targetGraphic()->tintColor(), b.colors().pressedColor);
    // Letting go off the button leads back to Normal; with the pointer still over it the state
    // would be Highlighted.
    Input::PointerReleased(0, {10, 10});
    Frame();
    EXPECT_EQ(b.currentState(), Selectable::State::Normal);
}

TEST_F(UiTest, ReleasingElsewhereOrDraggingIsNoClick) {
    Canvas& canvas = MakeCanvas();
    Button& a = UIFactory::CreateButton(&canvas.transform(), "A", "A");
    Button& other = UIFactory::CreateButton(&canvas.transform(), "Other", "Other");
    // Moves the second button 400 units down, so that the press and the release land on different
    // buttons.
    other.GetComponent<RectTransform>()->SetAnchoredPosition({0, -400});
    int clicks = 0, otherClicks = 0;
    a.onClick().AddListener([&] { ++clicks; });
    other.onClick().AddListener([&] { ++otherClicks; });
    Input::PointerPressed(0, CenterOf(a));
    Frame();
    Input::PointerReleased(0, CenterOf(other));
    Frame();
    EXPECT_EQ(clicks + otherClicks, 0);

    // A button inside a scroll view: the drag goes to the view and cancels the click.
    ScrollRect& view = UIFactory::CreateScrollView(&canvas.transform(), "View", {600, 600});
    view.GetComponent<RectTransform>()->SetAnchoredPosition({0, 500});
    view.content()->SetSizeDelta({0, 2000});
    Button& row = UIFactory::CreateButton(&view.content()->transform(), "Row", "Row", {500, 120});
    // Anchored to the top centre of the content, so the -100 set next places the row below the top
    // edge, in view before any scrolling.
    row.GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    row.GetComponent<RectTransform>()->SetAnchoredPosition({0, -100});
    int rowClicks = 0;
    row.onClick().AddListener([&] { ++rowClicks; });
    Vector2 start = CenterOf(row);
    Drag(start, start + Vector2{0, -200});  // against the top edge: the view does not move
    EXPECT_EQ(rowClicks, 0);
    Tap(row);
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(UiTest, InputFieldTakesTypedTextUpToItsLimit) {
    Canvas& canvas = MakeCanvas();
    InputField& f = UIFactory::CreateInputField(&canvas.transform(), "Coupon", "Enter code");
    // The limit counts characters: "cé" uses two of the five, so "def" still fits from "defgh" and
    // "gh" is dropped.
    f.SetCharacterLimit(5);
    std::vector<std::string> ended, changed;
    f.onEndEdit().AddListener([&](const std::string& s) { ended.push_back(s); });
    f.onValueChanged().AddListener([&](const std::string& s) { changed.push_back(s); });

    Input::TextTyped("ab");
    Frame();
    EXPECT_EQ(f.text(), "") << "an unfocused field ignores typing";

    Tap(f);
    ASSERT_TRUE(f.isFocused());
    Input::TextTyped("c\xC3\xA9");  // "cé"
    Frame();
    EXPECT_EQ(f.text(), "c\xC3\xA9");
    Input::TextTyped("defgh");
    Frame();
    // The literal is split because d, e and f are hex digits: joined up, "\xA9def" would be read
    // as one long escape.
    EXPECT_EQ(f.text(), "c\xC3\xA9" "def") << "five characters, not five bytes";
    // Four presses take off f, e, d and then é, which is two bytes. Removing single bytes would
    // leave half of é behind.
    for (int i = 0; i < 4; ++i) {
        Input::KeyPressed(KeyCode::Backspace);
        Frame();
        Input::KeyReleased(KeyCode::Backspace);
    }
    EXPECT_EQ(f.text(), "c") << "backspace removes a whole character";
    // The caret is part of the displayed text alone; text() above stays "c".
    EXPECT_EQ(f.textComponent()->text(), "c|") << "the caret shows while focused";
    EXPECT_FALSE(f.placeholder()->enabled());

    // The letter and Return arrive in the same frame, so the typed text has to be applied before
    // Return ends the edit, or "cZ" would be cut to "c".
    Input::TextTyped("Z");
    Input::KeyPressed(KeyCode::Return);
    Frame();
    Input::KeyReleased(KeyCode::Return);
    EXPECT_FALSE(f.isFocused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "cZ");
    EXPECT_EQ(f.textComponent()->text(), "cZ");
    EXPECT_EQ(changed.back(), "cZ");

    // A press elsewhere also ends an edit.
    Tap(f);
    Tap({5, 5});
    EXPECT_FALSE(f.isFocused());
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(UiTest, ToggleGroupKeepsExactlyOneOn) {
    Canvas& canvas = MakeCanvas();
    ToggleGroup& group = UIFactory::CreateUIObject("Group", &canvas.transform()).AddComponent<ToggleGroup>();
    Toggle& all = UIFactory::CreateToggle(&canvas.transform(), "ALL", "All", &group);
    Toggle& achieved = UIFactory::CreateToggle(&canvas.transform(), "Achieved", "Achieved", &group);
    achieved.GetComponent<RectTransform>()->SetAnchoredPosition({0, -200});
    // This happens while the toggles are being created, before the listeners below are added, so
    // the log does not hold it.
    EXPECT_TRUE(all.isOn()) << "a group that must keep one on turns the first on";
    std::vector<std::string> log;
    all.onValueChanged().AddListener([&](bool on) { log.push_back(std::string("all ") + (on ? "on" : "off")); });
    achieved.onValueChanged().AddListener([&](bool on) { log.push_back(std::string("ach ") + (on ? "on" : "off")); });

    Tap(achieved);
    EXPECT_FALSE(all.isOn());
    EXPECT_TRUE(achieved.isOn());
    EXPECT_EQ(group.FirstActiveToggle(), &achieved);
    EXPECT_FALSE(all.graphic()->enabled()) << "the checkmark follows the state";
    Tap(achieved);
    EXPECT_TRUE(achieved.isOn()) << "the one that is on stays on";
    // The old toggle reports before the new one, and the second tap on the chosen toggle adds no
    // entry.
    EXPECT_EQ(log, (std::vector<std::string>{"all off", "ach on"}));

    // With switching off allowed, the same tap that was refused above now leaves the group with
    // none on.
    group.SetAllowSwitchOff(true);
    Tap(achieved);
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(UiTest, DropdownSelectsFromItsList) {
    Canvas& canvas = MakeCanvas();
    Dropdown& d = UIFactory::CreateDropdown(&canvas.transform(), "Filter", {"ALL", "Achieved", "Unachieved"});
    std::vector<int> changes;
    d.onValueChanged().AddListener([&](int v) { changes.push_back(v); });
    EXPECT_EQ(d.captionText()->text(), "ALL");

    Tap(d);
    ASSERT_TRUE(d.IsExpanded());
    // List items are named from their index and option text, so this lookup depends on both the
    // order and the wording of the options.
    Transform* item = d.listObject()->transform().Find("Item 2: Unachieved");
    ASSERT_NE(item, nullptr);
    // Tap works out the centre before it presses, so it no longer needs the item when the choice
    // closes the list.
    Tap(*item->gameObject().GetComponent<Button>());
    EXPECT_FALSE(d.IsExpanded());
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(d.selectedText(), "Unachieved");
    EXPECT_EQ(d.captionText()->text(), "Unachieved");
    EXPECT_EQ(changes, (std::vector<int>{2}));

    Tap(d);
    ASSERT_TRUE(d.IsExpanded());
    Tap({5, 1900});  // outside the list: the blocker closes it
    EXPECT_FALSE(d.IsExpanded());
    EXPECT_EQ(changes.size(), 1u);
    // Three options give a last index of 2, which is already selected, so the value stays as it
    // was.
    d.SetValue(99);
    EXPECT_EQ(d.value(), 2) << "clamped to the last option";
}

TEST_F(UiTest, ScrollViewDragsWithInertiaAndStaysInsideItsContent) {
    Canvas& canvas = MakeCanvas();
    ScrollRect& view = UIFactory::CreateScrollView(&canvas.transform(), "View", {600, 600});
    // With 1800 units of content in a view 600 high there are about 1200 to scroll, so the 300
    // unit drag below covers roughly a quarter and ends well under 0.9.
    view.content()->SetSizeDelta({0, 1800});
    Frame();
    EXPECT_NEAR(view.verticalNormalizedPosition(), 1, 1e-3f) << "starts at the top";
    EXPECT_NEAR(view.verticalScrollbar()->value(), 1, 1e-3f);

    Vector2 c = CenterOf(view);
    Drag(c, c + Vector2{0, 300}, 3);
    float afterDrag = view.verticalNormalizedPosition();
    EXPECT_LT(afterDrag, 0.9f);
    Frame(3);
    EXPECT_LT(view.verticalNormalizedPosition(), afterDrag) << "inertia carries on after release";
    // Four seconds for the inertia to die out. The velocity is compared exactly, so the view has
    // to bring it to zero and not let it shrink for ever.
    Frame(240);
    EXPECT_EQ(view.velocity(), (Vector2{0, 0}));
    EXPECT_GE(view.verticalNormalizedPosition(), 0.0f);

    // Longer than the whole scroll range, and it ends above the top of the screen, so the view
    // must keep following a pointer that has left it.
    Drag(c, c + Vector2{0, 2000}, 4);
    Frame(120);
    EXPECT_NEAR(view.verticalNormalizedPosition(), 0, 1e-3f) << "clamped at the bottom";
    EXPECT_NEAR(view.verticalScrollbar()->value(), 0, 1e-3f);

    // Checks the link in the other direction: so far the content moved the bar, now the bar has to
    // move the content.
    view.verticalScrollbar()->SetValue(1);
    Frame();
    EXPECT_NEAR(view.verticalNormalizedPosition(), 1, 1e-3f) << "the scroll bar moves the content";
}

class CarouselTest : public UiTest {
protected:
    // The base SetUp must come first, as it sizes the screen and creates the engine that the
    // canvas needs.
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = MakeCanvas();
        carousel = &UIFactory::CreateCarousel(&canvas.transform(), "Maps", {1080, 400});
        // Spacing runs from centre to centre: the cards are 260 wide, yet the second is expected
        // at 540 + 300 = 840.
        carousel->SetSpacing(300);
        for (int i = 0; i < 5; ++i)
            UIFactory::CreateImage(&carousel->content()->transform(), "Card " + std::to_string(i), Color::white(),
                                   {260, 260});
        // The item may be null, so the index is recorded in each case and the name just when there
        // is an object.
        carousel->onItemCentered().AddListener([this](int i, GameObject* go) {
            centred.push_back(i);
            if (go) centredNames.push_back(go->name());
        });
        carousel->onItemTapped().AddListener([this](int i, GameObject*) { tapped.push_back(i); });
        // Comes last because it centres and reports the first card at once, without a frame; the
        // cards and listeners must be in place by then.
        carousel->StartSnapping();
    }
    // Read from the live rectangle, so the result changes as the carousel scrolls.
    Vector2 ItemCentre(int i) const {
        return carousel->ItemAt(i)->GetComponent<RectTransform>()->worldRect().center();
    }
    // Belongs to the scene, not to the fixture, so use it only until TearDown destroys the engine.
    SnapScrollView* carousel = nullptr;
    std::vector<int> centred, tapped;
    std::vector<std::string> centredNames;
};

TEST_F(CarouselTest, StartsCentredOnTheFirstItem) {
    EXPECT_EQ(centred, (std::vector<int>{0}));
    EXPECT_EQ(centredNames, (std::vector<std::string>{"Card 0"}));
    EXPECT_NEAR(ItemCentre(0).x, 540, 1e-3f);
    EXPECT_NEAR(ItemCentre(1).x, 840, 1e-3f);
}

TEST_F(CarouselTest, SnapsToTheNearestItemAfterADrag) {
    Drag({540, 960}, {540 - 400, 960}, 20);  // slow: 400 px over 20 frames
    // A second and a half to settle. The 400 pixels are 1.33 spacings, so the nearest card is 1.
    Frame(90);
    EXPECT_EQ(carousel->currentIndex(), 1);
    EXPECT_TRUE(carousel->isSettled());
    EXPECT_NEAR(ItemCentre(1).x, 540, 1e-3f);
    EXPECT_EQ(centred, (std::vector<int>{0, 1}));

    Drag({540, 960}, {540 - 700, 960}, 30);  // past the half-way point of two items
    Frame(90);
    EXPECT_EQ(carousel->currentIndex(), 3);
    // Starting from card 1, 700 pixels are 2.33 spacings, which gives 3.33 and so card 3. Card 2
    // is passed on the way but not reported.
    EXPECT_EQ(centred, (std::vector<int>{0, 1, 3}));
}

TEST_F(CarouselTest, AQuickFlickMovesOnOneItemAndTheEndsHold) {
    Drag({540, 960}, {540 + 100, 960}, 2);  // towards the start: nothing before item 0
    Frame(90);
    EXPECT_EQ(carousel->currentIndex(), 0);
    EXPECT_EQ(centred, (std::vector<int>{0}));
    // 100 pixels are a third of a spacing, so by distance alone card 0 would win. At 50 pixels a
    // frame, against 20 in the slow drag, the speed carries it on to card 1.
    Drag({540, 960}, {540 - 100, 960}, 2);
    Frame(90);
    EXPECT_EQ(carousel->currentIndex(), 1);
}

TEST_F(CarouselTest, ReportsATappedItemAndScrollsToAnIndex) {
    Tap(ItemCentre(1));
    EXPECT_EQ(tapped, (std::vector<int>{1}));
    EXPECT_EQ(centred, (std::vector<int>{0})) << "a tap does not move the carousel";

    // Without animation the jump and its report are complete when the call returns, so no frame is
    // run before the checks.
    carousel->ScrollToIndex(3, false);
    EXPECT_EQ(centred, (std::vector<int>{0, 3}));
    EXPECT_NEAR(ItemCentre(3).x, 540, 1e-3f);
    // Past the end, so it is clamped to 4, the last of five cards. This call is animated and needs
    // frames.
    carousel->ScrollToIndex(9);
    Frame(90);
    EXPECT_EQ(carousel->currentIndex(), 4);
    EXPECT_EQ(centred, (std::vector<int>{0, 3, 4}));
    carousel->Previous();
    Frame(90);
    EXPECT_EQ(centred.back(), 3);
}

TEST_F(UiTest, MotionOpensClosesAndReportsCompletion) {
    Canvas& canvas = MakeCanvas();
    Image& panel = UIFactory::CreateImage(&canvas.transform(), "Panel", Color::white(), {400, 400});
    SimpleMotion& m = panel.gameObject().AddComponent<SimpleMotion>();
    m.SetDuration(0.5f);
    m.SetClosedScale(0.5f);
    int completes = 0;
    m.onComplete().AddListener([&] { ++completes; });

    m.Play();
    // The test adds no CanvasGroup itself; the motion brings the one it fades. Play also applies
    // the closed look at once, before any frame.
    CanvasGroup* g = panel.GetComponent<CanvasGroup>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->alpha(), 0);
    EXPECT_NEAR(panel.transform().localScale().x, 0.5f, 1e-4f);
    Frame(15);  // a quarter second
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(m.isPlaying());
    EXPECT_GT(g->alpha(), 0);
    // Makes 35 frames in all, about 0.58 seconds, just past the half second duration.
    Frame(20);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(m.phase(), SimpleMotion::Phase::Opened);
    EXPECT_EQ(g->alpha(), 1);
    EXPECT_NEAR(panel.transform().localScale().x, 1, 1e-4f);
    Frame(30);
    EXPECT_EQ(completes, 1) << "completion is told once";

    m.Close();
    Frame(40);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(g->alpha(), 0);

    m.Close(true);
    m.Open("WaitContinueMotion");
    EXPECT_EQ(m.lastPlayName(), "WaitContinueMotion");
    // Reset drops the running motion and restores the open look. The 40 frames after it would be
    // enough to finish, so an unchanged count shows that neither Reset nor Close(true) reports
    // completion.
    m.Reset();
    EXPECT_FALSE(m.isPlaying());
    EXPECT_EQ(g->alpha(), 1);
    EXPECT_NEAR(panel.transform().localScale().x, 1, 1e-4f);
    Frame(40);
    EXPECT_EQ(completes, 2);
}

TEST_F(UiTest, MotionRunsWhileGameTimeIsStopped) {
    Canvas& canvas = MakeCanvas();
    SimpleMotion& m = UIFactory::CreateImage(&canvas.transform(), "P", Color::white(), {10, 10})
                          .gameObject()
                          .AddComponent<SimpleMotion>();
    int completes = 0;
    m.onComplete().AddListener([&] { ++completes; });
    Time::SetTimeScale(0);
    m.Play();
    // Half a second of real frames. The duration is not set here, so the default must not be
    // longer than that.
    Frame(30);
    // The time scale is shared state that TearDown does not put back, so later tests depend on
    // this line.
    Time::SetTimeScale(1);
    EXPECT_EQ(completes, 1);
}

TEST_F(UiTest, AlertBlocksTheScreenAndReportsTheButton) {
    Canvas& canvas = MakeCanvas();
    // Fills the whole screen, so a tap that the alert let through would be counted wherever it
    // landed.
    Button& below = UIFactory::CreateButton(&canvas.transform(), "Below", "Below", {1080, 1920});
    int belowClicks = 0;
    below.onClick().AddListener([&] { ++belowClicks; });
    std::vector<int> choices;
    NativeAlert::Show("Exit Game", "Are you sure you want to exit?", "Yes", "No",
                      [&](int i) { choices.push_back(i); });
    ASSERT_NE(NativeAlert::current(), nullptr);
    Tap({20, 20});
    EXPECT_EQ(belowClicks, 0) << "the alert is modal";
    // Buttons are numbered in the order of their labels: 0 is "Yes" and 1 is "No".
    Tap(*NativeAlert::current()->button(1));
    EXPECT_EQ(choices, (std::vector<int>{1}));
    EXPECT_EQ(NativeAlert::current(), nullptr);
    Frame();
    Tap({20, 20});
    EXPECT_EQ(belowClicks, 1) << "gone after the answer";
}

TEST_F(UiTest, GalleryBuildsEveryWidgetAndTheyWork) {
    Canvas& canvas = MakeCanvas();
    WidgetGallery g = BuildWidgetGallery(&canvas.transform());
    Frame(2);
    UIMesh mesh;
    ui().BuildMesh(mesh);
    EXPECT_GT(mesh.size(), 40u);
    Tap(*g.button);
    EXPECT_EQ(g.status->text(), "Button clicked");
    Tap(*g.toggleB);
    EXPECT_EQ(g.status->text(), "Option B chosen");
    EXPECT_FALSE(g.toggleA->isOn());
    Tap(*g.motionButton);
    // Forty frames are two thirds of a second, time for the motion to end and write its status.
    Frame(40);
    EXPECT_EQ(g.status->text(), "Motion complete");
    Tap(*g.alertButton);
    ASSERT_NE(NativeAlert::current(), nullptr);
    Tap(*NativeAlert::current()->button(0));
    EXPECT_EQ(g.status->text(), "Alert: Yes");
}

TEST_F(UiTest, InstantiatedWidgetsWorkOnTheirOwnParts) {
    Canvas& canvas = MakeCanvas();
    World& world = engine().world();
    GameObject& tmpl = world.CreateTemplate("Row");
    tmpl.AddComponent<RectTransform>().SetSizeDelta({600, 300});
    Button& b = UIFactory::CreateButton(&tmpl.transform(), "Buy", "Buy");
    Toggle& t = UIFactory::CreateToggle(&tmpl.transform(), "Pick", "Pick");
    t.GetComponent<RectTransform>()->SetAnchoredPosition({0, -120});
    (void)b;

    GameObject& row = Instantiate(tmpl, &canvas.transform());
    // Parts of the copy are found by name under the new row, since b and t still refer to the
    // template's widgets.
    Button* copy = row.transform().Find("Buy")->gameObject().GetComponent<Button>();
    Toggle* tcopy = row.transform().Find("Pick")->gameObject().GetComponent<Toggle>();
    ASSERT_NE(copy, nullptr);
    // References between parts of the template must be redirected to the matching parts of the
    // copy; otherwise a tap on the row would change the template.
    EXPECT_EQ(copy->targetGraphic(), copy->GetComponent<Graphic>()) << "tints its own image, not the template's";
    EXPECT_EQ(tcopy->graphic(), tcopy->transform().Find("Background/Checkmark")->gameObject().GetComponent<Graphic>());
    Tap(*tcopy);
    EXPECT_TRUE(tcopy->isOn());
    EXPECT_TRUE(tcopy->graphic()->enabled());
    EXPECT_FALSE(t.isOn()) << "the template is untouched";
}

TEST_F(UiTest, GalleryScrollViewGrowsWithItsRows) {
    Canvas& canvas = MakeCanvas();
    WidgetGallery g = BuildWidgetGallery(&canvas.transform());
    Frame();
    // Twelve rows of 70 units make 840, a height that is read after a frame has run.
    EXPECT_NEAR(g.scrollView->content()->rect().height, 12 * 70, 1e-3f);
    EXPECT_NEAR(g.scrollView->verticalNormalizedPosition(), 1, 1e-3f);
    EXPECT_LT(g.scrollView->verticalScrollbar()->size(), 0.5f);
}
