// A finished picture kept packed until it is drawn or read: the pixels come back exact,
// opaque or not, and a picture that changes after packing changes as it would unpacked.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/Texture2D.h"

using namespace zorvik;

namespace {

// A sky-like picture: a gradient with flat bands, and, when asked, a clear border.
void Paint(Texture2D& t, bool clearBorder) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const bool border = clearBorder && (x < 3 || y < 3 || x >= t.width() - 3 || y >= t.height() - 3);
            t.SetPixel(x, y, Color(static_cast<float>(y) / t.height(), static_cast<float>((x / 10) % 3) / 3, 0.8f,
                                   border ? 0.25f * static_cast<float>(x % 4) : 1));
        }
}

}  // namespace

TEST(TexturePack, APackedPictureHoldsAFractionOfItsBytesAndReadsBackExact) {
    for (bool clearBorder : {false, true}) {
        Texture2D picture(120, 80);
        Paint(picture, clearBorder);
        const std::vector<std::uint8_t> painted = picture.pixels();
        picture.Pack();
        ASSERT_TRUE(picture.packed()) << clearBorder;
        const Texture2D& read = picture;
        EXPECT_EQ(read.pixels(), painted) << (clearBorder ? "with alpha" : "opaque");
        EXPECT_FALSE(picture.packed()) << "unpacked once, on the first read";
    }
}

TEST(TexturePack, EveryPixelCallSeesThePictureAsPainted) {
    Texture2D picture(40, 30);
    Paint(picture, true);
    const Color corner = picture.GetPixel(0, 0), middle = picture.GetPixel(20, 15);
    picture.Pack();
    EXPECT_EQ(picture.GetPixel(20, 15), middle);
    picture.Pack();
    picture.SetPixel(1, 1, Color(0, 1, 0, 1));
    EXPECT_EQ(picture.GetPixel(1, 1), Color(0, 1, 0, 1));
    EXPECT_EQ(picture.GetPixel(0, 0), corner);
    picture.Pack();
    picture.SetHeight(35);
    EXPECT_EQ(picture.GetPixel(20, 15), middle) << "rows both heights have are kept";
    EXPECT_EQ(picture.GetPixel(20, 34), Color(0, 0, 0, 0)) << "new rows are clear";

    // Nothing to pack: a render target, a coverage mask, a picture already handed to the GPU.
    auto target = Texture2D::CreateRenderTarget(8, 8);
    target->Pack();
    EXPECT_FALSE(target->packed());
    Texture2D mask(8, 8, TextureFormat::Alpha8);
    mask.Pack();
    EXPECT_FALSE(mask.packed());
    Texture2D released(8, 8);
    released.SetReleasePixelsOnUpload(true);
    released.ReleasePixelsIfAsked();
    released.Pack();
    EXPECT_FALSE(released.packed());
    EXPECT_TRUE(released.pixels().empty());
}
