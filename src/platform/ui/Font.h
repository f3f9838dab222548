#pragma once
// Fonts for UI text, opened through SDL2_ttf from the DejaVu family and kept
// for the life of the process.
//
// Every pixel size of a style shares one opened face: a face holds the file's
// tables and the shaper's data (kerning and substitution lookups), about a quarter
// of a megabyte, so holding it once per style instead of once per size keeps the
// UI's dozen and more sizes from costing a dozen faces. A `Font` is one size of
// a style; `Sized()` sets the shared face to that size and hands it to the SDL_ttf
// calls that follow, on the main thread, before any other font is used.

#include <string>

struct _TTF_Font;

namespace zorvik {

// One opened face of a style, shared by that style's sizes (Font.cpp).
struct FontFace;

class Font {
public:
    // The face set to this font's size, for the calls that follow.
    _TTF_Font* Sized() const;
    int pixelSize() const { return pixelSize_; }

private:
    friend class FontCache;
    Font(FontFace& face, int pixelSize) : face_(&face), pixelSize_(pixelSize) {}

    FontFace* face_;
    int pixelSize_;
};

class FontCache {
public:
    // The font for a pixel size and style; null (logged once) when the font files are missing.
    // The pointer stays valid until Clear().
    static const Font* Get(int pixelSize, bool bold, bool italic);
    // Where the DejaVu files are looked for.
    static void SetFontDirectory(std::string dir);
    static const std::string& fontDirectory();
    // How many faces are open: one per style in use, whatever the sizes.
    static int openFaces();
    // Closes every font (tests, shutdown).
    static void Clear();
};

}  // namespace zorvik
