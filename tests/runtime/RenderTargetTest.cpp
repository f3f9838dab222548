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
#include "platform/ui/UIFactory.h"

using namespace zorvik;

namespace {

// Records what each view of a frame drew into, in order.
class RecordingBackend final : public RenderBackend {
public:
    struct View {
        const Texture2D* target;
        std::size_t instances;
    };
    std::vector<View> views;
    void BeginFrame(int, int) override { views.clear(); }
    void ClearScreen(Color) override {}
    void DrawView(const RenderList& list) override { views.push_back({list.view.target.get(), list.instances.size()}); }
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
};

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
    Vector3 eye = image.stageCamera()->transform().localPosition();
    EXPECT_FLOAT_EQ(eye.x, 0.2f);
    EXPECT_FLOAT_EQ(eye.z, -3.5f);
    EXPECT_FLOAT_EQ(image.stageCamera()->fieldOfView, 35);
    // A second model replaces the first: the stage holds its camera and one model.
    image.LoadModel(model, {}, {}, 40, -4);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(image.model()->transform().parent()->childCount(), 2);
    EXPECT_FLOAT_EQ(image.stageCamera()->fieldOfView, 40);
    Destroy(ui);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(GameObject::Find("Model3DImage_Stage"), nullptr);
}

}  // namespace
