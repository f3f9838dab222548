/*
 * Follows text from its tags to its pixels: parsing into styled spans, layout into lines and runs,
 * glyphs placed from an atlas, and the fonts beneath. Parser tests compare a written form of the
 * spans, while canvas tests build a mesh and inspect its quads or the text's counters. The
 * placement and font tests take pictures drawn by SDL_ttf as the truth and compare coverage pixel
 * by pixel. The shared glyph atlas and the font cache outlive a single test, so tests that count
 * their contents clear them first.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

using namespace zorvik;
using zorvik::testing::UiTest;

namespace {

// A compact picture of spans: text, then [c=RRGGBBAA] [s=N] [b] [i] when styled.
std::string Describe(const std::vector<TextSpan>& spans) {
    // Colour, size, bold and italic are written in that fixed order, whatever the order of the
    // tags. A size of 0 means that none was set. Adding 0.5 rounds each channel to the nearest
    // byte, so 128 / 255 comes back as 80 and not 7F.
    std::string out;
    for (const TextSpan& s : spans) {
        out += "{" + s.text;
        if (s.hasColor) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", static_cast<int>(s.color.r * 255 + 0.5f),
                          static_cast<int>(s.color.g * 255 + 0.5f), static_cast<int>(s.color.b * 255 + 0.5f),
                          static_cast<int>(s.color.a * 255 + 0.5f));
            out += std::string("|c=") + buf;
        }
        if (s.size > 0) out += "|s=" + std::to_string(static_cast<int>(s.size));
        if (s.bold) out += "|b";
        if (s.italic) out += "|i";
        out += "}";
    }
    return out;
}

}  // namespace

TEST(RichText, ParsesTagsAsTheGameUsesThem) {
    // Named colours follow the web's values, so green is 008000 and not 00FF00, and six hex digits
    // imply an alpha of FF. A tag that encloses no text leaves no span at all, which is why the
    // last case expects an empty string.
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {
        {"plain", "{plain}"},
        {"Open <color=yellow>Glass</color> Map", "{Open }{Glass|c=FFFF00FF}{ Map}"},
        {"My ranking is <size=32><color=#EC0C82FF>7</color></size> th",
         "{My ranking is }{7|c=EC0C82FF|s=32}{ th}"},
        {"Please Login to\n<color=green>Google Play !</color>", "{Please Login to\n}{Google Play !|c=008000FF}"},
        {"<color=#FF000080>half</color>", "{half|c=FF000080}"},
        {"<color='#00FF00'>q</color>", "{q|c=00FF00FF}"},
        {"<b>bold <i>both</i></b> none", "{bold |b}{both|b|i}{ none}"},
        // Unknown and malformed tags are text.
        {"<foo>x</foo>", "{<foo>x</foo>}"},
        {"<color=notacolour>x</color>", "{<color=notacolour>x</color>}"},
        {"<color=#12345>x", "{<color=#12345>x}"},
        {"<size=big>x</size>", "{<size=big>x</size>}"},
        {"a < b > c", "{a < b > c}"},
        {"1 <2", "{1 <2}"},
        // Closing tags close only the innermost open tag of their kind.
        {"</color>x", "{</color>x}"},
        {"<b>x</color>y</b>", "{x</color>y|b}"},
        // Unclosed tags apply to the end.
        {"<b>bold to the end", "{bold to the end|b}"},
        {"a<size=20>b<color=red>c", "{a}{b|s=20}{c|c=FF0000FF|s=20}"},
        {"<b></b>", ""},
    };
    for (const Case& c : cases) {
        std::vector<TextSpan> spans;
        ParseRichText(c.source, true, spans);
        EXPECT_EQ(Describe(spans), c.expected) << "source: " << c.source;
    }
}

TEST(RichText, WithoutRichTextTagsAreLiteral) {
    std::vector<TextSpan> spans;
    ParseRichText("<b>x</b>", false, spans);
    EXPECT_EQ(Describe(spans), "{<b>x</b>}");
    // Stripping removes only the tags the parser knows, so <foo> stays in the text.
    EXPECT_EQ(StripRichText("Open <color=yellow>Glass</color> <foo>"), "Open Glass <foo>");
}

TEST_F(UiTest, TextWrapsToItsWidthAndKeepsWholeLinesWhenTruncating) {
    Canvas& canvas = MakeCanvas();
    Text& t = UIFactory::CreateText(&canvas.transform(), "T", "one two three four five six", 40);
    RectTransform* rt = t.GetComponent<RectTransform>();
    // Wide enough for all six words on one line, which gives the height to compare with.
    rt->SetSizeDelta({2000, 200});
    float oneLine = t.preferredHeight();
    ASSERT_GT(oneLine, 0) << "the DejaVu fonts must be installed";
    rt->SetSizeDelta({200, 200});
    float wrapped = t.preferredHeight();
    // More than 2.5 times the height of one line means at least three lines.
    EXPECT_GT(wrapped, oneLine * 2.5f) << "narrow text takes several lines";
    EXPECT_GT(t.preferredWidth(), 200) << "the unwrapped width is wider than the box";
}

TEST_F(UiTest, UnchangedTextIsNotRasterisedAgain) {
    Canvas& canvas = MakeCanvas();
    Text& t = UIFactory::CreateText(&canvas.transform(), "T", "Score <color=yellow>12</color>", 40);
    UIMesh mesh;
    ui().BuildMesh(mesh);
    ASSERT_EQ(t.rasterCount(), 1u);
    ui().BuildMesh(mesh);
    ui().BuildMesh(mesh);
    // Setting an equal string must count as no change, so the counter stays at 1 after this build
    // too.
    t.SetText("Score <color=yellow>12</color>");
    ui().BuildMesh(mesh);
    EXPECT_EQ(t.rasterCount(), 1u);

    t.SetColor(t.color().WithAlpha(0.5f));  // alpha goes to the vertices
    ui().BuildMesh(mesh);
    EXPECT_EQ(t.rasterCount(), 1u);

    t.SetText("Score <color=yellow>13</color>");
    ui().BuildMesh(mesh);
    EXPECT_EQ(t.rasterCount(), 2u);
    // Unlike alpha, the colour itself is part of what was rasterised, so a new one costs another
    // pass.
    t.SetColor(Color::red());
    ui().BuildMesh(mesh);
    EXPECT_EQ(t.rasterCount(), 3u);
}

TEST_F(UiTest, RichTextColoursTheRasterisedGlyphs) {
    Canvas& canvas = MakeCanvas();
    Text& t = UIFactory::CreateText(&canvas.transform(), "T", "<color=#00FF00FF>IIII</color>IIII", 60, Color::red(),
                                    TextAnchor::MiddleLeft);
    // The box is wide enough to keep all eight letters on one line; a wrap would send x back and
    // fail the left to right check.
    t.GetComponent<RectTransform>()->SetSizeDelta({800, 100});
    UIMesh mesh;
    ui().BuildMesh(mesh);
    // One alpha-masked quad per glyph from the shared atlas, in the run's colour, left to right.
    ASSERT_EQ(mesh.size(), 8u);
    const Texture2D& atlas = GlyphAtlas::Shared().texture();
    float lastX = -1;
    for (std::size_t i = 0; i < mesh.size(); ++i) {
        const UIQuad& q = mesh.quads()[i];
        EXPECT_EQ(q.texture, &atlas);
        EXPECT_EQ(q.mode, QuadMode::AlphaMask);
        EXPECT_GT(q.rect.x, lastX) << "glyph " << i;
        lastX = q.rect.x;
        Color want = i < 4 ? Color{0, 1, 0, 1} : Color::red();
        EXPECT_TRUE(q.color == want) << "glyph " << i << " has the colour of its run";
    }
    // The glyph's pixels in the atlas hold its coverage.
    const UIQuad& q = mesh.quads()[0];
    int inked = 0;
    // The quad's uv rectangle is in fractions of the atlas; multiplied by the atlas size it gives
    // the glyph's pixels. Each pixel above 0.9 alpha adds one to the count.
    for (int y = 0; y < static_cast<int>(q.uv.height * atlas.height()); ++y)
        for (int x = 0; x < static_cast<int>(q.uv.width * atlas.width()); ++x)
            inked += atlas.GetPixel(static_cast<int>(q.uv.x * atlas.width()) + x, static_cast<int>(q.uv.y * atlas.height()) + y).a > 0.9f;
    EXPECT_GT(inked, 20) << "an I at 60 px is a solid bar";
}

TEST_F(UiTest, TextsShareTheGlyphsOfTheAtlas) {
    GlyphAtlas::Shared().Clear();  // other tests' glyphs would hide what this one adds
    Canvas& canvas = MakeCanvas();
    Text& a = UIFactory::CreateText(&canvas.transform(), "A", "Wavy", 40);
    UIMesh mesh;
    ui().BuildMesh(mesh);
    EXPECT_EQ(GlyphAtlas::Shared().glyphCount(), 4u);
    // The same letters in another order, at the same size and style, as only then can the glyphs
    // be shared.
    Text& b = UIFactory::CreateText(&canvas.transform(), "B", "yvaW aWy", 40);
    ui().BuildMesh(mesh);
    EXPECT_EQ(GlyphAtlas::Shared().glyphCount(), 5u) << "only the space is new";
    ASSERT_EQ(a.glyphs().size(), 4u);
    // Eight characters but seven glyphs: the space has an entry in the atlas and nothing to draw.
    ASSERT_EQ(b.glyphs().size(), 7u);
    // W comes first in "Wavy" and fourth in "yvaW aWy", hence the indices 0 and 3.
    EXPECT_EQ(a.glyphs()[0].atlasX, b.glyphs()[3].atlasX) << "one W for both";
    EXPECT_EQ(a.glyphs()[0].atlasY, b.glyphs()[3].atlasY);
}

TEST_F(UiTest, BestFitShrinksTheFontUntilTheTextFits) {
    Canvas& canvas = MakeCanvas();
    Text& t = UIFactory::CreateText(&canvas.transform(), "T", "A rather long message for a small box", 60);
    t.GetComponent<RectTransform>()->SetSizeDelta({300, 60});
    t.SetResizeTextForBestFit(true);
    t.SetResizeTextMinSize(8);
    t.SetResizeTextMaxSize(60);
    // Read without building a mesh. Staying below 60 shows that the text was shrunk, and 8 is the
    // floor that it may not pass.
    int fitted = t.cachedFontSize();
    EXPECT_LT(fitted, 60);
    EXPECT_GE(fitted, 8);
}

// The glyphs a text places from the atlas make the picture the font draws of the whole run:
// its own spacing and kerning ("AV", "Wa", "To"), overhangs ("f", "j"), accents. A run longer
// than the measured stretch may move a glyph by a pixel where the measure starts again.
TEST(GlyphPlacement, GlyphsLandWhereTheFontDrawsTheRun) {
    struct Case {
        const char* text;
        int size;
        bool bold;
        double mostMissed;  // fraction of the ink allowed to differ
    };
    // The escaped case is UTF-8 with two bytes for each accented letter. The long last case is
    // allowed 5% of its ink for the pixel shifts described above.
    const Case cases[] = {
        {"Score 12", 40, false, 0},
        {"AVATAR Wavy fjord", 22, false, 0},
        {"Tap to hop!", 60, true, 0},
        {"\xC3\x8F\xC3\xB1t\xC3\xA9rn\xC3\xA4ti\xC3\xB6nal", 40, false, 0},
        {"Open the next map with 120 points and a shield used on Windy Glass", 22, false, 0.05},
    };
    for (const Case& c : cases) {
        const Font* font = FontCache::Get(c.size, c.bold, false);
        ASSERT_NE(font, nullptr) << "the DejaVu fonts must be installed";
        std::vector<TextSpan> spans;
        ParseRichText(c.text, false, spans);
        TextLayoutSettings st;
        st.fontSize = static_cast<float>(c.size);
        st.bold = c.bold;
        TextLayoutResult layout;
        LayoutText(spans, st, layout);
        // Only the first run is drawn for comparison, so the whole text has to be in it.
        ASSERT_EQ(layout.runs.size(), 1u) << c.text;

        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font->Sized(), layout.runs[0].text.c_str(), SDL_Color{255, 255, 255, 255});
        ASSERT_NE(drawn, nullptr);
        // Converted to RGBA32 so that alpha is the fourth byte of each pixel, as the loop below
        // reads it.
        SDL_Surface* want = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(drawn);
        const int w = want->w, h = want->h;

        // An atlas of its own keeps the test apart from glyphs that others placed in the shared
        // one.
        GlyphAtlas atlas;
        std::vector<PlacedGlyph> glyphs;
        // Placed in a box of exactly the drawn picture's size, so both use the same pixel grid.
        PlaceGlyphs(layout, w, h, atlas, glyphs);
        std::vector<double> mine(static_cast<std::size_t>(w * h), 0.0);
        for (const PlacedGlyph& g : glyphs)
            for (int y = 0; y < static_cast<int>(g.height); ++y)
                for (int x = 0; x < static_cast<int>(g.width); ++x) {
                    double a = atlas.texture().GetPixel(g.atlasX + x, g.atlasY + y).a;
                    double& d = mine[static_cast<std::size_t>((static_cast<int>(g.y) + y) * w + static_cast<int>(g.x) + x)];
                    // Two coverages of 0.5 give 0.5 + 0.5 - 0.25 = 0.75, so overlapping glyphs
                    // never add up to more than 1.
                    d = d + a - d * a;  // glyphs over each other, as the font blends them
                }
        double ink = 0, missed = 0;
        SDL_LockSurface(want);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are stepped by pitch because a surface may pad them beyond w * 4 bytes.
                double a = static_cast<const std::uint8_t*>(want->pixels)[y * want->pitch + x * 4 + 3] / 255.0;
                ink += a;
                missed += std::abs(a - mine[static_cast<std::size_t>(y * w + x)]);
            }
        SDL_UnlockSurface(want);
        SDL_FreeSurface(want);
        // Guards the division below and rejects a blank picture, which would match anything empty.
        ASSERT_GT(ink, 10) << c.text;
        // The extra 0.01 leaves room for rounding even in the cases that allow no missed ink.
        EXPECT_LE(missed / ink, c.mostMissed + 0.01) << c.text << " at " << c.size << " px";
    }
}

// The atlas grows taller as glyphs arrive and, past its largest size, starts again empty; the
// texture object stays the same throughout, since quads already made point at it.
TEST(GlyphPlacement, TheAtlasGrowsThenStartsAgainInTheSameTexture) {
    const Font* font = FontCache::Get(300, true, false);
    ASSERT_NE(font, nullptr) << "the DejaVu fonts must be installed";
    GlyphAtlas atlas;
    const Texture2D* texture = &atlas.texture();
    // The generation changes when the atlas starts again; the shape changes on that and on growth
    // as well.
    const std::uint64_t generation = atlas.generation(), shape = atlas.shape();
    int tallest = atlas.texture().height();
    std::uint32_t cp = 'A';
    // Ends at the first restart. The limit of 0x2000 only keeps the loop finite should no restart
    // come.
    for (; atlas.generation() == generation && cp < 0x2000; ++cp) {
        atlas.Find(font, cp);
        // Recorded at each step because a restart may bring the height back down.
        tallest = std::max(tallest, atlas.texture().height());
    }
    ASSERT_GT(atlas.generation(), generation) << "300 px glyphs overflow the atlas";
    EXPECT_EQ(tallest, GlyphAtlas::kMaxHeight);
    EXPECT_GT(atlas.shape(), shape + 1) << "grown at least once, then started again";
    EXPECT_EQ(&atlas.texture(), texture);
    EXPECT_EQ(atlas.glyphCount(), 1u) << "only the glyph that did not fit";
    // A was dropped in the restart, so this has to rasterise it anew into the emptied atlas.
    const AtlasGlyph* again = atlas.Find(font, 'A');
    ASSERT_NE(again, nullptr);
    EXPECT_GT(again->width, 0);
}

// Every size of a style shares one face, set to each font's size when used: whatever size
// was used last, a font measures and draws exactly as a face opened alone at its size.
TEST(FontFaces, EverySizeOfAStyleSharesOneFaceAndDrawsAsAFaceOpenedAtItsSize) {
    // Faces opened by earlier tests would otherwise be counted in openFaces() at the end.
    FontCache::Clear();
    struct Case {
        int size;
        bool bold;
    };
    // Sizes interleaved, so each font follows another size of its own style.
    const Case cases[] = {{40, false}, {13, false}, {40, true}, {22, false}, {55, true}, {18, true}, {40, false}};
    const char* text = "AVATAR Wavy fjord 0123";
    for (const Case& c : cases) {
        const Font* font = FontCache::Get(c.size, c.bold, false);
        ASSERT_NE(font, nullptr) << "the DejaVu fonts must be installed";
        const std::string path = FontCache::fontDirectory() + (c.bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        // The reference face belongs to this test and is closed at the end of each round, while
        // the cached font stays with FontCache.
        TTF_Font* alone = TTF_OpenFont(path.c_str(), c.size);
        ASSERT_NE(alone, nullptr);
        int w = 0, h = 0, aloneW = 0, aloneH = 0;
        // Sized() is called anew for each use because it is what sets the shared face to this
        // font's size.
        TTF_SizeUTF8(font->Sized(), text, &w, &h);
        TTF_SizeUTF8(alone, text, &aloneW, &aloneH);
        EXPECT_EQ(w, aloneW) << c.size;
        EXPECT_EQ(h, aloneH) << c.size;
        EXPECT_EQ(TTF_FontAscent(font->Sized()), TTF_FontAscent(alone)) << c.size;
        EXPECT_EQ(TTF_FontHeight(font->Sized()), TTF_FontHeight(alone)) << c.size;
        SDL_Surface* mine = TTF_RenderUTF8_Blended(font->Sized(), text, SDL_Color{255, 255, 255, 255});
        SDL_Surface* want = TTF_RenderUTF8_Blended(alone, text, SDL_Color{255, 255, 255, 255});
        ASSERT_TRUE(mine && want);
        // The pixel loop walks both pictures by one width and height, so these must agree before
        // it starts.
        ASSERT_EQ(mine->w, want->w);
        ASSERT_EQ(mine->h, want->h);
        SDL_LockSurface(mine);
        SDL_LockSurface(want);
        int differ = 0;
        for (int y = 0; y < want->h; ++y)
            for (int x = 0; x < want->w; ++x) {
                // Blended rendering yields 32-bit ARGB pixels, whose alpha is byte 3 on a
                // little-endian machine. Each surface is stepped by its own pitch.
                const auto* a = static_cast<const std::uint8_t*>(mine->pixels) + y * mine->pitch + x * 4;
                const auto* b = static_cast<const std::uint8_t*>(want->pixels) + y * want->pitch + x * 4;
                // Counts the pixels whose coverage differs; unlike the placement test, this one
                // tolerates none.
                differ += a[3] != b[3];
            }
        EXPECT_EQ(differ, 0) << c.size << (c.bold ? " bold" : "");
        SDL_UnlockSurface(mine);
        SDL_UnlockSurface(want);
        SDL_FreeSurface(mine);
        SDL_FreeSurface(want);
        TTF_CloseFont(alone);
    }
    EXPECT_EQ(FontCache::Get(40, false, false), FontCache::Get(40, false, false)) << "one font per size and style";
    // Seven rounds used five sizes in regular and bold, yet just two files are open.
    EXPECT_EQ(FontCache::openFaces(), 2) << "one face per style, whatever the sizes";
}
