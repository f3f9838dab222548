#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace zorvik;
using zorvik::testing::UiTest;

namespace {

// A compact picture of spans: text, then [c=RRGGBBAA] [s=N] [b] [i] when styled.
std::string Describe(const std::vector<TextSpan>& spans) {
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
    EXPECT_EQ(StripRichText("Open <color=yellow>Glass</color> <foo>"), "Open Glass <foo>");
}

TEST_F(UiTest, TextWrapsToItsWidthAndKeepsWholeLinesWhenTruncating) {
    Canvas& canvas = MakeCanvas();
    Text& t = UIFactory::CreateText(&canvas.transform(), "T", "one two three four five six", 40);
    RectTransform* rt = t.GetComponent<RectTransform>();
    rt->SetSizeDelta({2000, 200});
    float oneLine = t.preferredHeight();
    ASSERT_GT(oneLine, 0) << "the DejaVu fonts must be installed";
    rt->SetSizeDelta({200, 200});
    float wrapped = t.preferredHeight();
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
    t.SetText("Score <color=yellow>12</color>");
    ui().BuildMesh(mesh);
    EXPECT_EQ(t.rasterCount(), 1u);
    EXPECT_FALSE(t.texture()->dirty() && t.texture()->uploadCount() > 0);

    t.SetColor(t.color().WithAlpha(0.5f));  // alpha goes to the vertices
    ui().BuildMesh(mesh);
    EXPECT_EQ(t.rasterCount(), 1u);

    t.SetText("Score <color=yellow>13</color>");
    ui().BuildMesh(mesh);
    EXPECT_EQ(t.rasterCount(), 2u);
    t.SetColor(Color::red());
    ui().BuildMesh(mesh);
    EXPECT_EQ(t.rasterCount(), 3u);
}

TEST_F(UiTest, RichTextColoursTheRasterisedGlyphs) {
    Canvas& canvas = MakeCanvas();
    Text& t = UIFactory::CreateText(&canvas.transform(), "T", "<color=#00FF00FF>IIII</color>IIII", 60, Color::red(),
                                    TextAnchor::MiddleLeft);
    t.GetComponent<RectTransform>()->SetSizeDelta({800, 100});
    UIMesh mesh;
    ui().BuildMesh(mesh);
    const Texture2D* tex = t.texture();
    ASSERT_NE(tex, nullptr);
    int green = 0, red = 0;
    for (int y = 0; y < tex->height(); ++y)
        for (int x = 0; x < tex->width(); ++x) {
            Color c = tex->GetPixel(x, y);
            if (c.a < 0.9f) continue;
            bool leftHalf = x < tex->width() / 2;
            if (c.g > 0.9f && c.r < 0.1f) green += leftHalf ? 1 : -1000;
            if (c.r > 0.9f && c.g < 0.1f) red += leftHalf ? -1000 : 1;
        }
    EXPECT_GT(green, 0) << "the tagged half is green";
    EXPECT_GT(red, 0) << "the rest takes the text colour";
}

TEST_F(UiTest, BestFitShrinksTheFontUntilTheTextFits) {
    Canvas& canvas = MakeCanvas();
    Text& t = UIFactory::CreateText(&canvas.transform(), "T", "A rather long message for a small box", 60);
    t.GetComponent<RectTransform>()->SetSizeDelta({300, 60});
    t.SetResizeTextForBestFit(true);
    t.SetResizeTextMinSize(8);
    t.SetResizeTextMaxSize(60);
    int fitted = t.cachedFontSize();
    EXPECT_LT(fitted, 60);
    EXPECT_GE(fitted, 8);
}
