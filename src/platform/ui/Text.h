#pragma once
// Text: a UI label with size, style, alignment, wrapping, optional best fit and
// rich-text tags (see RichText.h). The text is laid out and its glyphs placed
// (taken from the glyph atlas all texts share) only when what it shows changes
// (content, size, colour, rectangle or screen scale); it draws one quad per
// glyph, so an unchanged text costs no layout and a changed one no picture.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

namespace zorvik {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
    ZV_COMPONENT(Text)
public:
    Text();
    Text(const Text& other);

    const std::string& text() const { return text_; }
    void SetText(std::string_view t);
    // Room for texts up to `bytes` long, so a text that changes in play is set without allocating.
    void ReserveText(std::size_t bytes) { text_.reserve(bytes); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { fontStyle_ = s; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    HorizontalWrapMode horizontalOverflow() const { return hOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { hOverflow_ = m; }
    VerticalWrapMode verticalOverflow() const { return vOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m) { vOverflow_ = m; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool v) { richText_ = v; }
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool v) { bestFit_ = v; }
    int resizeTextMinSize() const { return bestFitMin_; }
    int resizeTextMaxSize() const { return bestFitMax_; }
    void SetResizeTextMinSize(int s) { bestFitMin_ = s; }
    void SetResizeTextMaxSize(int s) { bestFitMax_ = s; }

    // Size the text wants in reference units without wrapping (width) and with
    // wrapping at the current width (height).
    float preferredWidth();
    float preferredHeight();
    // Font size in reference units after best fit (the font size without it).
    int cachedFontSize();
    // Whether the text loses something to its rectangle at the current screen
    // size: lines dropped for want of height, or (when wrapping) a word wider
    // than the rectangle. Layout checks ask it; drawing does not.
    bool isCut();
    // The styled spans of the current text.
    const std::vector<TextSpan>& spans();

    void Populate(UIMesh& mesh, const GraphicContext& ctx) override;

    // Times this text was laid out or placed its glyphs, for tests and benchmarks.
    std::uint64_t layoutCount() const { return layoutCount_; }
    std::uint64_t rasterCount() const { return rasterCount_; }
    // The glyphs as last placed, in the text's block (pixels from its top left).
    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }

private:
    struct Key {
        int fontSize = 0;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode h = HorizontalWrapMode::Wrap;
        VerticalWrapMode v = VerticalWrapMode::Truncate;
        float lineSpacing = 1;
        bool richText = true, bestFit = false;
        int bestMin = 0, bestMax = 0;
        float width = 0, height = 0, scale = 0;
        float r = 0, g = 0, b = 0;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey(float scale) const;
    void Relayout(const Key& key);
    float MeasureScale() const;
    // The style part of the layout settings (scale, size, bold, italic, line spacing).
    TextLayoutSettings StyleSettings(float scale) const;
    void EnsureSpans();

    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode hOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1;
    bool richText_ = true;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;

    // Caches, rebuilt on change; not copied.
    std::string spansFor_;
    bool spansRich_ = true;
    bool spansValid_ = false;
    std::vector<TextSpan> spans_;
    Key key_;
    std::string keyText_;
    bool keyValid_ = false;
    bool rasterDirty_ = true;
    TextLayoutResult layout_;
    int fittedSize_ = 0;
    bool cut_ = false;
    std::vector<PlacedGlyph> glyphs_;
    std::uint64_t glyphsGeneration_ = 0;   // of the atlas they were placed in
    std::uint64_t layoutCount_ = 0;
    std::uint64_t rasterCount_ = 0;
};

}  // namespace zorvik
