#pragma once
// Lays styled spans out in lines (wrapping at spaces, breaking at '\n') and
// places the result's glyphs, taken from the shared glyph atlas, in the text's
// block. All sizes are pixels.

#include <string>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/ui/RichText.h"

namespace zorvik {

class Font;
class GlyphAtlas;

struct TextLayoutSettings {
    float fontSize = 14;      // pixels
    float scale = 1;          // pixels per unit of <size=N>
    bool bold = false;
    bool italic = false;
    float maxWidth = 0;       // wrap width; 0 or less: no wrapping
    float lineSpacing = 1;
    Color color = Color::white();  // colour of spans without their own
    int alignment = 0;        // 0 left, 1 centre, 2 right (within the block)
};

struct TextRun {
    std::string text;
    const Font* font = nullptr;
    Color color;
    float x = 0;   // from the block's left edge
    float y = 0;   // glyph box top, from the block's top edge
    float width = 0;
};

struct TextLine {
    float width = 0;
    float height = 0;
    float top = 0;
    float offset = 0;  // left edge within the block, from the alignment
    std::size_t firstRun = 0, runCount = 0;
};

struct TextLayoutResult {
    std::vector<TextRun> runs;
    std::vector<TextLine> lines;
    float width = 0;
    float height = 0;
    int alignment = 0;
    bool ok = false;  // false when no font could be opened
};

void LayoutText(const std::vector<TextSpan>& spans, const TextLayoutSettings& settings, TextLayoutResult& out);
// Keeps only the lines that fit in `maxHeight` (whole lines, as the mainstream engines truncate).
void TruncateLines(TextLayoutResult& layout, float maxHeight);
// One glyph of a laid-out text: its rectangle in the block (pixels from the block's top left,
// cut to the block), the matching pixels of the atlas, and its colour.
struct PlacedGlyph {
    float x = 0, y = 0, width = 0, height = 0;
    int atlasX = 0, atlasY = 0;
    Color color;
};

// Places the layout's glyphs where the font would draw the runs, inside a block of
// `blockWidth` x `blockHeight` pixels, rendering into `atlas` the glyphs it lacks. When the
// atlas starts again meanwhile, the glyphs are placed anew, so `out` always matches it.
void PlaceGlyphs(const TextLayoutResult& layout, int blockWidth, int blockHeight, GlyphAtlas& atlas,
                 std::vector<PlacedGlyph>& out);

}  // namespace zorvik
