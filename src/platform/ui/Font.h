#pragma once
// Fonts for UI text, opened through SDL2_ttf from the DejaVu family and kept
// open per pixel size and style for the life of the process.

#include <string>

struct _TTF_Font;

namespace zorvik {

class FontCache {
public:
    // The font for a pixel size and style; null (logged once) when the font files are missing.
    static _TTF_Font* Get(int pixelSize, bool bold, bool italic);
    // Where the DejaVu files are looked for.
    static void SetFontDirectory(std::string dir);
    static const std::string& fontDirectory();
    // Closes every font (tests, shutdown).
    static void Clear();
};

}  // namespace zorvik
