// Rendering under a real (or virtual) display. These tests open a window and
// skip when no display can be opened.

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "content/GalleryScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Png.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScreenCapture.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameWindow.h"
#include "platform/services/Sharing.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

using namespace zorvik;

namespace {

// Draws small scenes in a real window and checks the colour of single pixels read back from the
// frame. The fixture ties an Engine to a window's renderer; Frames runs the engine and leaves the
// last frame in a shared buffer, which At and AtObject then sample. A test therefore builds or
// changes its scene first, calls Frames next and samples last, since samples show the scene as it
// was at the latest Frames call. Expected colours come from unlit materials, from differences
// between channels, or from RenderSettings::SkyColor worked out on the CPU for the same screen
// point.
struct Pixel {
    int r, g, b;
};

// The engine's RenderModule holds a bare pointer to the renderer inside the window, so the pointer
// is set once the window is open and cleared before it closes.
class WindowRender : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, but gtest still calls TearDown, which must
    // cope with a window that never opened.
    void SetUp() override {
        std::string why;
        WindowOptions o;
        // Without vsync the frames need not wait for the display's refresh.
        o.vsync = false;
        // Multisampling would blend colours along edges, while these tests compare single pixels,
        // one of them right beside a panel's edge.
        o.multisample = false;
        if (!window.Open(o, &why)) GTEST_SKIP() << "no display to render to: " << why;
        engine.GetModule<RenderModule>()->SetBackend(&window.renderer());
    }
    void TearDown() override {
        // The module lets go of the renderer while the window still exists. After a skip no
        // backend was set, so there is nothing to clear.
        if (window.isOpen()) engine.GetModule<RenderModule>()->SetBackend(nullptr);
        window.Close();
        // The render settings are static and outlive the fixture; a skybox set by one test would
        // otherwise carry over into the next.
        RenderSettings::Reset();
    }
    // Runs n frames at a fixed step of 1/60 s, whatever the real time taken, and reads back the
    // last one. With n = 3 the first two are presented and the third is kept for reading.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window.PumpEvents(engine);
            engine.Frame(1.0f / 60.0f);
            // The last frame is not presented before it is read, because a buffer swap leaves the
            // back buffer's contents undefined.
            if (i + 1 < n) window.Present();
        }
        // A failed ASSERT in a helper leaves only the helper, so the calling test would carry on.
        ASSERT_TRUE(window.renderer().ReadPixels(pixels, width, height));
    }
    // Screen point with y from the bottom, as cameras give them.
    Pixel At(Vector3 screen) const {
        // Rows are stored from the top while screen y counts from the bottom, hence the flip: in a
        // frame 100 high, y = 0 reads row 99 and y = 98 reads row 1. Fractions are cut off, and
        // the point must lie inside the frame.
        int x = static_cast<int>(screen.x), y = height - 1 - static_cast<int>(screen.y);
        // Each pixel takes four bytes; the fourth, alpha, is left out of the result.
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Samples where the object's origin projects through the main camera, so that point must be on
    // screen with nothing in front of it.
    Pixel AtObject(const char* name) const {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return At(Camera::main()->WorldToScreenPoint(go->transform().position()));
    }

    Engine engine;
    GameWindow window;
    // The latest frame read by Frames, top row first. Width and height are filled in with it and
    // stay 0 until then.
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

// The position is local to the parent, so a mirrored parent moves the quad as well as flipping it.
// Being unlit, the quad shows its plain colour with no light in the scene.
MeshRenderer& UnlitQuad(const char* name, Vector3 pos, Color c, Transform* parent = nullptr) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetLocalPosition(pos);
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.mesh = PrimitiveType::Quad;
    r.SetSharedMaterial(Material::Create(c, ShaderKind::Unlit));
    return r;
}

// Stands five units back on z from the quads, which the tests put at z = 0. The tag marks it as
// the camera that Camera::main() is to find, and the black background makes a missing quad read as
// 0 in each channel.
Camera& BlackCamera(Transform* parent = nullptr) {
    GameObject& cam = GameObject::Create("Cam", parent);
    cam.SetTag("MainCamera");
    cam.transform().SetLocalPosition({0, 0, -5});
    Camera& c = cam.AddComponent<Camera>();
    c.clearFlags = CameraClearFlags::SolidColor;
    c.backgroundColor = Color::black();
    return c;
}

}  // namespace

TEST_F(WindowRender, GalleryShowsEachPrimitiveInItsColour) {
    engine.world().RegisterScene(kGallerySceneName, BuildGalleryScene);
    engine.world().LoadSceneImmediate(kGallerySceneName);
    Frames(3);
    ASSERT_EQ(width, Screen::width());

    std::set<int> colours;
    // Takes one pixel in 37 and packs its channels into one number, so 0xC0, 0x4F, 0xD0 becomes
    // 0xC04FD0. A frame of one flat colour would leave a single entry in the set.
    for (std::size_t i = 0; i < pixels.size(); i += 4 * 37) colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 200u) << "the frame looks blank";

    Pixel box = AtObject("Box"), sphere = AtObject("Sphere"), cyl = AtObject("Cylinder");
    // Shading changes how bright the lit shapes are, so the checks compare channels with each
    // other instead of asking for exact values.
    EXPECT_GT(box.r, box.g + 60);
    EXPECT_GT(box.r, box.b + 60);
    EXPECT_GT(sphere.g, sphere.r + 40);
    EXPECT_GT(sphere.g, sphere.b + 40);
    EXPECT_GT(cyl.b, cyl.r + 60);
    EXPECT_GT(cyl.b, cyl.g + 30);
    Pixel cone = AtObject("Cone");
    EXPECT_GT(cone.r, cone.b + 80);
    EXPECT_GT(cone.g, cone.b + 80);
    // The quad is unlit: its pixels are its colour (0xC04FD0) whatever the light.
    Pixel quad = AtObject("Quad");
    // 0xC0 is 192, so red from 186 to 198 passes.
    EXPECT_NEAR(quad.r, 0xC0, 6);
    EXPECT_NEAR(quad.g, 0x4F, 6);
    EXPECT_NEAR(quad.b, 0xD0, 6);
    Pixel mirrored = AtObject("MirroredBox");
    EXPECT_GT(mirrored.r, mirrored.g);
    EXPECT_GT(mirrored.g, mirrored.b + 10);
    // The sky at the top is the blue end of the gradient rather than the warm one.
    Pixel sky = At({static_cast<float>(width / 2), static_cast<float>(height - 2), 0});
    EXPECT_GT(sky.b, sky.r);

    const char* dir = std::getenv("ZORVIK_TEST_TMP");
    std::filesystem::path folder = std::filesystem::path(dir ? dir : "/tmp") / "runtime";
    std::filesystem::create_directories(folder);
    std::string path = (folder / "gallery-test.png").string();
    // Nothing is drawn between Frames and this capture, so the file and the pixel buffer describe
    // the same frame.
    ASSERT_TRUE(ScreenCapture::WriteCurrentFrame(path));
    int w = 0, h = 0;
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(ReadPng(path, w, h, read));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    // PNG is lossless, so the bytes can be compared exactly; flipped rows or changed channels
    // would show up here.
    EXPECT_EQ(read, pixels) << "the PNG holds the frame, top row first";
}

TEST_F(WindowRender, ASharedScreenshotIsAPngOfTheFrameInThePicturesFolder) {
    engine.world().RegisterScene(kGallerySceneName, BuildGalleryScene);
    engine.world().LoadSceneImmediate(kGallerySceneName);
    Frames(3);
    const char* dir = std::getenv("ZORVIK_TEST_TMP");
    const std::filesystem::path pictures = std::filesystem::path(dir ? dir : "/tmp") / "runtime-pictures";
    // Clears what an earlier run left, so that an old picture cannot satisfy the checks below.
    std::filesystem::remove_all(pictures);
    std::filesystem::create_directories(pictures);
    // The variable is set around the share call alone, so later tests in this process do not
    // inherit the folder.
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    const ShareResult shared = Sharing::ShareScreenshot("QuarnStudio_ZorvikScreenshot", "Have a Nice Day!", "");
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(shared.error, "");
    // The test makes only the pictures folder; the Zorvik folder inside it has to come from
    // sharing.
    EXPECT_EQ(shared.folder, (pictures / "Zorvik").string());
    EXPECT_EQ(shared.path, (pictures / "Zorvik" / "QuarnStudio_ZorvikScreenshot.png").string());
    int w = 0, h = 0;
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(ReadPng(shared.path, w, h, read));
    EXPECT_EQ(read, pixels);
    std::filesystem::remove_all(pictures);
}

TEST_F(WindowRender, MirroredPivotStillShowsItsFrontFaces) {
    BlackCamera();
    // A quad has one side only: drawn with the wrong winding it would vanish.
    GameObject& pivot = GameObject::Create("Pivot");
    // A negative scale on one axis is a reflection, which reverses the winding of each triangle
    // below this pivot.
    pivot.transform().SetLocalScale({-1, 1, 1});
    UnlitQuad("MirroredQuad", {-1, 0, 0}, Color(1, 1, 1), &pivot.transform());   // ends up at x = +1
    // The unmirrored control, at world x = -1: it must stay visible too, so reversing the winding
    // for everything would not pass.
    UnlitQuad("PlainQuad", {-1, 0, 0}, Color(0, 1, 0));
    GameObject& box = GameObject::Create("MirroredBox", &pivot.transform());
    // On the pivot's axis x stays 0, and the raised y keeps the box clear of the two quads.
    box.transform().SetLocalPosition({0, 1.2f, 0});
    box.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    MeshRenderer& r = box.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(Material::Create(Color(1, 0, 0), ShaderKind::Unlit));
    Frames(2);

    Pixel m = AtObject("MirroredQuad");
    EXPECT_GT(m.r, 240);
    EXPECT_GT(m.g, 240);
    EXPECT_GT(m.b, 240);
    Pixel p = AtObject("PlainQuad");
    EXPECT_GT(p.g, 240);
    EXPECT_LT(p.r, 20);
    Pixel b = AtObject("MirroredBox");
    EXPECT_GT(b.r, 240);
    EXPECT_LT(b.g, 20);
}

TEST_F(WindowRender, MirroredCameraPivotMirrorsThePicture) {
    GameObject& pivot = GameObject::Create("CameraPivot");
    // The camera sits at x = 0 under the pivot, so the mirroring leaves its position alone and
    // flips only its sideways axis.
    pivot.transform().SetLocalScale({-1, 1, 1});
    BlackCamera(&pivot.transform());
    UnlitQuad("RightQuad", {1.5f, 0, 0}, Color(1, 0, 0));
    Frames(2);
    Vector3 s = Camera::main()->WorldToScreenPoint({1.5f, 0, 0});
    EXPECT_LT(s.x, width / 2.0f) << "world +x shows on the left";
    Pixel q = At(s);
    EXPECT_GT(q.r, 240) << "the quad is not culled";
    // The same distance on the other side of the centre, where the quad would appear if the
    // picture were not mirrored; it must be background.
    Pixel other = At({static_cast<float>(width) - s.x, s.y, 0});
    EXPECT_LT(other.r, 20);
}

// The scene is left unshaded under opaque UI (and not drawn at all under a panel that covers
// the screen), which must never show: around and through the panels it is as always, and
// the frame a panel goes shows the scene again.
TEST_F(WindowRender, OpaqueUiHidesTheSceneOnlyWhereItCovers) {
    BlackCamera();
    // Large enough to fill the view, so a pixel without UI over it must be pure red.
    UnlitQuad("Red", {0, 0, 0}, Color{1, 0, 0}).transform().SetLocalScale({40, 40, 1});
    Canvas& canvas = UIFactory::CreateCanvas("Canvas");
    Image& left = UIFactory::CreateImage(&canvas.transform(), "Left", Color{0, 0, 1, 1}, {0, 0});
    left.rectTransform()->SetAnchors({0, 0}, {0.5f, 1});
    // With no size added, the panel's rectangle is exactly its anchors: the left half of the
    // screen at full height.
    left.rectTransform()->SetSizeDelta({0, 0});
    // Half transparent over the upper right quarter, which leaves the lower right quarter free of
    // UI.
    Image& glass = UIFactory::CreateImage(&canvas.transform(), "Glass", Color{0, 1, 0, 0.5f}, {0, 0});
    glass.rectTransform()->SetAnchors({0.5f, 0.5f}, {1, 1});
    glass.rectTransform()->SetSizeDelta({0, 0});
    Frames(3);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Pixel covered = At({w * 0.25f, h * 0.5f, 0}), open = At({w * 0.75f, h * 0.25f, 0}), through = At({w * 0.75f, h * 0.75f, 0});
    EXPECT_TRUE(covered.b > 240 && covered.r < 10) << "the opaque panel";
    EXPECT_TRUE(open.r > 240 && open.g < 10 && open.b < 10) << "the scene beside it";
    // Half of red 255 plus half of green 255 gives about 128 in both channels. If the scene were
    // left out under this panel, red would be missing.
    EXPECT_NEAR(through.r, 128, 8) << "the scene through the half-clear panel";
    EXPECT_NEAR(through.g, 128, 8);
    Pixel edge = At({w * 0.5f + 1, h * 0.25f, 0});
    EXPECT_GT(edge.r, 240) << "the first pixel past the panel's edge is the scene's";

    Image& all = UIFactory::CreateImage(&canvas.transform(), "All", Color{1, 1, 1, 1}, {0, 0});
    all.rectTransform()->Stretch();
    Frames(2);
    Pixel white = At({w * 0.75f, h * 0.25f, 0});
    EXPECT_TRUE(white.r > 250 && white.g > 250 && white.b > 250) << "a panel over the whole screen";
    all.gameObject().SetActive(false);
    // Just one frame is run, so a scene that came back a frame late would fail.
    Frames(1);
    open = At({w * 0.75f, h * 0.25f, 0});
    EXPECT_TRUE(open.r > 240 && open.g < 10 && open.b < 10) << "the scene, the frame the panel went";
}

// The sky shows the colour RenderSettings::SkyColor gives for each pixel's way out, with the
// maps' exponent of 1 (drawn without a power) and others.
TEST_F(WindowRender, TheSkyShowsItsGradientAtEveryExponent) {
    GameObject& cam = GameObject::Create("Cam");
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::Skybox;
    camera.fieldOfView = 70;
    cam.transform().SetLocalEulerAngles({-20, 0, 0});  // looking a little up: horizon and sky in view
    for (float exponent : {1.0f, 0.45f, 2.5f}) {
        RenderSettings::SetSkybox(Material::CreateSky(Color::Hex(0x2050C0), Color::Hex(0xF0D090)));
        RenderSettings::skybox()->skyExponent = exponent;
        Frames(2);
        for (float y : {0.1f, 0.45f, 0.6f, 0.95f}) {
            const Vector3 screen{static_cast<float>(width) * 0.3f, static_cast<float>(height) * y, 0};
            // The expected colour follows the ray through the same screen point, so the drawn sky
            // is held against the CPU's formula. The tolerance of 3 steps in 255 leaves room for
            // rounding and for the point not being the pixel's exact centre.
            const Color want = RenderSettings::SkyColor(camera.ScreenPointToRay(screen).direction);
            const Pixel got = At(screen);
            EXPECT_NEAR(got.r, want.r * 255, 3) << "exponent " << exponent << " at " << y;
            EXPECT_NEAR(got.g, want.g * 255, 3) << "exponent " << exponent << " at " << y;
            EXPECT_NEAR(got.b, want.b * 255, 3) << "exponent " << exponent << " at " << y;
        }
    }
}

// Below the horizon the sky is its bottom colour without being shaded; above it the gradient
// must show wherever the horizon lies on the screen: level, tilted by a roll, off the top or
// the bottom, and in a view that is only part of the window.
TEST_F(WindowRender, TheSkyShowsItsGradientWhereverTheHorizonFalls) {
    GameObject& cam = GameObject::Create("Cam");
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::Skybox;
    camera.fieldOfView = 60;
    RenderSettings::SetSkybox(Material::CreateSky(Color::Hex(0x2050C0), Color::Hex(0xF0D090)));
    struct Case {
        const char* what;
        Vector3 angles;
        Rect viewport;
    } cases[] = {
        {"level", {0, 0, 0}, {0, 0, 1, 1}},
        {"looking down: the horizon near the top", {15, 0, 0}, {0, 0, 1, 1}},
        {"looking down past the top: no gradient at all", {70, 0, 0}, {0, 0, 1, 1}},
        {"looking up: the horizon near the bottom", {-25, 0, 0}, {0, 0, 1, 1}},
        {"looking straight up: sky everywhere", {-90, 0, 0}, {0, 0, 1, 1}},
        {"rolled: a tilted horizon", {-10, 30, 35}, {0, 0, 1, 1}},
        {"rolled on its side: a horizon across the rows", {0, 0, 90}, {0, 0, 1, 1}},
        {"in the upper right quarter of the window", {-15, 0, 10}, {0.5f, 0.5f, 0.5f, 0.5f}},
    };
    // The cases share one camera, so each sets both the angles and the viewport and inherits
    // nothing from the case before.
    for (const Case& c : cases) {
        cam.transform().SetLocalEulerAngles(c.angles);
        camera.rect = c.viewport;
        Frames(2);
        int gradient = 0;
        // An 11 by 11 grid of 121 points, set in from the viewport's borders.
        for (int i = 1; i < 12; ++i)
            for (int j = 1; j < 12; ++j) {
                // Grid points are fractions of the viewport mapped to the window: for the quarter
                // view, i = 6 gives 0.5 + 0.5 * 6 / 12 = 0.75.
                const float fx = c.viewport.x + c.viewport.width * static_cast<float>(i) / 12;
                const float fy = c.viewport.y + c.viewport.height * static_cast<float>(j) / 12;
                const Vector3 screen{static_cast<float>(width) * fx + 0.5f, static_cast<float>(height) * fy + 0.5f, 0};
                const Color want = RenderSettings::SkyColor(camera.ScreenPointToRay(screen).direction);
                const Pixel got = At(screen);
                // Counts the points whose expected blue differs from the bottom colour, that is,
                // where the gradient should be seen.
                gradient += std::abs(want.b - RenderSettings::skybox()->skyBottomColor.b) > 0.01f ? 1 : 0;
                // ASSERT stops at the first wrong point, so one bad case does not report hundreds
                // of failures.
                ASSERT_NEAR(got.r, want.r * 255, 3) << c.what << " at " << fx << ", " << fy;
                ASSERT_NEAR(got.g, want.g * 255, 3) << c.what << " at " << fx << ", " << fy;
                ASSERT_NEAR(got.b, want.b * 255, 3) << c.what << " at " << fx << ", " << fy;
            }
        // Guards the cases themselves: matching colours prove little if the view holds only the
        // flat bottom colour, so the other cases need more than 10 gradient points among the 121.
        if (c.angles.x == 70) EXPECT_EQ(gradient, 0) << c.what;
        else EXPECT_GT(gradient, 10) << c.what << ": the case shows the gradient";
    }
}

TEST_F(WindowRender, ShadersAlsoCompileAsGlslEs300) {
    // Desktop drivers with ES 3 compatibility accept "#version 300 es" shaders,
    // which shows the shader bodies stay inside the common subset.
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) GTEST_SKIP() << "this driver cannot compile GLSL ES";
    // A second renderer, set up in the GL context of the fixture's open window and independent of
    // the one the engine uses.
    gl::GlRenderer es;
    std::string why;
    // EXPECT instead of ASSERT, so Shutdown still runs after a failure, while the window and its
    // context exist.
    EXPECT_TRUE(es.Init(true, &why)) << why;
    es.Shutdown();
}
