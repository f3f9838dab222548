// Which parts of the screen the UI tells the cameras it covers opaquely.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/render/Texture2D.h"
#include "platform/ui/UIOccluders.h"

using namespace zorvik;

namespace {

constexpr int kW = 540, kH = 960;

// Sets only the rectangle and colour, and leaves mode, texture and clip at their defaults; the
// cases that need others change them afterwards.
UIQuad Solid(Rect r, float alpha = 1) {
    UIQuad q;
    q.rect = r;
    q.color = {0.2f, 0.3f, 0.4f, alpha};
    return q;
}

}  // namespace

TEST(UiOccluders, OnlyLargeFullyOpaqueColourQuadsCountShrunkWhereTheyCouldCoverPartly) {
    Texture2D picture(2, 2);
    struct Case {
        const char* what;
        UIQuad quad;
        bool counts;
        Rect expected;
    };
    std::vector<Case> cases;
    cases.push_back({"an opaque panel, a pixel in from each side", Solid({40, 90, 460, 780}), true, {41, 91, 458, 778}});
    cases.push_back({"almost opaque", Solid({40, 90, 460, 780}, 0.99f), false, {}});
    cases.push_back({"too small to be worth it", Solid({10, 10, 60, 60}), false, {}});
    // The quad reaches beyond all four edges of the screen, so it is cut to the screen and loses
    // no extra pixel there.
    cases.push_back({"past the screen's edges: the screen whole", Solid({-5, -5, 600, 1000}), true, {0, 0, kW, kH}});
    {
        UIQuad q = Solid({40, 90, 460, 780});
        q.texture = &picture;
        q.mode = QuadMode::Textured;
        cases.push_back({"a picture, which may have clear pixels", q, false, {}});
    }
    {
        // The radius and one pixel come off each side: x is 100 + 28 + 1 = 129 and the width 300 -
        // 56 - 2 = 242. The height loses only its two pixels, 200 to 198.
        UIQuad q = Solid({100, 100, 300, 200});
        q.mode = QuadMode::Rounded;
        q.radius = 28;
        cases.push_back({"rounded: the band between the corners", q, true, {129, 101, 242, 198}});
    }
    {
        UIQuad q = Solid({0, 0, kW, 400});
        q.clipped = true;
        q.clip = {100, 50, 200, 200};
        cases.push_back({"cut to its clip", q, true, {101, 51, 198, 198}});
    }
    // Shared by all cases, so a rejected quad after an accepted one also shows that the old result
    // is cleared.
    std::vector<Rect> out;
    for (const Case& c : cases) {
        UIMesh mesh;
        mesh.Add(c.quad);
        FindOpaqueRects(mesh, kW, kH, out);
        ASSERT_EQ(out.size(), c.counts ? 1u : 0u) << c.what;
        if (c.counts) {
            EXPECT_EQ(out[0], c.expected) << c.what;
        }
    }
}

TEST(UiOccluders, AtMostTheLargestFewAreKept) {
    UIMesh mesh;
    // Strips grow by 20 in width as they go down. Twelve of them fill the 960 high screen, so the
    // layout fits a kMaxUiOccluders of up to 8.
    for (int i = 0; i < kMaxUiOccluders + 4; ++i) mesh.Add(Solid({0, static_cast<float>(i) * 80, 200.0f + 20 * i, 80}));
    std::vector<Rect> out;
    FindOpaqueRects(mesh, kW, kH, out);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(kMaxUiOccluders));
    // The fifth strip is 280 wide. Its left side lies on the screen's edge and keeps its pixel, so
    // only the right side loses one, giving 279.
    for (const Rect& r : out) EXPECT_GE(r.width, 200.0f + 20 * 4 - 1) << "the four narrowest are left out";
}
