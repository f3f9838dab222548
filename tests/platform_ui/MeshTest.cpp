// What the canvases would draw, checked without a graphics context.

#include <cmath>
#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectMask2D.h"

using namespace zorvik;
using zorvik::testing::UiTest;

// Checks the two ways an outline reaches the mesh: as one quad that samples a sprite, and as four
// shifted copies of a plain rectangle. One image serves both, with its sprite removed halfway.
TEST_F(UiTest, OutlineDrawsFourOffsetSilhouettesUnderTheGraphic) {
    Screen::SetSize(540, 960);  // scale 0.5
    Canvas& canvas = MakeCanvas();
    Image& img = UIFactory::CreateImage(&canvas.transform(), "Icon", Color{1, 0, 0, 1}, {200, 100});
    img.SetSprite(Sprite::Whole(std::make_shared<Texture2D>(4, 4)));
    Outline& o = img.gameObject().AddComponent<Outline>();
    o.SetEffectColor({0.2f, 0.2f, 0.2f, 1});
    // Given in reference units: at scale 0.5 the 4 becomes 2 in the mesh. The checks compare
    // absolute values, so the minus sign plays no part in them.
    o.SetEffectDistance({4, -4});
    UIMesh mesh;
    ui().BuildMesh(mesh);
    // A picture's four silhouettes are one quad the renderer samples four times.
    ASSERT_EQ(mesh.size(), 2u);
    const UIQuad& main = mesh.quads()[1];
    EXPECT_EQ(main.mode, QuadMode::Textured);
    EXPECT_EQ(main.color, (Color{1, 0, 0, 1}));
    const UIQuad& q = mesh.quads()[0];
    EXPECT_EQ(q.mode, QuadMode::Outline) << "silhouettes of the sprite";
    EXPECT_EQ(q.texture, main.texture);
    EXPECT_EQ(q.rect, main.rect);
    EXPECT_EQ(q.color, (Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_NEAR(std::abs(q.outline.x), 2, 1e-4f) << "distance in reference units";
    EXPECT_NEAR(std::abs(q.outline.y), 2, 1e-4f);

    // A plain colour has nothing to sample: its silhouettes are four offset copies.
    img.SetSprite(Sprite{});
    // The same mesh is filled again. Five quads, not seven, means BuildMesh replaces what the mesh
    // held before.
    ui().BuildMesh(mesh);
    ASSERT_EQ(mesh.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        // Quads 0 to 3 are the silhouettes and quad 4 is the image itself, last so that it draws
        // over them.
        const UIQuad& c = mesh.quads()[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.mode, QuadMode::Solid);
        EXPECT_EQ(c.color, (Color{0.2f, 0.2f, 0.2f, 1}));
        EXPECT_NEAR(std::abs(c.rect.x - mesh.quads()[4].rect.x), 2, 1e-4f);
        EXPECT_NEAR(std::abs(c.rect.y - mesh.quads()[4].rect.y), 2, 1e-4f);
    }
}

TEST_F(UiTest, FillsGroupsAndMasksShapeTheQuads) {
    Canvas& canvas = MakeCanvas();
    Image& bar = UIFactory::CreateImage(&canvas.transform(), "Bar", Color::white(), {400, 40});
    bar.SetType(Image::Type::Filled);
    bar.SetFillMethod(Image::FillMethod::Horizontal);
    // The bar is centred on 540 and spans 340 to 740. A quarter of 400 leaves 100, from 640 to
    // 740, and the texture then starts at u = 0.75.
    bar.SetFillAmount(0.25f);
    bar.SetFillOrigin(1);  // from the right
    Image& faded = UIFactory::CreateImage(&canvas.transform(), "Faded", Color{1, 1, 1, 0.8f}, {10, 10});
    faded.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& mask = UIFactory::CreateUIObject("Mask", &canvas.transform());
    // The mask is given no size, so the clip check relies on the width of 100 that a new UI object
    // has; the 300 wide image inside overhangs it.
    mask.AddComponent<RectMask2D>();
    Image& inner = UIFactory::CreateImage(&mask.transform(), "Inner", Color::white(), {300, 300});
    Image& hidden = UIFactory::CreateImage(&canvas.transform(), "Hidden", Color::white(), {10, 10});
    hidden.SetColor(Color::clear());
    (void)inner;

    UIMesh mesh;
    ui().BuildMesh(mesh);
    ASSERT_EQ(mesh.size(), 3u) << "a fully transparent image adds nothing";
    // Quads follow the order in which the objects were created: the bar, the faded image, then the
    // masked one.
    const UIQuad& b = mesh.quads()[0];
    EXPECT_NEAR(b.rect.width, 100, 1e-3f);
    EXPECT_NEAR(b.rect.xMax(), 540 + 200, 1e-3f) << "filled from the right edge";
    EXPECT_NEAR(b.uv.x, 0.75f, 1e-5f);
    EXPECT_NEAR(mesh.quads()[1].color.a, 0.4f, 1e-5f) << "group alpha times colour alpha";
    const UIQuad& m = mesh.quads()[2];
    EXPECT_TRUE(m.clipped);
    EXPECT_NEAR(m.clip.width, 100, 1e-3f) << "clipped to the mask's rectangle";
}

TEST_F(UiTest, AGraphicOnAPlainObjectGetsARectangle) {
    Canvas& canvas = MakeCanvas();
    // Created without the UI factory, so it is adding the Image that has to supply the rectangle.
    GameObject& plain = GameObject::Create("Plain", &canvas.transform());
    Image& img = plain.AddComponent<Image>();
    ASSERT_NE(img.rectTransform(), nullptr);
    EXPECT_NEAR(img.rectTransform()->worldRect().center().x, 540, 1e-3f);
    std::vector<Image*> found;
    plain.GetComponents(found);
    // Gaining a rectangle must not list the image twice among the object's components.
    EXPECT_EQ(found.size(), 1u);
}
