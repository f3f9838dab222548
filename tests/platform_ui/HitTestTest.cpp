/*
 * Builds small canvases of centred images and checks which of them GraphicRaycaster reports under
 * a screen point, and in what order. The fixture sets up three stacked squares; the tests change
 * the tree and ask again. HitsAt joins the names of the hits with commas, so one string comparison
 * checks both membership and order.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/core/World.h"

using namespace zorvik;
using zorvik::testing::UiTest;

namespace {
std::string Names(const std::vector<RaycastResult>& hits) {
    std::string s;
    for (const RaycastResult& h : hits) s += (s.empty() ? "" : ",") + h.gameObject->name();
    return s;
}
std::string HitsAt(Vector2 p) {
    std::vector<RaycastResult> hits;
    GraphicRaycaster::RaycastAll(p, hits);
    return Names(hits);
}
}  // namespace

class HitTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& c = MakeCanvas();
        canvas = &c;
        // Around x = 540 the squares span 240..840, 340..740 and 490..590, so a point 250 to the
        // right, at 790, meets only Back.
        back = &UIFactory::CreateImage(&c.transform(), "Back", Color::white(), {600, 600});
        panel = &UIFactory::CreateImage(&c.transform(), "Panel", Color::white(), {400, 400});
        child = &UIFactory::CreateImage(&panel->transform(), "Child", Color::white(), {100, 100});
    }
    Canvas* canvas = nullptr;
    Image* back = nullptr;
    Image* panel = nullptr;
    Image* child = nullptr;
    const Vector2 centre{540, 960};
};

TEST_F(HitTest, ListsTopMostFirst) {
    EXPECT_EQ(HitsAt(centre), "Child,Panel,Back");
    EXPECT_EQ(HitsAt({540 + 250, 960}), "Back");
    EXPECT_EQ(HitsAt({10, 10}), "");
    // Panel now comes before Back, so Back lies over it; Child moves along with its parent and is
    // still listed ahead of it.
    panel->transform().SetAsFirstSibling();
    EXPECT_EQ(HitsAt(centre), "Back,Child,Panel") << "sibling order decides";
}

TEST_F(HitTest, HigherSortingOrderCanvasesComeFirst) {
    Canvas& top = MakeCanvas(5);
    UIFactory::CreateImage(&top.transform(), "Overlay", Color::white(), {50, 50});
    Canvas& low = MakeCanvas(-1);
    UIFactory::CreateImage(&low.transform(), "Underlay", Color::white(), {50, 50});
    EXPECT_EQ(HitsAt(centre), "Overlay,Child,Panel,Back,Underlay");
    // Overlay and Underlay lie under this same point, so their absence shows that the component's
    // Raycast, unlike the static RaycastAll, stays within one canvas.
    std::vector<RaycastResult> own;
    canvas->GetComponent<GraphicRaycaster>()->Raycast(centre, own);
    EXPECT_EQ(Names(own), "Child,Panel,Back") << "a canvas's hit tester answers for its canvas";
}

TEST_F(HitTest, RaycastTargetInactiveAndDisabledGraphicsAreSkipped) {
    // Turning the panel off as a target must not take its child with it, whereas deactivating its
    // object further down does.
    panel->SetRaycastTarget(false);
    EXPECT_EQ(HitsAt(centre), "Child,Back");
    child->SetEnabled(false);
    EXPECT_EQ(HitsAt(centre), "Back");
    panel->SetRaycastTarget(true);
    child->SetEnabled(true);
    panel->gameObject().SetActive(false);
    EXPECT_EQ(HitsAt(centre), "Back") << "an inactive parent hides its children too";
}

TEST_F(HitTest, CanvasGroupThatDoesNotBlockLetsThePointerThrough) {
    CanvasGroup& g = panel->gameObject().AddComponent<CanvasGroup>();
    g.SetBlocksRaycasts(false);
    EXPECT_EQ(HitsAt(centre), "Back");
    // A nested group cannot turn blocking back on, unless it ignores its parents.
    CanvasGroup& inner = child->gameObject().AddComponent<CanvasGroup>();
    inner.SetBlocksRaycasts(true);
    EXPECT_EQ(HitsAt(centre), "Back");
    inner.SetIgnoreParentGroups(true);
    EXPECT_EQ(HitsAt(centre), "Child,Back");
    g.SetBlocksRaycasts(true);
    g.SetAlpha(0);
    EXPECT_EQ(HitsAt(centre), "Child,Panel,Back") << "alpha alone does not stop hits";
}

TEST_F(HitTest, MaskClipsHitsToItsRectangle) {
    panel->gameObject().AddComponent<RectMask2D>();
    RectTransform* crt = child->GetComponent<RectTransform>();
    crt->SetAnchoredPosition({180, 0});  // 130..230 across the panel's edge at 200
    // 190 is inside the child's span and the mask's edge; 215 is still inside the child but past
    // the edge, so only Back, which reaches 300, is left.
    EXPECT_EQ(HitsAt({540 + 190, 960}), "Child,Panel,Back");
    EXPECT_EQ(HitsAt({540 + 215, 960}), "Back") << "the part outside the mask is not hit";
}

TEST_F(HitTest, NamedButtonCheckSeesTheButtonUnderThePointer) {
    child->gameObject().set_name("MagnetButton");
    std::vector<RaycastResult> hits;
    GraphicRaycaster::RaycastAll(centre, hits);
    EXPECT_TRUE(GraphicRaycaster::AnyHitNamed(hits, {"JumpUpButton", "MagnetButton", "ShieldButton"}));
    // The vector still holds the first call's hits, so the false below also needs RaycastAll to
    // replace them, not append.
    GraphicRaycaster::RaycastAll({540 + 250, 960}, hits);
    EXPECT_FALSE(GraphicRaycaster::AnyHitNamed(hits, {"JumpUpButton", "MagnetButton", "ShieldButton"}));
}

TEST_F(HitTest, ComponentsAddedOrRemovedLaterAreSeen) {
    EXPECT_EQ(HitsAt(centre), "Child,Panel,Back");
    CanvasGroup& g = panel->gameObject().AddComponent<CanvasGroup>();
    g.SetBlocksRaycasts(false);
    EXPECT_EQ(HitsAt(centre), "Back");
    DestroyImmediate(g);
    EXPECT_EQ(HitsAt(centre), "Child,Panel,Back");
    // Taken before the component goes, since child cannot be dereferenced afterwards; the object
    // itself stays and keeps its rectangle.
    GameObject& childObject = child->gameObject();
    DestroyImmediate(*child);
    child = nullptr;
    EXPECT_EQ(HitsAt(centre), "Panel,Back") << "the image is gone";
    childObject.AddComponent<Image>();
    EXPECT_EQ(HitsAt(centre), "Child,Panel,Back") << "a new image on the same object";
}
