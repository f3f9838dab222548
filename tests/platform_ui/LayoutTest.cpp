/*
 * Checks how canvases scale to the screen, how anchors, pivots, groups and fitters place
 * rectangles, and how little work a change causes. Placement tests compare rectangles with values
 * worked out by hand, in canvas units from rect() and in screen pixels from worldRect(). Cost
 * tests read running counters of recomputes, layout passes, visits and hit tests, so they first
 * run a few frames to settle the tree and then compare differences. Many placement tests read a
 * rectangle straight after a setter, with no Frame() between, and so also require that such a read
 * sees the pending change.
 */
#include <array>
#include <string>
#include <vector>
#include <cmath>
#include <functional>

#include "UiTestSupport.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"

using namespace zorvik;
using zorvik::testing::UiTest;

namespace {
// x and y are the lower-left corner, as y grows upwards. The tolerance absorbs float rounding in
// the scale and anchor arithmetic.
void ExpectRect(Rect r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}
}  // namespace

// The blend is widthRatio^(1 - match) * heightRatio^match. For 1080x960 the ratios are 1 and 0.5,
// so a match of 0.5 gives sqrt(0.5), about 0.707, where a plain average would give 0.75.
TEST(CanvasScaler, BlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        Vector2 screen;
        float match;
        float expected;
    } cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{2160, 3840}, 0.0f, 2.0f},
        {{1080, 960}, 0.0f, 1.0f},    // follows the width
        {{1080, 960}, 1.0f, 0.5f},    // follows the height
        {{1080, 960}, 0.5f, std::sqrt(0.5f)},
        {{540, 1920}, 0.5f, std::sqrt(0.5f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, {1080, 1920}, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// Expand takes the smaller of the two ratios: 1280x720 gives 1280/1080 = 1.185 and 720/1920 =
// 0.375, so the scale is 0.375 and the canvas becomes about 3413x1920 units.
TEST_F(UiTest, AnExpandCanvasFitsTheWholeReferenceOnEveryShape) {
    struct Case {
        int width, height;
        float scale;
    } cases[] = {
        {360, 640, 1.0f / 3},   // the reference's own shape: the same scale either way
        {1440, 2560, 4.0f / 3},
        {1080, 2340, 1.0f},     // taller: room above and below
        {1280, 720, 0.375f},    // landscape: the height decides, room at the sides
        {960, 540, 0.28125f},
    };
    Canvas& canvas = MakeCanvas();
    canvas.SetScreenMatchMode(ScreenMatchMode::Expand);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        Screen::SetSize(c.width, c.height);
        canvas.UpdateLayout();
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
        Rect r = canvas.GetComponent<RectTransform>()->rect();
        // The canvas measures the screen's size divided by the scale, so neither side may fall
        // below the reference, and the side that set the scale must equal it.
        EXPECT_GE(r.width, 1080 - 0.01f);
        EXPECT_GE(r.height, 1920 - 0.01f);
        EXPECT_TRUE(std::abs(r.width - 1080) < 0.01f || std::abs(r.height - 1920) < 0.01f) << "one side fits exactly";
    }
    EXPECT_EQ(UIFactory::CreateCanvas("Made").screenMatchMode(), ScreenMatchMode::Expand)
        << "the screens' canvases are made this way";
}

TEST_F(UiTest, CanvasCoversTheScreenInReferenceUnits) {
    Screen::SetSize(540, 960);
    Canvas& canvas = MakeCanvas();
    RectTransform* rt = canvas.GetComponent<RectTransform>();
    // The local rectangle is measured from the pivot in the centre, in reference units; the world
    // one starts at the screen's corner and is in pixels, half as large here.
    ExpectRect(rt->rect(), -540, -960, 1080, 1920);
    ExpectRect(rt->worldRect(), 0, 0, 540, 960);
}

TEST_F(UiTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    Screen::SetSize(540, 960);  // scale 0.5
    Canvas& canvas = MakeCanvas();
    GameObject& corner = UIFactory::CreateUIObject("Corner", &canvas.transform());
    RectTransform* rt = corner.GetComponent<RectTransform>();
    // Anchor and pivot both sit at the top right, so the offset is the gap from that corner: the
    // right edge is at 540 - 10 * 0.5 = 535, and the left one 200 units further, at 435.
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({200, 100});
    rt->SetAnchoredPosition({-10, -20});
    ExpectRect(rt->worldRect(), 540 - 210 * 0.5f, 960 - 120 * 0.5f, 100, 50);
    // The pivot is where the Transform sits.
    EXPECT_NEAR(corner.transform().position().x, 535, 1e-3f);
    EXPECT_NEAR(corner.transform().position().y, 950, 1e-3f);

    GameObject& band = UIFactory::CreateUIObject("Band", &canvas.transform());
    RectTransform* brt = band.GetComponent<RectTransform>();
    // With the anchors apart, the size delta is added to the span between them: 1080 - 40 = 1040
    // units across and 0.25 * 1920 = 480 up, which is 520x240 pixels. The 40 units are shared by
    // both ends, hence the 10 pixels at the left.
    brt->SetAnchors({0, 0}, {1, 0.25f});
    brt->SetSizeDelta({-40, 0});
    brt->SetAnchoredPosition({0, 0});
    ExpectRect(brt->worldRect(), 10, 0, 520, 240);
    ExpectRect(brt->rect(), -520, -240, 1040, 480);
}

TEST_F(UiTest, ScaleOfTheTransformScalesChildrenAroundThePivot) {
    Canvas& canvas = MakeCanvas();
    GameObject& panel = UIFactory::CreateUIObject("Panel", &canvas.transform());
    RectTransform* prt = panel.GetComponent<RectTransform>();
    prt->SetSizeDelta({400, 200});
    // The scale doubles what is shown but leaves the panel's own size at 400x200. The child's 50
    // units therefore cover 100 pixels, from the panel's lower-left corner at (140, 760) to (240,
    // 860).
    panel.transform().SetLocalScale({2, 2, 1});
    GameObject& child = UIFactory::CreateUIObject("Child", &panel.transform());
    RectTransform* crt = child.GetComponent<RectTransform>();
    crt->SetAnchors({0, 0}, {0, 0});
    crt->SetPivot({0, 0});
    crt->SetSizeDelta({50, 50});
    // Panel: centre of a 1080x1920 screen, 800x400 on screen.
    ExpectRect(prt->worldRect(), 540 - 400, 960 - 200, 800, 400);
    // Corners run from the lower left to the upper left and then the upper right, so index 1
    // shares its x with 0 and its y with 2.
    std::array<Vector3, 4> corners;
    crt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 140, 1e-3f);
    EXPECT_NEAR(corners[0].y, 760, 1e-3f);
    EXPECT_NEAR(corners[2].x, 240, 1e-3f);
    EXPECT_NEAR(corners[2].y, 860, 1e-3f);
    EXPECT_NEAR(corners[1].x, 140, 1e-3f);
    EXPECT_NEAR(corners[1].y, 860, 1e-3f);
}

TEST_F(UiTest, LayoutRecomputesOnlyWhatChanged) {
    Canvas& canvas = MakeCanvas();
    GameObject& a = UIFactory::CreateUIObject("A", &canvas.transform());
    GameObject& b = UIFactory::CreateUIObject("B", &a.transform());
    GameObject& c = UIFactory::CreateUIObject("C", &canvas.transform());
    Frame(2);
    // The counter is shared by every RectTransform, so only its growth between two readings means
    // anything.
    std::uint64_t before = RectTransform::recomputeCount();
    Frame(5);
    EXPECT_EQ(RectTransform::recomputeCount(), before) << "an unchanged tree is not laid out again";

    // B keeps its own size, but its place is worked out from A's rectangle, so it has to be
    // computed again with A; C is a sibling and depends on neither.
    a.GetComponent<RectTransform>()->SetSizeDelta({300, 300});
    Frame();
    std::uint64_t after = RectTransform::recomputeCount();
    EXPECT_EQ(after - before, 2u) << "A and its child B, not C";
    (void)b;
    (void)c;

    Screen::SetSize(540, 960);
    Frame();
    EXPECT_GT(RectTransform::recomputeCount(), after) << "a new screen size lays everything out";
    EXPECT_NEAR(a.GetComponent<RectTransform>()->worldRect().width, 150, 1e-3f);
}

TEST_F(UiTest, WritingTheTransformMovesTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas();
    GameObject& a = UIFactory::CreateUIObject("A", &canvas.transform());
    RectTransform* rt = a.GetComponent<RectTransform>();
    rt->SetAnchoredPosition({10, 20});
    Frame();
    // The write bypasses the RectTransform, which must take the new place over as its anchored
    // position, or the next layout would put the object back at (10, 20).
    a.transform().SetLocalPosition({110, 70, 0});
    EXPECT_NEAR(rt->worldRect().center().x, 540 + 110, 1e-3f);
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{110, 70}));
    rt->SetAnchoredPosition({0, 0});
    EXPECT_NEAR(a.transform().localPosition().x, 0, 1e-3f) << "layout writes the pivot back";
    EXPECT_NEAR(rt->worldRect().center().x, 540, 1e-3f);
}

TEST_F(UiTest, ReparentingKeepsTheScreenPlacement) {
    Canvas& canvas = MakeCanvas();
    GameObject& list = UIFactory::CreateUIObject("List", &canvas.transform());
    list.GetComponent<RectTransform>()->SetAnchoredPosition({-300, 0});
    GameObject& icon = UIFactory::CreateUIObject("Icon", &canvas.transform());
    icon.GetComponent<RectTransform>()->SetAnchoredPosition({200, 100});
    Vector2 before = icon.GetComponent<RectTransform>()->worldRect().center();
    // The icon's centre is at (740, 1060) on the screen. Keeping its old offset of (200, 100)
    // under the list would show it at 440 across, so the anchored position has to change to hold
    // it in place.
    icon.transform().SetParent(&list.transform(), true);
    Vector2 after = icon.GetComponent<RectTransform>()->worldRect().center();
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
}

TEST_F(UiTest, VerticalGroupStacksRowsAndTheFitterSizesTheContent) {
    Canvas& canvas = MakeCanvas();
    GameObject& content = UIFactory::CreateUIObject("Content", &canvas.transform());
    RectTransform* crt = content.GetComponent<RectTransform>();
    // Anchored along the parent's top edge with the pivot there too, the content grows downwards
    // when the fitter changes its height, and the first row stays where it was.
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 0});
    auto& group = content.AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(10);
    group.SetPadding({0, 0, 20, 0});
    group.SetStretchAcross(true);
    content.AddComponent<ContentSizeFitter>();
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 10; ++i) {
        GameObject& row = UIFactory::CreateUIObject("Row " + std::to_string(i), &content.transform());
        row.GetComponent<RectTransform>()->SetSizeDelta({100, 70});
        rows.push_back(row.GetComponent<RectTransform>());
    }
    rows[9]->gameObject().SetActive(false);  // inactive rows take no room
    // Nine active rows of 70, eight gaps of 10 and the top padding of 20 make 730; the tenth row
    // adds neither its height nor a gap.
    EXPECT_NEAR(crt->rect().height, 20 + 9 * 70 + 8 * 10, 1e-3f);
    Rect r3 = rows[3]->worldRect();
    // Each row takes 70 + 10 = 80, so row 3 has its top at 1920 - 20 - 240 = 1660. Once row 0 is
    // hidden, only two rows are above it and the top rises to 1740.
    EXPECT_NEAR(r3.yMax(), 1920 - 20 - 3 * 80, 1e-3f);
    EXPECT_NEAR(r3.width, 1080, 1e-3f) << "stretched across";
    rows[0]->gameObject().SetActive(false);
    EXPECT_NEAR(rows[3]->worldRect().yMax(), 1920 - 20 - 2 * 80, 1e-3f) << "the column closes up";
}

TEST(FitToScreenScale, ShrinksOnlyWhatDoesNotFit) {
    struct Case {
        Vector2 content, visible;
        float expected;
    };
    // The margin of 40 comes off both ends of each side, and the smaller ratio wins, capped at 1.
    // At 1920x1080 the width would allow 1840 / 900 = 2.04 but the height only 1000 / 1300 = 0.77.
    // Empty content gives 1 instead of a division by zero.
    const Case cases[] = {
        {{900, 1300}, {1080, 1920}, 1.0f},               // a portrait phone: as built
        {{900, 1300}, {1920, 1080}, (1080 - 80) / 1300.0f},  // landscape: the height decides
        {{900, 1300}, {700, 3000}, (700 - 80) / 900.0f},   // very narrow: the width decides
        {{0, 0}, {100, 100}, 1.0f},                        // nothing to fit
    };
    for (const Case& c : cases)
        EXPECT_NEAR(zorvik::FitToScreen::ScaleFor(c.content, c.visible, 40), c.expected, 1e-5f)
            << c.visible.x << "x" << c.visible.y;
}

// Each kind of change a screen makes marks its canvas: the canvas is laid out on the next
// frame (and only then), and a canvas beside it that nothing touched is not laid out at all.
TEST_F(UiTest, EveryKindOfChangeIsLaidOutOnTheNextFrameAndAnUntouchedCanvasIsNot) {
    Canvas& touched = MakeCanvas(0);
    Canvas& untouched = MakeCanvas(1);
    Image& panel = UIFactory::CreateImage(&touched.transform(), "Panel", Color::white(), {400, 400});
    Text& label = UIFactory::CreateText(&panel.transform(), "Label", "3", 40);
    GameObject& list = UIFactory::CreateUIObject("List", &touched.transform());
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    list.AddComponent<ContentSizeFitter>();
    UIFactory::CreateImage(&list.transform(), "Row0", Color::white(), {200, 50});
    UIFactory::CreateImage(&list.transform(), "Row1", Color::white(), {200, 50});
    ScrollRect& scroll = UIFactory::CreateScrollView(&touched.transform(), "Scroll", {300, 300});
    // Content taller than the 300-unit view gives the scrolling case below a distance to move;
    // content that fits would leave its position unchanged.
    scroll.content()->SetSizeWithCurrentAnchors(1, 900);
    UIFactory::CreateImage(&untouched.transform(), "Other", Color::white(), {100, 100});
    RectTransform* panelRect = panel.GetComponent<RectTransform>();

    // The cases run in order on one tree and build on each other: the activation undoes the
    // deactivation, and the alpha case needs the CanvasGroup added just before it. Each must also
    // make a real change, so a new case has to differ from the state the earlier ones leave.
    struct Case {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"a size", [&] { panelRect->SetSizeDelta({500, 300}); }},
        {"an anchored position", [&] { panelRect->SetAnchoredPosition({30, 40}); }},
        {"a scale animated on the transform", [&] { panel.transform().SetLocalScale({0.5f, 0.5f, 1}); }},
        {"a text", [&] { label.SetText("2"); }},
        {"a font size", [&] { label.SetFontSize(60); }},
        {"a deactivation", [&] { label.gameObject().SetActive(false); }},
        {"an activation", [&] { label.gameObject().SetActive(true); }},
        {"a sibling order", [&] { list.transform().SetAsFirstSibling(); }},
        {"a layout group's spacing", [&] { group.SetSpacing(12); }},
        {"a new row in a layout group", [&] { UIFactory::CreateImage(&list.transform(), "Row2", Color::white(), {200, 50}); }},
        {"a row taken away", [&] { DestroyImmediate(list.transform().GetChild(0).gameObject()); }},
        {"a scroll view scrolled", [&] { scroll.SetVerticalNormalizedPosition(0.25f); }},
        {"a graphic disabled", [&] { panel.SetEnabled(false); }},
        {"a raycast target turned off", [&] { label.SetRaycastTarget(false); }},
        {"a canvas group faded", [&] { panel.gameObject().AddComponent<CanvasGroup>(); }},
        {"a group's alpha", [&] { panel.GetComponent<CanvasGroup>()->SetAlpha(0.5f); }},
        {"a re-parented object", [&] { label.transform().SetParent(&list.transform(), false); }},
    };
    // Lets the passes owed to building the tree run first, so that they are not counted for the
    // first case.
    Frame(2);
    for (const Case& c : cases) {
        const std::uint64_t before = touched.layoutPasses(), other = untouched.layoutPasses();
        c.make();
        Frame();
        // A setter whose readers expect the new place at once may lay out before the frame.
        const std::uint64_t after = touched.layoutPasses();
        EXPECT_GT(after, before) << c.change << " is laid out by the next frame";
        // Extra frames with nothing changed: a canvas that stayed marked after its pass would be
        // laid out again here and raise the count.
        Frame(3);
        EXPECT_EQ(touched.layoutPasses(), after) << "after " << c.change << ", an unchanged canvas waits";
        EXPECT_EQ(untouched.layoutPasses(), other) << c.change << " on another canvas";
    }

    // The canvas's scale follows the screen: both are laid out again, once.
    const std::uint64_t a = touched.layoutPasses(), b = untouched.layoutPasses();
    Screen::SetSize(960, 540);
    Frame(3);
    // Exactly one pass in three frames: the new size marks each canvas once, and the later frames
    // find nothing to do.
    EXPECT_EQ(touched.layoutPasses(), a + 1);
    EXPECT_EQ(untouched.layoutPasses(), b + 1);
}

// With the pointer still and nothing changed, the hover is not looked for again; a change
// under the still pointer is seen on the next frame.
TEST_F(UiTest, TheHoverIsFoundAgainOnlyWhenThePointerOrTheTreeMoves) {
    Canvas& canvas = MakeCanvas();
    Image& back = UIFactory::CreateImage(&canvas.transform(), "Back", Color::white(), {400, 400});
    // The pointer is placed once and then left alone, so each change of hover up to the last step
    // can only come from the tree.
    Input::PointerMoved({540, 960});
    Frame(2);
    EventSystem& events = ui().eventSystem();
    ASSERT_EQ(events.hoveredGameObject(), &back.gameObject());
    const std::uint64_t tests = events.hitTests();
    Frame(5);
    EXPECT_EQ(events.hitTests(), tests) << "a still pointer over an unchanged tree";

    Image& front = UIFactory::CreateImage(&canvas.transform(), "Front", Color::white(), {100, 100});
    Frame();
    EXPECT_EQ(events.hoveredGameObject(), &front.gameObject()) << "a widget that appears under the pointer";
    // Front now spans 790..890 across and no longer covers the pointer at 540, which uncovers
    // Back.
    front.GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
    Frame();
    EXPECT_EQ(events.hoveredGameObject(), &back.gameObject()) << "a widget that moves away";
    back.gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(events.hoveredGameObject(), nullptr) << "a widget hidden";
    Input::PointerMoved({540 + 300, 960});
    Frame();
    EXPECT_EQ(events.hoveredGameObject(), &front.gameObject()) << "the pointer moved";
}

namespace {
// Every rectangle of `a` against the one in the same place of `b`, a tree of the same shape.
void ExpectSameRects(const Transform& a, const Transform& b, const std::string& what) {
    // Of gives null for an object without a rectangle. Such an object is passed over, provided its
    // counterpart has none either, but its children are still compared.
    const RectTransform* ra = RectTransform::Of(a.gameObject());
    const RectTransform* rb = RectTransform::Of(b.gameObject());
    ASSERT_EQ(ra == nullptr, rb == nullptr) << what;
    if (ra) {
        const Rect x = ra->worldRect(), y = rb->worldRect();
        EXPECT_TRUE(std::abs(x.x - y.x) < 1e-3f && std::abs(x.y - y.y) < 1e-3f && std::abs(x.width - y.width) < 1e-3f &&
                    std::abs(x.height - y.height) < 1e-3f)
            << what << ": " << a.gameObject().name() << " at " << x.x << "," << x.y << " " << x.width << "x"
            << x.height << ", laid out whole " << y.x << "," << y.y << " " << y.width << "x" << y.height;
    }
    // A failed ASSERT returns from this call only, so siblings are still compared; it also keeps
    // GetChild(i) within range for b.
    ASSERT_EQ(a.childCount(), b.childCount()) << what;
    for (int i = 0; i < a.childCount(); ++i) ExpectSameRects(a.GetChild(i), b.GetChild(i), what);
}
}  // namespace

// A pass walks only what changed: after each change the canvas must hold the rectangles
// a copy of it laid out whole holds, whatever the change and wherever the changed part
// was marked before (a subtree changed outside any canvas comes in with marks of its own).
TEST_F(UiTest, ThePartOfACanvasLaidOutAgainEndsWhereAWholeLayoutWould) {
    Canvas& canvas = MakeCanvas();
    GameObject& panel = UIFactory::CreateUIObject("Panel", &canvas.transform());
    RectTransform& panelRect = *RectTransform::Of(panel);
    panelRect.SetSizeDelta({600, 900});
    GameObject& list = UIFactory::CreateUIObject("List", &panel.transform());
    list.AddComponent<VerticalLayoutGroup>().SetSpacing(10);
    list.AddComponent<ContentSizeFitter>();
    std::vector<Image*> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(&UIFactory::CreateImage(&list.transform(), "Row" + std::to_string(i), Color::white(), {200, 50}));
    GameObject& plain = GameObject::Create("Plain", &panel.transform());  // no rectangle: passes the panel's through
    Image& inPlain = UIFactory::CreateImage(&plain.transform(), "InPlain", Color::white(), {50, 50});
    // These anchors follow the size of the parent area, so a change to the panel has to travel
    // through Plain to reach this image, although Plain has nothing of its own to lay out.
    RectTransform::Of(inPlain.gameObject())->SetAnchors({0, 0}, {1, 0.5f});
    Text& label = UIFactory::CreateText(&rows[2]->transform(), "Label", "12", 30);
    // With no parent this subtree belongs to no canvas until a later case brings it in.
    GameObject& outside = UIFactory::CreateUIObject("Outside", nullptr);
    UIFactory::CreateImage(&outside.transform(), "OutsideChild", Color::white(), {30, 30});
    Frame(2);

    struct Case {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"a panel's size", [&] { panelRect.SetSizeDelta({700, 800}); }},
        {"a row's size in a fitted column", [&] { RectTransform::Of(rows[1]->gameObject())->SetSizeDelta({200, 90}); }},
        {"a row deactivated", [&] { rows[0]->gameObject().SetActive(false); }},
        {"a row moved to the end", [&] { rows[3]->transform().SetAsFirstSibling(); }},
        {"a Transform moved directly", [&] { label.transform().SetLocalPosition({15, -5, 0}); }},
        {"a scale on the panel", [&] { panel.transform().SetLocalScale({0.5f, 0.75f, 1}); }},
        {"a text", [&] { label.SetText("1,234,567"); }},
        {"the panel's anchors, under a plain object's child", [&] { panelRect.SetAnchors({0.1f, 0.1f}, {0.9f, 0.6f}); }},
        {"a subtree changed outside any canvas, then brought in",
         [&] {
             // Both sizes are set while no canvas is above them. SetParent with false keeps the
             // local values, so the canvas that takes them in must find both the parent and its
             // child out of date.
             RectTransform::Of(outside.transform().GetChild(0).gameObject())->SetSizeDelta({40, 45});
             RectTransform::Of(outside)->SetSizeDelta({120, 60});
             outside.transform().SetParent(&list.transform(), false);
         }},
        {"a row re-parented out of the column", [&] { rows[1]->transform().SetParent(&panel.transform(), false); }},
        {"a row back in", [&] { rows[1]->transform().SetParent(&list.transform(), false); }},
        {"the screen's size", [&] { Screen::SetSize(720, 1280); }},
    };
    // The changes pile up, so each comparison also covers what earlier partial passes left behind;
    // an error that one pass leaves is not wiped out by a fresh tree.
    for (const Case& c : cases) {
        c.make();
        Frame();
        // The copy is made after the change and has no earlier layout to lean on, so the next
        // frame lays out all of it and gives the reference to compare with.
        GameObject& whole = Instantiate(canvas.gameObject());
        Frame();
        ExpectSameRects(canvas.transform(), whole.transform(), c.change);
        // Removed before the next case, so that each round compares the canvas with a fresh copy
        // of its current state.
        DestroyImmediate(whole);
    }
}

// A score that changes in a large HUD costs the line from its canvas down to it, not a
// walk of every widget; a rectangle that moves costs what lies inside it.
TEST_F(UiTest, APassLooksOnlyAtTheLineDownToWhatChanged) {
    Canvas& canvas = MakeCanvas();
    std::vector<RectTransform*> panels;
    for (int p = 0; p < 10; ++p) {
        GameObject& panel = UIFactory::CreateUIObject("Panel" + std::to_string(p), &canvas.transform());
        panels.push_back(RectTransform::Of(panel));
        for (int i = 0; i < 20; ++i)
            UIFactory::CreateImage(&panel.transform(), "Icon" + std::to_string(i), Color::white(), {40, 40});
    }
    // The score sits three levels below the canvas, inside an icon of the fifth panel, so a walk
    // of the whole tree would stand out clearly against the limits below.
    Text& score = UIFactory::CreateText(&panels[4]->transform().GetChild(7), "Score", "0", 40);
    Frame(2);

    struct Case {
        const char* change;
        std::function<void()> make;
        // An upper limit on rectangles looked at. A new string moves no rectangle, so it allows 0;
        // a moved panel allows 21, itself and its 20 icons.
        std::uint64_t mostVisits;
    } cases[] = {
        {"a score's text", [&] { score.SetText("125"); }, 0},
        {"an icon's size", [&] { RectTransform::Of(panels[2]->transform().GetChild(3).gameObject())->SetSizeDelta({50, 50}); }, 2},
        {"an icon hidden", [&] { panels[8]->transform().GetChild(0).gameObject().SetActive(false); }, 2},
        {"a panel moved, with its icons", [&] { panels[6]->SetAnchoredPosition({10, 20}); }, 21},
    };
    for (const Case& c : cases) {
        const std::uint64_t visits = canvas.layoutVisits();
        c.make();
        Frame();
        (void)score.rectTransform()->worldRect();  // whatever is still pending is laid out now
        // The limit covers the frame and the read above together, so work put off until a
        // rectangle is asked for counts as well.
        EXPECT_LE(canvas.layoutVisits() - visits, c.mostVisits) << c.change;
    }
    const std::uint64_t visits = canvas.layoutVisits();
    Screen::SetSize(720, 1280);
    Frame();
    // Ten panels of 21 rectangles and the canvas make 211. This lower bound also shows that the
    // counter does count, without which the upper limits above would hold for nothing.
    EXPECT_GE(canvas.layoutVisits() - visits, 10u * 21u + 1u) << "a new screen size looks at everything";
}
