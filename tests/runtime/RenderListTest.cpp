/*
 * Builds render lists from small scenes and checks what ends up in them: which renderers are
 * gathered, how they are grouped into batches, in what order, and with which colours. The fixture
 * supplies an engine, a 540x960 screen and one camera. A typical test adds renderers, calls Build
 * with that camera and reads the list's batches and instances. The headless test goes through the
 * engine's own frames and the module's statistics instead, and the last test looks at materials
 * without building a list.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

// The engine is a member, so it is constructed before SetUp creates the first object. The list is
// declared after it and is therefore destroyed first.
class RenderListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        GameObject& cam = GameObject::Create("Cam");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
    }
    // Creates a new material on each call, so two renderers added here never share one unless the
    // test sets it afterwards. The position is local, which matters only when a parent is given.
    MeshRenderer& Add(const char* name, Vector3 pos, Color c = Color::white(), Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent);
        go.transform().SetLocalPosition(pos);
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(Material::Create(c));
        return r;
    }
    Engine engine;
    Camera* camera = nullptr;
    RenderList list;
};

}  // namespace

// The five boxes have separate but equal materials and still have to land in one batch. The sixth
// has the same mesh and colour, but its parent's scale of -1 on x turns its triangles round, so it
// cannot be drawn with the same front face setting.
TEST_F(RenderListFixture, SameMeshIsOneBatchAndMirroredOnesGetTheOtherWinding) {
    for (int i = 0; i < 5; ++i) Add("Box", {static_cast<float>(i) * 0.5f, 0, 0});
    GameObject& pivot = GameObject::Create("Pivot");
    pivot.transform().SetLocalScale({-1, 1, 1});
    Add("Mirrored", {0, 0, 0}, Color::white(), &pivot.transform());
    list.Build(*camera);
    ASSERT_EQ(list.batches.size(), 2u);
    // The order of the two batches is left open, so the plain one is found by its count.
    int plain = list.batches[0].count == 5 ? 0 : 1;
    EXPECT_EQ(list.batches[plain].count, 5);
    EXPECT_EQ(list.batches[1 - plain].count, 1);
    EXPECT_NE(list.batches[0].frontFaceCCW, list.batches[1].frontFaceCCW);
}

// Compares two builds with each other instead of expecting a fixed winding. The second Build also
// has to replace what the first one left in the list.
TEST_F(RenderListFixture, MirroredCameraFlipsTheWindingOfEveryObject) {
    Add("Box", {0, 0, 0});
    list.Build(*camera);
    bool normal = list.batches.at(0).frontFaceCCW;
    camera->transform().SetLocalScale({-1, 1, 1});
    list.Build(*camera);
    EXPECT_NE(list.batches.at(0).frontFaceCCW, normal);
}

// The disabled and inactive boxes stand at x 1 and 2, inside the view, so it is their state and
// not their position that keeps them out.
TEST_F(RenderListFixture, HiddenRenderersAreLeftOut) {
    Add("Shown", {0, 0, 0});
    MeshRenderer& disabled = Add("Disabled", {1, 0, 0});
    disabled.SetEnabled(false);
    MeshRenderer& inactive = Add("Inactive", {2, 0, 0});
    inactive.gameObject().SetActive(false);
    GameObject& tpl = engine.world().CreateTemplate("Template");
    tpl.AddComponent<MeshRenderer>();
    list.Build(*camera);
    EXPECT_EQ(list.instances.size(), 1u);
}

TEST_F(RenderListFixture, RenderersWhollyOutsideTheViewAreLeftOut) {
    // The camera stands at z -10 looking along +z: at the origin the view is about 6.5 wide
    // and 11.5 high (y up to 5.77; 6.06 half a unit further), and it ends 1000 away.
    struct Case {
        const char* what;
        PrimitiveType mesh;
        Vector3 position, scale, euler;
        bool shown;
    } cases[] = {
        {"ahead", PrimitiveType::Box, {0, 0, 0}, {1, 1, 1}, {}, true},
        {"far to the right", PrimitiveType::Box, {20, 0, 0}, {1, 1, 1}, {}, false},
        {"behind the camera", PrimitiveType::Box, {0, 0, -20}, {1, 1, 1}, {}, false},
        {"past the far end", PrimitiveType::Box, {0, 0, 995}, {1, 1, 1}, {}, false},
        {"centre outside, a side reaching in", PrimitiveType::Box, {4, 0, 0}, {3, 1, 1}, {}, true},
        {"a box just above the top", PrimitiveType::Box, {0, 6.8f, 0}, {1, 1, 1}, {}, false},
        {"a cylinder there, twice as tall, reaching in", PrimitiveType::Cylinder, {0, 6.8f, 0}, {1, 1, 1}, {}, true},
        {"a long box turned upright, reaching in", PrimitiveType::Box, {0, 8, 0}, {6, 1, 1}, {0, 0, 90}, true},
        {"the same lying down", PrimitiveType::Box, {0, 8, 0}, {6, 1, 1}, {}, false},
    };
    // The margins are small on purpose. The box at y 6.8 reaches down to 6.3, above the 6.06 limit
    // at its far face, while the cylinder reaches 5.8. The six-long box at y 8 reaches down to 5
    // when upright but only to 7.5 when lying.
    for (const Case& c : cases) {
        MeshRenderer& r = Add(c.what, c.position);
        r.mesh = c.mesh;
        r.transform().SetLocalScale(c.scale);
        r.transform().SetLocalEulerAngles(c.euler);
        list.Build(*camera);
        EXPECT_EQ(list.instances.size(), c.shown ? 1u : 0u) << c.what;
        // Without this, earlier shown cases would stay in the view and the next count would be
        // more than one.
        r.gameObject().SetActive(false);
    }
    // A mirrored camera sees the same things.
    camera->transform().SetLocalScale({-1, 1, 1});
    Add("Left", {-2, 0, 0});
    Add("Far left", {-20, 0, 0});
    list.Build(*camera);
    EXPECT_EQ(list.instances.size(), 1u);
}

// The solid box is the farthest of the three at z 50 and is added second, so neither distance nor
// order of creation alone gives the expected result. Among the two with alpha 0.5, the one at z 20
// precedes the one at z 2.
TEST_F(RenderListFixture, TransparentOnesComeAfterOpaqueFarthestFirst) {
    Add("Near", {0, 0, 2}, Color(1, 0, 0, 0.5f));
    Add("Solid", {0, 0, 50});
    Add("Far", {0, 0, 20}, Color(0, 1, 0, 0.5f));
    list.Build(*camera);
    ASSERT_EQ(list.instances.size(), 3u);
    EXPECT_FALSE(list.batches.front().transparent);
    EXPECT_FLOAT_EQ(list.instances[1].color[1], 1.0f) << "the far one is drawn first";
    EXPECT_FLOAT_EQ(list.instances[2].color[0], 1.0f);
}

TEST_F(RenderListFixture, PerObjectColourTintsASharedMaterial) {
    MaterialRef shared = Material::Create(Color(1, 0.5f, 1));
    MeshRenderer& a = Add("A", {0, 0, 0});
    MeshRenderer& b = Add("B", {1, 0, 0});
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    b.color = Color(0, 1, 1);
    list.Build(*camera);
    ASSERT_EQ(list.instances.size(), 2u);
    // The sum avoids relying on the order of the instances: A keeps the material's red of 1, B
    // multiplies it by 0.
    float reds = list.instances[0].color[0] + list.instances[1].color[0];
    EXPECT_FLOAT_EQ(reds, 1.0f);
    b.material().color = Color(0, 0, 0);
    EXPECT_EQ(shared->color.r, 1.0f) << "material() copies before changing";
}

TEST_F(RenderListFixture, HeadlessRenderModuleGathersOnlyWhenAsked) {
    Add("Box", {0, 0, 0});
    RenderModule& module = *engine.GetModule<RenderModule>();
    engine.RunFrames(2);
    // Two frames have run and the count is still 1, so the statistics describe the latest frame
    // and do not add up.
    EXPECT_EQ(module.stats().views, 1);
    EXPECT_EQ(module.stats().instances, 0) << "nothing draws headless, so nothing is gathered";
    module.SetGatherHeadless(true);
    engine.RunFrames(1);
    EXPECT_EQ(module.stats().views, 1);
    EXPECT_EQ(module.stats().instances, 1);
}

TEST_F(RenderListFixture, AnInstantiatedRendererGetsItsOwnMaterialWhenItAsks) {
    MeshRenderer& original = Add("Original", {0, 0, 0}, Color(1, 0, 0));
    original.material().color = Color(0, 0, 1);   // the original now owns a copy
    MeshRenderer& clone = Instantiate(original);
    EXPECT_EQ(clone.sharedMaterial(), original.sharedMaterial()) << "a copy starts by sharing";
    // The original already owned its material when it was cloned. That ownership must not pass to
    // the clone, or this write would turn the original green as well.
    clone.material().color = Color(0, 1, 0);
    EXPECT_EQ(original.sharedMaterial()->color, Color(0, 0, 1));
    EXPECT_EQ(clone.sharedMaterial()->color, Color(0, 1, 0));
}
