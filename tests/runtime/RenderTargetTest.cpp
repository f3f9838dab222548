/*
 * Runs whole engine frames to check cameras that draw into textures, and the UI image that shows a
 * 3D model through such a camera. The first test puts a recording backend into the render module
 * and reads back which target each view had and how many instances it drew. The other two load a
 * model template into a Model3DImage on a canvas and inspect its stage, its camera and its
 * texture. Frames are run between a change and its check, since layout and clean-up are looked at
 * only after a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Model3DImage.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

using namespace zorvik;

namespace {

// Records what each view of a frame drew into, in order.
class RecordingBackend final : public RenderBackend {
public:
    // A null target stands for the screen. The pointer is only compared and does not keep the
    // texture alive.
    struct View {
        const Texture2D* target;
        std::size_t instances;
    };
    std::vector<View> views;
    // Clearing here means the record holds the latest frame only.
    void BeginFrame(int, int) override { views.clear(); }
    void ClearScreen(Color) override {}
    void DrawView(const RenderList& list) override { views.push_back({list.view.target.get(), list.instances.size()}); }
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
};

// Places the camera ten units in front of the origin, where AddBox leaves its boxes, so each box
// is in view and only layers decide what is seen.
Camera& AddCamera(const char* name, float depth) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition({0, 0, -10});
    Camera& c = go.AddComponent<Camera>();
    c.depth = depth;
    return c;
}

MeshRenderer& AddBox(const char* name, int layer) {
    GameObject& go = GameObject::Create(name);
    go.SetLayer(layer);
    return go.AddComponent<MeshRenderer>();
}

// The depths are chosen against the expected order: by depth alone the screen camera at -5 would
// precede the preview at 10. The mask 1u << 30 has just the bit of layer 30, so the preview sees
// the model alone, while the screen camera, whose mask is untouched, sees all three boxes.
TEST(RenderTarget, TargetCamerasDrawFirstAndSeeOnlyTheirLayers) {
    Screen::SetSize(540, 960);
    Engine engine;
    RecordingBackend backend;
    RenderModule& render = *engine.GetModule<RenderModule>();
    render.SetBackend(&backend);
    Camera& screen = AddCamera("Screen", -5);
    Camera& preview = AddCamera("Preview", 10);
    preview.targetTexture = Texture2D::CreateRenderTarget(256, 128);
    preview.cullingMask = 1u << 30;
    AddBox("Scenery", 0);
    AddBox("Scenery2", 0);
    AddBox("Model", 30);
    engine.Frame(1.0f / 60);
    ASSERT_EQ(backend.views.size(), 2u);
    EXPECT_EQ(backend.views[0].target, preview.targetTexture.get()) << "into the texture before the screen, whatever the depth";
    EXPECT_EQ(backend.views[0].instances, 1u) << "the preview sees its layer only";
    EXPECT_EQ(backend.views[1].target, nullptr);
    EXPECT_EQ(backend.views[1].instances, 3u);
    EXPECT_EQ(preview.pixelWidth(), 256) << "the viewport is the texture's";
    EXPECT_FLOAT_EQ(preview.aspect(), 2.0f);
    EXPECT_EQ(screen.pixelWidth(), 540);
    // The backend is declared after the engine and so is destroyed before it. Detaching it keeps
    // the module from holding a pointer to a dead object.
    render.SetBackend(nullptr);
}

TEST(RenderTarget, ModelImageShowsACopyOnItsOwnStageAndFreesIt) {
    Screen::SetSize(540, 960);
    Engine engine;
    GameObject& model = World::Current().CreateTemplate("Model");
    model.AddComponent<MeshRenderer>();
    Canvas& canvas = UIFactory::CreateCanvas("Canvas");
    GameObject& ui = UIFactory::CreateUIObject("Preview", &canvas.transform());
    RawImage& raw = ui.AddComponent<RawImage>();
    Model3DImage& image = ui.AddComponent<Model3DImage>();
    image.LoadModel(model, {0, 180, 0}, {0.2f, 0}, 35, -3.5f);
    ASSERT_NE(image.model(), nullptr);
    EXPECT_EQ(image.model()->layer(), Model3DImage::kStageLayer);
    ASSERT_TRUE(raw.texture());
    EXPECT_TRUE(raw.texture()->isRenderTarget());
    EXPECT_EQ(image.stageCamera()->targetTexture, raw.texture());
    EXPECT_LT(image.model()->transform().position().y, -500) << "out of sight of the scene's cameras";
    // The offset and distance given to LoadModel become the camera's local position on the stage:
    // x 0.2 and z -3.5.
    Vector3 eye = image.stageCamera()->transform().localPosition();
    EXPECT_FLOAT_EQ(eye.x, 0.2f);
    EXPECT_FLOAT_EQ(eye.z, -3.5f);
    EXPECT_FLOAT_EQ(image.stageCamera()->fieldOfView, 35);
    // A second model replaces the first: the stage holds its camera and one model.
    image.LoadModel(model, {}, {}, 40, -4);
    engine.Frame(1.0f / 60);
    // Two children are the camera and the current model; a third would mean that the first model
    // was left behind.
    EXPECT_EQ(image.model()->transform().parent()->childCount(), 2);
    EXPECT_FLOAT_EQ(image.stageCamera()->fieldOfView, 40);
    // Destroying the UI object is all a user has to do: the stage, found by name, must be gone
    // after the next frame.
    Destroy(ui);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(GameObject::Find("Model3DImage_Stage"), nullptr);
}

// The target is drawn at the picture's size on screen (in sixteenths of the largest size
// asked, so both sides keep the texture's proportions), never above that largest size.
TEST(RenderTarget, AModelImageDrawsItsTargetAtTheSizeItShows) {
    Screen::SetSize(540, 960);
    Engine engine;
    GameObject& model = World::Current().CreateTemplate("Model");
    model.AddComponent<MeshRenderer>();
    Canvas& canvas = UIFactory::CreateCanvas("Canvas");
    GameObject& ui = UIFactory::CreateUIObject("Preview", &canvas.transform());
    ui.AddComponent<RawImage>();
    Model3DImage& image = ui.AddComponent<Model3DImage>();
    // Set before LoadModel, these are the largest size asked. One step is then 16 pixels wide and
    // 8 high.
    image.textureWidth = 256;
    image.textureHeight = 128;
    image.LoadModel(model, {}, {}, 35, -3.5f);
    struct Case {
        Vector2 shown;  // pixels on screen
        int width, height;
    };
    // Each side is divided by its step, rounded up, and the larger result counts for both. For
    // 70x70 the width needs 70/16, so 5 steps, and the height 70/8, so 9 steps, which gives
    // 144x72. The last row repeats the first to show that the target also shrinks after having
    // been at its largest.
    const Case cases[] = {
        {{70, 35}, 80, 40},     // 5/16 covers 70 of 256
        {{70, 70}, 144, 72},    // the taller side decides
        {{1, 1}, 16, 8},        // never below a sixteenth
        {{256, 128}, 256, 128}, // exactly the size asked
        {{500, 250}, 256, 128}, // never above it
        {{70, 35}, 80, 40},     // and down again
    };
    for (const Case& c : cases) {
        RectTransform& rt = *RectTransform::Of(ui);
        engine.Frame(1.0f / 60);
        // Read after a frame so that the canvas has been laid out. The size delta is in canvas
        // units, hence the division: at a scale of 0.5, 70 pixels on screen would need 140 units.
        const float scale = rt.worldScale().x;
        ASSERT_GT(scale, 0.0f);
        rt.SetSizeDelta(c.shown / scale);
        engine.Frame(1.0f / 60);
        EXPECT_NEAR(rt.worldRect().width, c.shown.x, 0.01f);
        const Texture2D& target = *image.texture();
        EXPECT_EQ(target.width(), c.width) << c.shown.x << "x" << c.shown.y;
        EXPECT_EQ(target.height(), c.height) << c.shown.x << "x" << c.shown.y;
        // Holds even for the square 70x70 case, because the target keeps the 2:1 proportions of
        // 256x128 whatever shape is shown.
        EXPECT_FLOAT_EQ(image.stageCamera()->aspect(), 2.0f);
        EXPECT_EQ(image.stageCamera()->pixelWidth(), c.width) << "the stage camera draws the whole target";
    }
}

}  // namespace
