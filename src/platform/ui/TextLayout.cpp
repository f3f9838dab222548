#include "platform/ui/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"

namespace zorvik {

namespace {

float Measure(const Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font->Sized(), s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

struct Builder {
    const TextLayoutSettings& st;
    TextLayoutResult& out;
    TextLine line;
    float lineAscent = 0;
    std::vector<float> runAscent;  // per run of the current line

    void StartLine() {
        line = TextLine{};
        line.firstRun = out.runs.size();
        lineAscent = 0;
        runAscent.clear();
    }
    void EndLine(const Font* fallback) {
        // Drop trailing spaces so alignment sees the visible width.
        while (line.runCount > 0) {
            TextRun& last = out.runs.back();
            std::size_t keep = last.text.find_last_not_of(' ');
            if (keep == std::string::npos) {
                line.width = last.x;
                out.runs.pop_back();
                runAscent.pop_back();
                --line.runCount;
                continue;
            }
            if (keep + 1 < last.text.size()) {
                last.text.resize(keep + 1);
                last.width = Measure(last.font, last.text);
            }
            line.width = last.x + last.width;
            break;
        }
        float height = 0;
        for (std::size_t i = 0; i < line.runCount; ++i) {
            TextRun& r = out.runs[line.firstRun + i];
            height = std::max(height, static_cast<float>(TTF_FontHeight(r.font->Sized())));
        }
        if (line.runCount == 0 && fallback) height = static_cast<float>(TTF_FontHeight(fallback->Sized()));
        line.top = out.height;
        for (std::size_t i = 0; i < line.runCount; ++i) {
            TextRun& r = out.runs[line.firstRun + i];
            r.y = line.top + (lineAscent - runAscent[i]);
        }
        line.height = height;
        out.lines.push_back(line);
        out.height += height * (out.lines.size() > 1 ? st.lineSpacing : 1.0f);
        if (out.lines.size() > 1 && st.lineSpacing != 1) {
            // The spacing applies between lines: shift this line down by the extra gap.
            float extra = height * (st.lineSpacing - 1);
            out.lines.back().top += extra;
            for (std::size_t i = 0; i < line.runCount; ++i) out.runs[line.firstRun + i].y += extra;
        }
        out.width = std::max(out.width, line.width);
    }
    // Adds a piece (a word or spaces) in one font and colour to the current line.
    void Place(const Font* font, Color color, const std::string& piece, float w) {
        float x = line.runCount ? out.runs.back().x + out.runs.back().width : 0;
        if (line.runCount && out.runs.back().font == font && out.runs.back().color == color) {
            TextRun& r = out.runs.back();
            r.text += piece;
            r.width = Measure(font, r.text);  // kerning across the join
            line.width = r.x + r.width;
            return;
        }
        TextRun r;
        r.text = piece;
        r.font = font;
        r.color = color;
        r.x = x;
        r.width = w;
        out.runs.push_back(std::move(r));
        runAscent.push_back(static_cast<float>(TTF_FontAscent(font->Sized())));
        lineAscent = std::max(lineAscent, runAscent.back());
        ++line.runCount;
        line.width = x + w;
    }
};

void AlignLines(TextLayoutResult& layout) {
    float f = layout.alignment == 1 ? 0.5f : (layout.alignment == 2 ? 1.0f : 0.0f);
    for (TextLine& l : layout.lines) l.offset = std::round((layout.width - l.width) * f);
}

}  // namespace

void LayoutText(const std::vector<TextSpan>& spans, const TextLayoutSettings& st, TextLayoutResult& out) {
    out = TextLayoutResult{};
    const Font* base = FontCache::Get(static_cast<int>(std::lround(st.fontSize)), st.bold, st.italic);
    if (!base) return;
    out.ok = true;
    Builder b{st, out, {}, 0, {}};
    b.StartLine();
    const Font* lastFont = base;
    std::string piece;
    for (const TextSpan& span : spans) {
        int px = static_cast<int>(std::lround(span.size > 0 ? span.size * st.scale : st.fontSize));
        const Font* font = FontCache::Get(px, st.bold || span.bold, st.italic || span.italic);
        if (!font) font = base;
        lastFont = font;
        Color color = span.hasColor ? Color{span.color.r, span.color.g, span.color.b, span.color.a * st.color.a}
                                    : st.color;
        const std::string& s = span.text;
        std::size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                b.EndLine(font);
                b.StartLine();
                ++i;
                continue;
            }
            // A piece is a run of spaces or a run of non-space characters.
            bool space = s[i] == ' ';
            std::size_t j = i;
            while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
            piece.assign(s, i, j - i);
            i = j;
            float w = Measure(font, piece);
            if (st.maxWidth > 0 && !space && b.line.runCount > 0 && b.line.width + w > st.maxWidth + 0.5f) {
                b.EndLine(font);
                b.StartLine();
            }
            if (space && b.line.runCount == 0 && !b.out.lines.empty()) continue;  // no leading spaces after a wrap
            b.Place(font, color, piece, w);
        }
    }
    b.EndLine(lastFont);
    out.alignment = st.alignment;
    AlignLines(out);
}

void TruncateLines(TextLayoutResult& layout, float maxHeight) {
    std::size_t keep = 0;
    for (; keep < layout.lines.size(); ++keep) {
        const TextLine& l = layout.lines[keep];
        if (l.top + l.height > maxHeight + 0.5f) break;
    }
    if (keep == layout.lines.size()) return;
    std::size_t runs = keep ? layout.lines[keep - 1].firstRun + layout.lines[keep - 1].runCount : 0;
    layout.lines.resize(keep);
    layout.runs.resize(runs);
    layout.width = 0;
    for (const TextLine& l : layout.lines) layout.width = std::max(layout.width, l.width);
    layout.height = keep ? layout.lines.back().top + layout.lines.back().height : 0;
    AlignLines(layout);
}

namespace {

// The next code point of UTF-8 `s` from `at`, which moves past it; a malformed byte reads as U+FFFD.
std::uint32_t NextCodePoint(const std::string& s, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= s.size()) {
        ++at;
        return 0xFFFD;
    }
    std::uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[at + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Where each glyph of a run starts, from the run's left edge, as the font draws the whole run:
// the run measured up to the glyph (the font's own spacing and kerning) less the ink the glyph
// before reaches past its advance, plus the glyph's own overhang to the left. Measuring from the
// run's start each time would be quadratic in a long run, so the measure starts again after a
// space once the stretch is long; that costs at most a pixel where it starts again.
template <typename Each>
void ForEachGlyphStart(const Font* font, const std::string& text, std::string& scratch, Each&& each) {
    constexpr std::size_t kStretch = 32;
    std::size_t from = 0;   // where the measured stretch starts
    float fromX = 0;        // and where its first glyph starts
    int overhang = 0;       // of the glyph before, past its advance
    bool afterSpace = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const std::uint32_t cp = NextCodePoint(text, at);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font->Sized(), cp, &minx, &maxx, &miny, &maxy, &advance) != 0) minx = maxx = advance = 0;
        const bool space = cp == ' ';
        float x = fromX;
        if (start > from) {
            scratch.assign(text, from, start - from);
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font->Sized(), scratch.c_str(), &w, &h) != 0) w = 0;
            x += static_cast<float>(w - overhang + std::min(minx, 0));
            if (afterSpace && !space && start - from > kStretch) {
                from = start;
                fromX = x;
            }
        }
        each(cp, x);
        overhang = std::max(0, maxx - advance);
        afterSpace = space;
    }
}

}  // namespace

void PlaceGlyphs(const TextLayoutResult& layout, int blockWidth, int blockHeight, GlyphAtlas& atlas,
                 std::vector<PlacedGlyph>& out) {
    std::string scratch;
    for (int attempt = 0; attempt < 2; ++attempt) {
        out.clear();
        const std::uint64_t generation = atlas.generation();
        const float bw = static_cast<float>(blockWidth), bh = static_cast<float>(blockHeight);
        for (const TextLine& line : layout.lines) {
            for (std::size_t k = 0; k < line.runCount; ++k) {
                const TextRun& run = layout.runs[line.firstRun + k];
                if (run.text.empty() || !run.font) continue;
                const float ox = std::round(line.offset + run.x), oy = std::round(run.y);
                ForEachGlyphStart(run.font, run.text, scratch, [&](std::uint32_t cp, float x) {
                    const AtlasGlyph* g = atlas.Find(run.font, cp);
                    if (!g || g->width == 0) return;
                    PlacedGlyph p;
                    p.x = ox + x + static_cast<float>(g->left);
                    p.y = oy + static_cast<float>(g->top);
                    p.width = static_cast<float>(g->width);
                    p.height = static_cast<float>(g->height);
                    p.atlasX = g->x;
                    p.atlasY = g->y;
                    p.color = run.color;
                    // The block is the text's picture: ink past its edges is cut, as a picture's would be.
                    if (p.x < 0) {
                        p.atlasX += static_cast<int>(-p.x);
                        p.width += p.x;
                        p.x = 0;
                    }
                    if (p.y < 0) {
                        p.atlasY += static_cast<int>(-p.y);
                        p.height += p.y;
                        p.y = 0;
                    }
                    p.width = std::min(p.width, bw - p.x);
                    p.height = std::min(p.height, bh - p.y);
                    if (p.width > 0 && p.height > 0) out.push_back(p);
                });
            }
        }
        if (atlas.generation() == generation) return;
    }
}

}  // namespace zorvik
