#pragma once
// Rich-text markup of UI texts: <color=name|#RRGGBB|#RRGGBBAA>, <size=N>, <b>, <i>
// and their closing tags. Tags nest; a closing tag closes the innermost open tag
// and only when it is of the same kind. A tag that is unknown, malformed or
// closes nothing is shown as text; a tag left open applies to the end.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Geometry.h"

namespace zorvik {

struct TextSpan {
    std::string text;
    Color color;
    bool hasColor = false;  // false: the text's own colour
    float size = 0;         // 0: the text's own size
    bool bold = false;
    bool italic = false;

    bool SameStyle(const TextSpan& o) const {
        return hasColor == o.hasColor && (!hasColor || color == o.color) && size == o.size && bold == o.bold &&
               italic == o.italic;
    }
};

// Splits `source` into styled spans (adjacent spans of one style are merged).
// With `richText` false the whole source is one plain span.
void ParseRichText(std::string_view source, bool richText, std::vector<TextSpan>& out);
// The source with every recognised tag removed.
std::string StripRichText(std::string_view source);
// A colour value of a <color> tag: a known name or #RRGGBB / #RRGGBBAA.
bool ParseRichTextColor(std::string_view value, Color& out);

}  // namespace zorvik
