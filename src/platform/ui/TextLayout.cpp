#include "platform/ui/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"

namespace zorvik {

namespace {

float Measure(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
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
    void EndLine(TTF_Font* fallback) {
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
            height = std::max(height, static_cast<float>(TTF_FontHeight(r.font)));
        }
        if (line.runCount == 0 && fallback) height = static_cast<float>(TTF_FontHeight(fallback));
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
    void Place(TTF_Font* font, Color color, const std::string& piece, float w) {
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
        runAscent.push_back(static_cast<float>(TTF_FontAscent(font)));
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
    TTF_Font* base = FontCache::Get(static_cast<int>(std::lround(st.fontSize)), st.bold, st.italic);
    if (!base) return;
    out.ok = true;
    Builder b{st, out, {}, 0, {}};
    b.StartLine();
    TTF_Font* lastFont = base;
    std::string piece;
    for (const TextSpan& span : spans) {
        int px = static_cast<int>(std::lround(span.size > 0 ? span.size * st.scale : st.fontSize));
        TTF_Font* font = FontCache::Get(px, st.bold || span.bold, st.italic || span.italic);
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

void RasterizeText(const TextLayoutResult& layout, Texture2D& target) {
    auto& px = target.pixels();
    std::fill(px.begin(), px.end(), 0);
    const int tw = target.width(), th = target.height();
    for (const TextLine& line : layout.lines) {
        for (std::size_t k = 0; k < line.runCount; ++k) {
            const TextRun& run = layout.runs[line.firstRun + k];
            if (run.text.empty()) continue;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!glyphs) continue;
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(glyphs);
            if (!rgba) continue;
            SDL_LockSurface(rgba);
            const int ox = static_cast<int>(std::lround(line.offset + run.x));
            const int oy = static_cast<int>(std::lround(run.y));
            const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
            const std::uint8_t cr = static_cast<std::uint8_t>(std::lround(std::clamp(run.color.r, 0.0f, 1.0f) * 255));
            const std::uint8_t cg = static_cast<std::uint8_t>(std::lround(std::clamp(run.color.g, 0.0f, 1.0f) * 255));
            const std::uint8_t cb = static_cast<std::uint8_t>(std::lround(std::clamp(run.color.b, 0.0f, 1.0f) * 255));
            const float ca = std::clamp(run.color.a, 0.0f, 1.0f);
            for (int y = 0; y < rgba->h; ++y) {
                int ty = oy + y;
                if (ty < 0 || ty >= th) continue;
                const std::uint8_t* row = src + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
                for (int x = 0; x < rgba->w; ++x) {
                    int tx = ox + x;
                    if (tx < 0 || tx >= tw) continue;
                    std::uint8_t a = static_cast<std::uint8_t>(std::lround(row[x * 4 + 3] * ca));
                    if (a == 0) continue;
                    std::uint8_t* d = &px[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(tx)) * 4];
                    // Neighbouring runs may touch by a pixel: keep the stronger coverage.
                    if (a < d[3]) continue;
                    d[0] = cr;
                    d[1] = cg;
                    d[2] = cb;
                    d[3] = a;
                }
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
        }
    }
    target.Apply();
}

}  // namespace zorvik
