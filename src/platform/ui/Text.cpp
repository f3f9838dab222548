/*
 * Turns a string into glyph quads in three cached stages: styled spans, a layout in screen pixels,
 * and glyphs placed from the shared atlas. Populate and cachedFontSize compare a Key of the layout
 * inputs, plus the text, with the last one used and call Relayout only on a difference. Relayout
 * marks the glyphs stale, and Populate places them again when it next draws. The preferred size
 * methods share the spans but lay out into a local result, leaving the cached layout alone.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/RectTransform.h"

namespace zorvik {

// A text places no rectangle, so its canvas looks again without walking down to it: the
// text itself is measured again when it is next drawn or asked (isCut).
void Text::SetText(std::string_view t) {
    if (t == text_) return;
    text_.assign(t);
    if (Canvas* canvas = Canvas::RootCanvasOf(gameObject())) canvas->MarkTextChanged();
}
void Text::SetFontSize(int s) {
    if (s == fontSize_) return;
    fontSize_ = s;
    transform().NotifySubtreeChanged();
}

namespace {
// Both helpers rely on TextAnchor listing three columns for each row: MiddleRight is 5, giving
// column 2 and row 1.
int HorizontalIndex(TextAnchor a) { return static_cast<int>(a) % 3; }
int VerticalIndex(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower
}  // namespace

Text::Text() { raycastTarget_ = true; }

// The caches and counters stay at their defaults, so a copy does its own layout when first drawn
// or measured.
Text::Text(const Text& other)
    : Graphic(other),
      text_(other.text_),
      fontSize_(other.fontSize_),
      fontStyle_(other.fontStyle_),
      alignment_(other.alignment_),
      hOverflow_(other.hOverflow_),
      vOverflow_(other.vOverflow_),
      lineSpacing_(other.lineSpacing_),
      richText_(other.richText_),
      bestFit_(other.bestFit_),
      bestFitMin_(other.bestFitMin_),
      bestFitMax_(other.bestFitMax_) {}

void Text::EnsureSpans() {
    if (spansValid_ && spansRich_ == richText_ && spansFor_ == text_) return;
    ParseRichText(text_, richText_, spans_);
    spansFor_ = text_;
    spansRich_ = richText_;
    spansValid_ = true;
}

const std::vector<TextSpan>& Text::spans() {
    EnsureSpans();
    return spans_;
}

// Holds what the layout depends on apart from the text. Alpha is left out on purpose: Populate
// applies it to the quads, so a fade costs no new layout. Red, green and blue are included because
// they are stored in the placed glyphs.
Text::Key Text::CurrentKey(float scale) const {
    Key k;
    k.fontSize = fontSize_;
    k.style = fontStyle_;
    k.alignment = alignment_;
    k.h = hOverflow_;
    k.v = vOverflow_;
    k.lineSpacing = lineSpacing_;
    k.richText = richText_;
    k.bestFit = bestFit_;
    k.bestMin = bestFitMin_;
    k.bestMax = bestFitMax_;
    if (const RectTransform* rt = rectTransform()) {
        Rect r = rt->rect();
        k.width = r.width;
        k.height = r.height;
    }
    k.scale = scale;
    k.r = color_.r;
    k.g = color_.g;
    k.b = color_.b;
    return k;
}

void Text::Relayout(const Key& key) {
    EnsureSpans();
    ++layoutCount_;
    const float s = key.scale > 0 ? key.scale : 1;
    TextLayoutSettings st = StyleSettings(s);
    st.maxWidth = hOverflow_ == HorizontalWrapMode::Wrap ? key.width * s : 0;
    // Alpha is fixed at 1 here because Populate multiplies color_.a in later; using it in both
    // places would apply it twice.
    st.color = {color_.r, color_.g, color_.b, 1};
    st.alignment = HorizontalIndex(alignment_);
    // Half a pixel of slack keeps rounding from rejecting a text that just fits.
    const float maxW = key.width * s + 0.5f, maxH = key.height * s + 0.5f;
    if (bestFit_) {
        int hi = std::max(bestFitMax_, bestFitMin_), lo = std::max(1, bestFitMin_);
        fittedSize_ = lo;
        // Tries sizes from the largest down, with a full layout for each, so limits 40 and 10 with
        // a fit at 24 cost 17 layouts. Spans with a size of their own keep it and do not shrink.
        for (int size = hi; size >= lo; --size) {
            st.fontSize = static_cast<float>(size) * s;
            LayoutText(spans_, st, layout_);
            if ((layout_.width <= maxW || hOverflow_ == HorizontalWrapMode::Overflow) && layout_.height <= maxH) {
                fittedSize_ = size;
                break;
            }
            if (size == lo) fittedSize_ = lo;
        }
        // Keeps the smallest size even if it does not fit. This is also the only layout made when
        // the loop never runs, as when both limits are 0 and hi is 0 but lo is 1.
        if (fittedSize_ == lo) {
            st.fontSize = static_cast<float>(lo) * s;
            LayoutText(spans_, st, layout_);
        }
    } else {
        fittedSize_ = fontSize_;
        st.fontSize = static_cast<float>(fontSize_) * s;
        LayoutText(spans_, st, layout_);
    }
    // Width is tested before truncation, because TruncateLines recomputes it from the lines that
    // remain.
    cut_ = hOverflow_ == HorizontalWrapMode::Wrap && layout_.width > maxW;
    const std::size_t lines = layout_.lines.size();
    if (vOverflow_ == VerticalWrapMode::Truncate) TruncateLines(layout_, key.height * s);
    cut_ = cut_ || layout_.lines.size() < lines;
    rasterDirty_ = true;
}

float Text::MeasureScale() const {
    Canvas* c = Canvas::RootCanvasOf(gameObject());
    return c ? c->scaleFactor() : 1.0f;
}

// Brings the layout up to date without drawing. It shares its cache with Populate, so a different
// scale in either one makes the other lay out again.
int Text::cachedFontSize() {
    Key k = CurrentKey(MeasureScale());
    if (!keyValid_ || !(k == key_) || keyText_ != text_) {
        Relayout(k);
        key_ = k;
        keyText_ = text_;
        keyValid_ = true;
    }
    return fittedSize_;
}

bool Text::isCut() {
    cachedFontSize();
    return cut_;
}

TextLayoutSettings Text::StyleSettings(float scale) const {
    TextLayoutSettings st;
    st.scale = scale;
    st.fontSize = static_cast<float>(fontSize_) * scale;
    st.bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    st.italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    st.lineSpacing = lineSpacing_;
    return st;
}

// Measures at the screen scale, where font sizes are rounded to whole pixels, then divides back to
// reference units. No maximum width is set, so only line breaks in the text split it.
float Text::preferredWidth() {
    EnsureSpans();
    float s = MeasureScale();
    TextLayoutSettings st = StyleSettings(s);
    TextLayoutResult r;
    LayoutText(spans_, st, r);
    return r.width / s;
}

float Text::preferredHeight() {
    EnsureSpans();
    float s = MeasureScale();
    TextLayoutSettings st = StyleSettings(s);
    if (hOverflow_ == HorizontalWrapMode::Wrap)
        if (const RectTransform* rt = rectTransform()) st.maxWidth = rt->rect().width * s;
    TextLayoutResult r;
    LayoutText(spans_, st, r);
    return r.height / s;
}

void Text::Populate(UIMesh& mesh, const GraphicContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    const float s = ctx.scaleFactor > 0 ? ctx.scaleFactor : 1;
    Key k = CurrentKey(s);
    if (!keyValid_ || !(k == key_) || keyText_ != text_) {
        Relayout(k);
        key_ = k;
        keyText_ = text_;
        keyValid_ = true;
    }
    if (!layout_.ok || layout_.width < 1 || layout_.height < 1) return;
    const int tw = static_cast<int>(std::ceil(layout_.width)), th = static_cast<int>(std::ceil(layout_.height));
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    // A new atlas generation makes the stored atlas positions stale even when the layout is
    // unchanged. The generation is read again after placing, since adding glyphs can change it.
    if (rasterDirty_ || glyphsGeneration_ != atlas.generation()) {
        PlaceGlyphs(layout_, tw, th, atlas, glyphs_);
        glyphsGeneration_ = atlas.generation();
        ++rasterCount_;
        rasterDirty_ = false;
    }
    if (glyphs_.empty()) return;

    // Place the block in the rectangle (local units), then map to the screen.
    Rect r = rt->rect();
    // Back from pixels to local units: a block 150 pixels wide at scale 1.5 is 100 units.
    float bw = static_cast<float>(tw) / s, bh = static_cast<float>(th) / s;
    int hi = HorizontalIndex(alignment_), vi = VerticalIndex(alignment_);
    float x0 = hi == 0 ? r.xMin() : (hi == 1 ? r.x + (r.width - bw) * 0.5f : r.xMax() - bw);
    // Local y grows upwards, so an upper alignment hangs the block from yMax.
    float y0 = vi == 0 ? r.yMax() - bh : (vi == 1 ? r.y + (r.height - bh) * 0.5f : r.yMin());
    Vector2 pivot = rt->worldPivot(), scale = rt->worldScale();
    float px0 = pivot.x + x0 * scale.x, py0 = pivot.y + y0 * scale.y;
    if (std::abs(scale.x - s) < 1e-4f && std::abs(scale.y - s) < 1e-4f) {
        // At the glyphs' own scale, whole pixels keep them sharp.
        px0 = std::round(px0);
        py0 = std::round(py0);
    }
    // The block on the screen, upright even under a mirroring scale, as a picture of it would be.
    Rect block{px0, py0, bw * scale.x, bh * scale.y};
    // A negative size is folded over: x = 300 with width -80 becomes x = 220 with width 80.
    if (block.width < 0) { block.x += block.width; block.width = -block.width; }
    if (block.height < 0) { block.y += block.height; block.height = -block.height; }
    // The glyphs were laid out at scale s, so a world scale of 3 with s = 1.5 draws them twice as
    // large.
    const float kx = std::abs(scale.x) / s, ky = std::abs(scale.y) / s;   // glyph pixels to screen pixels
    Texture2D& page = atlas.texture();
    const float iw = 1.0f / static_cast<float>(page.width()), ih = 1.0f / static_cast<float>(page.height());
    const Color tint = tint_;
    const float alpha = tint.a * color_.a * ctx.alpha;
    if (alpha <= 0) return;
    UIQuad q;
    q.texture = &page;
    q.mode = QuadMode::AlphaMask;
    ApplyClip(q, ctx);
    for (const PlacedGlyph& g : glyphs_) {
        // Glyph y runs down from the top of the block while the screen rectangle starts at its
        // bottom edge: with yMax 500, y 4, height 12 and ky 1, the quad starts at 484.
        q.rect = {block.x + g.x * kx, block.yMax() - (g.y + g.height) * ky, g.width * kx, g.height * ky};
        q.uv = {static_cast<float>(g.atlasX) * iw, static_cast<float>(g.atlasY) * ih, g.width * iw, g.height * ih};
        // The glyph's colour already holds the text or span colour, so only the tint and the
        // combined alpha are applied.
        q.color = {g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * alpha};
        if (q.color.a <= 0) continue;
        mesh.Add(q);
    }
}

}  // namespace zorvik
