#pragma once
// GlyphAtlas: one texture holding every glyph the UI has drawn, shared by all
// texts. A glyph is rendered the first time a text needs it (its coverage
// alone, one byte a pixel) and packed in shelves; a text then draws one alpha-masked
// quad per glyph from it. So a changed text only places glyphs, and the UI's
// texts batch into the same draws instead of each being its own texture.
//
// The atlas grows (taller) as glyphs arrive; when it would pass its largest
// size it starts again empty and bumps `generation()`, which tells texts that
// the rectangles they keep are stale. Either change bumps `shape()`: quads made
// before it in the same frame hold texture coordinates of the old shape.

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace zorvik {

class Font;
class Texture2D;

struct AtlasGlyph {
    // Where the glyph's pixels lie in the atlas; an empty glyph (a space) has no size.
    int x = 0, y = 0, width = 0, height = 0;
    // Where those pixels lie from the left and top of the glyph as the font renders it alone.
    int left = 0, top = 0;
};

class GlyphAtlas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kFirstHeight = 256;
    static constexpr int kMaxHeight = 2048;

    // The atlas every text shares.
    static GlyphAtlas& Shared();

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of `codepoint` in `font`, rendered into the atlas on first use; null when the
    // font cannot render it. The pointer stays valid until the atlas starts again.
    const AtlasGlyph* Find(const Font* font, std::uint32_t codepoint);

    Texture2D& texture() { return *texture_; }
    std::uint64_t generation() const { return generation_; }
    std::uint64_t shape() const { return shape_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

    // Drops every glyph (the fonts were closed): texts place theirs again.
    void Clear();

private:
    struct Key {
        const void* font;
        std::uint32_t codepoint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.font) ^ (static_cast<std::size_t>(k.codepoint) * 0x9E3779B97F4A7C15ull);
        }
    };
    // A free spot of `width` x `height` pixels; false when even the largest atlas is full.
    bool Reserve(int width, int height, int& x, int& y);

    std::unique_ptr<Texture2D> texture_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::uint64_t generation_ = 1;
    std::uint64_t shape_ = 1;
};

}  // namespace zorvik
