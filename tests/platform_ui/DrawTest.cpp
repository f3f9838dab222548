// Draws a frame of widgets into a real GL context (a hidden SDL window, under
// Xvfb on machines without a display) and reads known pixels back.

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The system's video and GL drivers keep a few allocations for the life of the process.
#define ZV_DRIVER_ALLOCATIONS __lsan::ScopedDisabler lsanOff
#else
#define ZV_DRIVER_ALLOCATIONS
#endif

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"

using namespace zorvik;

namespace {

constexpr int kW = 270, kH = 480;  // a quarter of the reference resolution

class GlWindow {
public:
    // profile 0: desktop core 3.3 first, then ES 3.0; 1: ES 3.0 only.
    bool Open(std::string& why, int only = 0) {
        ZV_DRIVER_ALLOCATIONS;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = std::string("no video device: ") + SDL_GetError();
            return false;
        }
        videoUp_ = true;
        struct Attempt {
            int profile, major, minor;
        } attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
        for (const Attempt& a : attempts) {
            if (only == 1 && a.profile != SDL_GL_CONTEXT_PROFILE_ES) continue;
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            window_ = SDL_CreateWindow("ui draw test", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!window_) continue;
            context_ = SDL_GL_CreateContext(window_);
            if (context_) return true;
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        why = std::string("no GL 3.3 or GLES 3.0 context: ") + SDL_GetError();
        return false;
    }
    ~GlWindow() {
        ZV_DRIVER_ALLOCATIONS;
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoUp_ = false;
};

struct Rgba {
    int r, g, b, a;
};

Rgba ReadPixel(int x, int y) {
    unsigned char p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult Near(Rgba got, int r, int g, int b, int tol = 6) {
    auto close = [&](int a, int e) { return a >= e - tol && a <= e + tol; };
    if (close(got.r, r) && close(got.g, g) && close(got.b, b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << r
                                         << "," << g << "," << b << ")";
}

// Places a rectangle by screen pixels (the canvas scale here is exactly 0.25).
void AtPixels(Component& c, float x, float y, float w, float h) {
    RectTransform* rt = c.GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({x * 4, y * 4});
    rt->SetSizeDelta({w * 4, h * 4});
}

class DrawTest : public zorvik::testing::UiTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        std::string why;
        window_ = std::make_unique<GlWindow>();
        if (!window_->Open(why, GetParam())) {
            window_.reset();
            GTEST_SKIP() << "drawing needs a display (run under xvfb-run): " << why;
        }
        UiTest::SetUp();
        Screen::SetSize(kW, kH);
        Screen::SetHasGraphics(true);
    }
    void TearDown() override {
        if (!window_) return;
        ui().ShutdownGraphics();
        Screen::SetHasGraphics(false);
        UiTest::TearDown();
        window_.reset();
    }
    void DrawFrame() {
        ZV_DRIVER_ALLOCATIONS;  // shader compilation in the driver
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Frame();
        glFinish();
    }
    std::unique_ptr<GlWindow> window_;
};

}  // namespace

TEST_P(DrawTest, WidgetsShowTheirColoursAtKnownPixels) {
    if (GetParam() == 1) {
        ASSERT_FALSE(epoxy_is_desktop_gl()) << "the shaders run on a GLES context";
    }
    Canvas& canvas = MakeCanvas();
    Transform* root = &canvas.transform();
    Image& bg = UIFactory::CreateImage(root, "Background", Color{0, 0, 1, 1}, {0, 0});
    bg.GetComponent<RectTransform>()->Stretch();

    UIFactory::CreateImage(root, "Red", Color{1, 0, 0, 1}, {400, 400});  // 100 px, centred

    Image& circle = UIFactory::CreateImage(root, "Circle", Color{0, 1, 0, 1}, {0, 0});
    circle.SetCornerRadius(200);  // 50 px: a full circle
    AtPixels(circle, 0, 0, 100, 100);

    auto quads = std::make_shared<Texture2D>(2, 2);
    quads->SetPixel(0, 0, Color{1, 0, 0, 1});
    quads->SetPixel(1, 0, Color{0, 1, 0, 1});
    quads->SetPixel(0, 1, Color{0, 0, 1, 1});
    quads->SetPixel(1, 1, Color{1, 1, 1, 1});
    quads->Apply();
    Image& sprite = UIFactory::CreateImage(root, "Sprite", Color::white(), {0, 0});
    sprite.SetSprite(Sprite::Whole(quads));
    AtPixels(sprite, 0, 380, 100, 100);

    Image& radial = UIFactory::CreateImage(root, "Radial", Color{1, 1, 0, 1}, {0, 0});
    radial.SetType(Image::Type::Filled);
    radial.SetFillMethod(Image::FillMethod::Radial360);
    radial.SetFillOrigin(2);  // from the top, clockwise: half fills the right side
    radial.SetFillAmount(0.5f);
    AtPixels(radial, 170, 380, 100, 100);

    Image& faded = UIFactory::CreateImage(root, "Faded", Color::white(), {0, 0});
    faded.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    AtPixels(faded, 200, 0, 70, 70);

    GameObject& mask = UIFactory::CreateUIObject("Mask", root);
    mask.AddComponent<RectMask2D>();
    AtPixels(*mask.GetComponent<RectTransform>(), 120, 100, 40, 40);
    Image& clipped = UIFactory::CreateImage(&mask.transform(), "Clipped", Color{1, 0, 1, 1}, {0, 0});
    clipped.GetComponent<RectTransform>()->SetSizeDelta({400, 400});  // 100 px, far past the mask

    Text& text = UIFactory::CreateText(root, "Text", "HHHH", 160, Color::white());
    AtPixels(text, 0, 150, 270, 60);

    DrawFrame();
    EXPECT_GT(ui().renderer().lastFrame().textureUploads, 0u);
    EXPECT_TRUE(Near(ReadPixel(135, 240), 255, 0, 0)) << "solid image";
    EXPECT_TRUE(Near(ReadPixel(150, 300), 0, 0, 255)) << "background outside the red square";
    EXPECT_TRUE(Near(ReadPixel(50, 50), 0, 255, 0)) << "inside the circle";
    EXPECT_TRUE(Near(ReadPixel(3, 3), 0, 0, 255)) << "corner outside the rounded shape";
    EXPECT_TRUE(Near(ReadPixel(25, 455), 255, 0, 0)) << "sprite's top-left texel at the top left";
    EXPECT_TRUE(Near(ReadPixel(75, 455), 0, 255, 0));
    EXPECT_TRUE(Near(ReadPixel(25, 405), 0, 0, 255));
    EXPECT_TRUE(Near(ReadPixel(75, 405), 255, 255, 255));
    EXPECT_TRUE(Near(ReadPixel(245, 430), 255, 255, 0)) << "filled half of the radial image";
    EXPECT_TRUE(Near(ReadPixel(195, 430), 0, 0, 255)) << "empty half";
    EXPECT_TRUE(Near(ReadPixel(235, 35), 128, 128, 255, 8)) << "half-transparent group over blue";
    EXPECT_TRUE(Near(ReadPixel(140, 120), 255, 0, 255)) << "inside the mask";
    EXPECT_TRUE(Near(ReadPixel(165, 120), 0, 0, 255)) << "clipped by the mask";

    int lit = 0;
    for (int x = 0; x < kW; x += 2)
        for (int y = 150; y < 210; y += 2) {
            Rgba p = ReadPixel(x, y);
            lit += (p.r > 200 && p.g > 200 && p.b > 200) ? 1 : 0;
        }
    EXPECT_GT(lit, 20) << "the text's glyphs are drawn in white";

    DrawFrame();
    EXPECT_EQ(ui().renderer().lastFrame().textureUploads, 0u) << "an unchanged frame uploads nothing";
    EXPECT_TRUE(Near(ReadPixel(135, 240), 255, 0, 0));
    text.SetText("HHH");
    DrawFrame();
    EXPECT_EQ(ui().renderer().lastFrame().textureUploads, 0u) << "a changed text of glyphs already in the atlas";
    // A letter no earlier run of this test put in the atlas, which the process keeps.
    text.SetText(GetParam() == 0 ? "HXH" : "HKH");
    DrawFrame();
    EXPECT_EQ(ui().renderer().lastFrame().textureUploads, 1u) << "only the atlas, for the new glyph";
}

// A picture that asks for it gives up its memory copy once uploaded, and draws the same after.
TEST_P(DrawTest, APictureThatGivesUpItsPixelsDrawsFromTheGpuCopy) {
    Canvas& canvas = MakeCanvas();
    Transform* root = &canvas.transform();
    auto picture = std::make_shared<Texture2D>(4, 4);
    picture->Fill(Color{1, 0, 0, 1});
    picture->SetReleasePixelsOnUpload(true);
    Image& image = UIFactory::CreateImage(root, "Picture", Color::white(), {0, 0});
    image.SetSprite(Sprite::Whole(picture));
    AtPixels(image, 20, 20, 60, 60);

    EXPECT_FALSE(picture->pixels().empty()) << "nothing uploaded yet";
    DrawFrame();
    EXPECT_TRUE(picture->pixels().empty()) << "the memory copy went with the upload";
    EXPECT_TRUE(Near(ReadPixel(50, 50), 255, 0, 0));
    picture->Apply();  // a change asked for after the pixels went has nothing to send
    DrawFrame();
    EXPECT_EQ(ui().renderer().lastFrame().textureUploads, 0u);
    EXPECT_TRUE(Near(ReadPixel(50, 50), 255, 0, 0)) << "still drawn from the GPU copy";
}

// A picture kept packed until drawn is unpacked for its one upload, then gives up its pixels.
TEST_P(DrawTest, APackedPictureDrawsAsPaintedAndKeepsOnlyTheGpuCopy) {
    Canvas& canvas = MakeCanvas();
    Transform* root = &canvas.transform();
    auto picture = std::make_shared<Texture2D>(4, 4);
    picture->Fill(Color{0, 0, 1, 1});
    picture->SetReleasePixelsOnUpload(true);
    picture->Pack();
    ASSERT_TRUE(picture->packed());
    Image& image = UIFactory::CreateImage(root, "Picture", Color::white(), {0, 0});
    image.SetSprite(Sprite::Whole(picture));
    AtPixels(image, 20, 20, 60, 60);
    DrawFrame();
    EXPECT_FALSE(picture->packed());
    EXPECT_TRUE(picture->pixels().empty()) << "neither copy is kept once the GPU holds it";
    EXPECT_TRUE(Near(ReadPixel(50, 50), 0, 0, 255));
}

// A picture that shows no pixel (off the screen, or outside its mask) costs neither a draw nor
// an upload, and a frame whose quads did not change sends the GPU no vertices.
TEST_P(DrawTest, QuadsThatShowNothingCostNoDrawAndUnchangedOnesNoUpload) {
    Canvas& canvas = MakeCanvas();
    Transform* root = &canvas.transform();
    auto picture = [](Color c) {
        auto t = std::make_shared<Texture2D>(2, 2);
        t->Fill(c);
        t->Apply();
        return t;
    };
    auto shown = picture(Color{1, 0, 0, 1}), offScreen = picture(Color{0, 1, 0, 1}), masked = picture(Color{0, 0, 1, 1});
    Image& a = UIFactory::CreateImage(root, "Shown", Color::white(), {0, 0});
    a.SetSprite(Sprite::Whole(shown));
    AtPixels(a, 10, 10, 50, 50);
    Image& b = UIFactory::CreateImage(root, "OffScreen", Color::white(), {0, 0});
    b.SetSprite(Sprite::Whole(offScreen));
    AtPixels(b, kW + 5, 10, 50, 50);
    GameObject& mask = UIFactory::CreateUIObject("Mask", root);
    mask.AddComponent<RectMask2D>();
    AtPixels(*mask.GetComponent<RectTransform>(), 100, 100, 40, 40);
    Image& c = UIFactory::CreateImage(&mask.transform(), "Masked", Color::white(), {0, 0});
    c.SetSprite(Sprite::Whole(masked));
    RectTransform* crt = c.GetComponent<RectTransform>();
    crt->SetSizeDelta({160, 160});
    crt->SetAnchoredPosition({400, 0});  // beside the mask, as a scroll view's next page

    DrawFrame();
    const UIRenderStats first = ui().renderer().lastFrame();
    EXPECT_EQ(first.drawCalls, 1u);
    EXPECT_EQ(first.quads, 1u);
    EXPECT_EQ(first.textureUploads, 1u) << "only the picture that shows";
    EXPECT_EQ(first.vertexUploads, 1u);
    EXPECT_TRUE(Near(ReadPixel(35, 35), 255, 0, 0));

    DrawFrame();
    EXPECT_EQ(ui().renderer().lastFrame().vertexUploads, 0u) << "the same quads as the last frame";
    EXPECT_TRUE(Near(ReadPixel(35, 35), 255, 0, 0)) << "drawn from the vertices already sent";
    ui().ShutdownGraphics();  // as when the window's context goes: the next renderer's buffer is new
    DrawFrame();
    EXPECT_EQ(ui().renderer().lastFrame().vertexUploads, 1u) << "a new buffer is sent the same quads";
    EXPECT_TRUE(Near(ReadPixel(35, 35), 255, 0, 0));

    crt->SetAnchoredPosition({0, 0});  // scrolled in
    DrawFrame();
    const UIRenderStats scrolled = ui().renderer().lastFrame();
    EXPECT_EQ(scrolled.drawCalls, 2u);
    EXPECT_EQ(scrolled.textureUploads, 1u) << "the picture scrolled in is sent when it first shows";
    EXPECT_EQ(scrolled.vertexUploads, 1u);
    EXPECT_TRUE(Near(ReadPixel(120, 120), 0, 0, 255));
    EXPECT_TRUE(Near(ReadPixel(35, 35), 255, 0, 0));
}

// Buttons side by side, each a rounded background and a label, take one draw for the
// backgrounds and one for the labels; a quad over one it covers still shows on top.
TEST_P(DrawTest, QuadsThatDoNotOverlapShareDrawsAndOverlappingOnesKeepTheirOrder) {
    Canvas& canvas = MakeCanvas();
    Transform* root = &canvas.transform();
    for (int i = 0; i < 3; ++i) {
        Image& button = UIFactory::CreateImage(root, "Button", Color{0, 0, 1, 1}, {0, 0});
        button.SetCornerRadius(20);
        AtPixels(button, 10.0f + 90.0f * static_cast<float>(i), 10, 80, 50);
        Text& label = UIFactory::CreateText(&button.transform(), "Label", "HH", 120, Color::white());
        label.GetComponent<RectTransform>()->Stretch();
    }
    DrawFrame();
    EXPECT_EQ(ui().renderer().lastFrame().drawCalls, 2u) << "the backgrounds, then the labels";
    EXPECT_EQ(ui().renderer().lastFrame().quads, 3u + 3u * 2u);

    // A red square over the first button's label, and a picture over that: each drawn over what came before.
    Image& cover = UIFactory::CreateImage(root, "Cover", Color{1, 0, 0, 1}, {0, 0});
    AtPixels(cover, 10, 10, 80, 50);
    auto green = std::make_shared<Texture2D>(2, 2);
    green->Fill(Color{0, 1, 0, 1});
    green->Apply();
    Image& top = UIFactory::CreateImage(root, "Top", Color::white(), {0, 0});
    top.SetSprite(Sprite::Whole(green));
    AtPixels(top, 20, 20, 20, 20);
    DrawFrame();
    EXPECT_EQ(ui().renderer().lastFrame().drawCalls, 4u) << "the cover and the picture over the labels: draws of their own";
    EXPECT_TRUE(Near(ReadPixel(30, 30), 0, 255, 0)) << "the picture over the cover";
    auto lit = [](int x0, int x1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 10; y < 60; ++y) {
                Rgba p = ReadPixel(x, y);
                n += (p.r > 200 && p.g > 200 && p.b > 200) ? 1 : 0;
            }
        return n;
    };
    EXPECT_EQ(lit(10, 90), 0) << "the cover hides the first label whole";
    EXPECT_GT(lit(100, 270), 20) << "the other labels still show over their backgrounds";
}

// An outline is one quad that samples its picture four times; it must cover what four offset
// copies of the picture's silhouette did, edges on pixel centres included.
TEST_P(DrawTest, AnOutlineQuadCoversWhatItsFourCopiesWould) {
    ZV_DRIVER_ALLOCATIONS;  // a renderer of its own: shader compilation in the driver
    auto picture = std::make_shared<Texture2D>(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) picture->SetPixel(x, y, Color{1, 1, 1, static_cast<float>((x * 3 + y * 5) % 7) / 6.0f});
    picture->Apply();
    const Color shade{0.1f, 0.2f, 0.9f, 0.85f};
    struct Case {
        const char* what;
        Rect rect, uv;
        Vector2 offset;
    } cases[] = {
        {"whole pixels, half-pixel offsets", {40, 50, 60, 50}, {0, 0, 1, 1}, {1.5f, -1.5f}},
        {"fractional place and size", {120.3f, 200.6f, 37.2f, 41.7f}, {0, 0, 1, 1}, {2.25f, 1.0f}},
        {"part of the picture, as a glyph of the atlas", {60, 300, 40, 40}, {1.0f / 6, 1.0f / 5, 3.0f / 6, 2.0f / 5}, {3, 3}},
    };
    UIRenderer renderer;
    ASSERT_TRUE(renderer.Initialize());
    std::vector<std::uint8_t> copies(kW * kH * 4), single(kW * kH * 4);
    auto draw = [&](const UIMesh& mesh, std::vector<std::uint8_t>& into) {
        glClearColor(0.5f, 0.4f, 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.Draw(mesh, kW, kH);
        glFinish();
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, into.data());
    };
    for (const Case& c : cases) {
        UIQuad q;
        q.texture = picture.get();
        q.uv = c.uv;
        q.color = shade;
        UIMesh four, one;
        const Vector2 d = c.offset;
        for (Vector2 o : {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}}) {
            q.mode = QuadMode::AlphaMask;
            q.rect = {c.rect.x + o.x, c.rect.y + o.y, c.rect.width, c.rect.height};
            four.Add(q);
        }
        q.mode = QuadMode::Outline;
        q.rect = c.rect;
        q.outline = d;
        one.Add(q);
        draw(four, copies);
        draw(one, single);
        int worst = 0, touched = 0;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (i % 4 == 3) continue;
            worst = std::max(worst, std::abs(copies[i] - single[i]));
            touched += copies[i] != (i % 4 == 0 ? 128 : i % 4 == 1 ? 102 : 77) ? 1 : 0;
        }
        EXPECT_LE(worst, 3) << c.what;
        EXPECT_GT(touched, 100) << c.what << ": the copies drew something";
    }
    renderer.Shutdown();
}

// 0: the desktop context the game opens; 1: the phone's GLES 3.0, where the driver offers it.
INSTANTIATE_TEST_SUITE_P(Contexts, DrawTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 0 ? "Desktop" : "Es3"; });
