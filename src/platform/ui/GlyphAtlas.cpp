/*
 * Renders glyphs on demand and packs their inked pixels into one shared alpha texture. Find
 * returns a stored glyph or renders it, trims it to its ink, gets a spot from Reserve and copies
 * the coverage there. Reserve fills shelves from left to right and top to bottom, making the
 * texture taller as needed; when it finds no room, Find clears the atlas and tries once more.
 */
#include "platform/ui/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"

namespace zorvik {

namespace {
// Clear pixels around each glyph, so linear filtering of a scaled text never picks up a neighbour.
constexpr int kPadding = 1;
}  // namespace

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : texture_(std::make_unique<Texture2D>(kWidth, kFirstHeight, TextureFormat::Alpha8)) {}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Clear() {
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    // The texture object stays: quads already made this frame point at it.
    std::fill(texture_->pixels().begin(), texture_->pixels().end(), 0);
    texture_->SetHeight(kFirstHeight);
    ++generation_;
    ++shape_;
}

bool GlyphAtlas::Reserve(int width, int height, int& x, int& y) {
    if (width > kWidth || height > kMaxHeight) return false;
    // A glyph that would cross the right edge opens a new shelf below the tallest one on this
    // shelf: at shelfX_ 1000, a width of 30 reaches 1030 > 1024.
    if (shelfX_ + width > kWidth) {
        shelfY_ += shelfHeight_;
        shelfX_ = shelfHeight_ = 0;
    }
    if (shelfY_ + height > kMaxHeight) return false;
    int needed = shelfY_ + height;
    // Height grows by doubling: from 512, a glyph ending at row 520 takes the texture to 1024.
    if (needed > texture_->height()) {
        int h = texture_->height();
        while (h < needed) h *= 2;
        texture_->SetHeight(std::min(h, kMaxHeight));
        ++shape_;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

const AtlasGlyph* GlyphAtlas::Find(const Font* font, std::uint32_t codepoint) {
    if (!font) return nullptr;
    // The key holds the font's address, so the atlas must be cleared before fonts are freed.
    Key key{font, codepoint};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    // Rendered in white because only the alpha channel, the coverage, is kept.
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font->Sized(), codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    auto alpha = [&](int x, int y) { return src[static_cast<std::ptrdiff_t>(y) * rgba->pitch + x * 4 + 3]; };
    // Only the inked part goes in: a glyph's picture is a whole line high.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    AtlasGlyph glyph;
    // x1 is still -1 when no pixel has ink; such a glyph is stored with zero size, so a space is
    // rendered once and takes no room.
    if (x1 >= 0) {
        glyph.left = x0;
        glyph.top = y0;
        // Both bounds are inclusive: ink in columns 3 to 9 is 7 wide.
        glyph.width = x1 - x0 + 1;
        glyph.height = y1 - y0 + 1;
        int ax = 0, ay = 0;
        if (!Reserve(glyph.width + 2 * kPadding, glyph.height + 2 * kPadding, ax, ay)) {
            // Full: start again; the texts that held glyphs see the new generation and ask anew.
            Clear();
            // On an empty atlas this fails only for a glyph that is too large by itself, over 1022
            // x 2046 before padding.
            if (!Reserve(glyph.width + 2 * kPadding, glyph.height + 2 * kPadding, ax, ay)) {
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
                return nullptr;
            }
        }
        glyph.x = ax + kPadding;
        glyph.y = ay + kPadding;
        // Fetched after Reserve, which may have changed the texture's height and with it the pixel
        // storage.
        std::uint8_t* dst = texture_->pixels().data();
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x) {
                dst[static_cast<std::size_t>(glyph.y + y) * kWidth + static_cast<std::size_t>(glyph.x + x)] = alpha(x0 + x, y0 + y);
            }
        texture_->ApplyRows(glyph.y, glyph.height);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // Stored after any Clear above, so the new entry survives it; unordered_map keeps element
    // addresses when it rehashes, so earlier pointers hold too.
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace zorvik
