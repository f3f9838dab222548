#include "platform/ui/Font.h"

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/ui/GlyphAtlas.h"

namespace zorvik {

struct FontFace {
    TTF_Font* ttf = nullptr;
    int pixelSize = 0;  // the size the face is set to now
};

namespace {
struct FontState {
    std::string dir = "/usr/share/fonts/truetype/dejavu/";
    // By style (bold, italic); a face that could not be opened is kept as null, tried once.
    std::map<std::pair<bool, bool>, std::unique_ptr<FontFace>> faces;
    // By size and style; each points at its style's face.
    std::map<std::tuple<int, bool, bool>, std::unique_ptr<Font>> fonts;
    bool initTried = false, initOk = false, reported = false;
    void Close() {
        fonts.clear();
        for (auto& [style, face] : faces)
            if (face && face->ttf) TTF_CloseFont(face->ttf);
        faces.clear();
    }
    ~FontState() {
        Close();
        if (initOk) TTF_Quit();
    }
};
FontState& State() {
    static FontState s;
    return s;
}
const char* FileFor(bool bold, bool italic) {
    if (bold && italic) return "DejaVuSans-BoldOblique.ttf";
    if (bold) return "DejaVuSans-Bold.ttf";
    if (italic) return "DejaVuSans-Oblique.ttf";
    return "DejaVuSans.ttf";
}
}  // namespace

TTF_Font* Font::Sized() const {
    if (face_->pixelSize != pixelSize_) {
        // The same path SDL_ttf takes when it opens a face at a size, so the glyphs and
        // metrics are those of a face opened at this one.
        TTF_SetFontSize(face_->ttf, pixelSize_);
        face_->pixelSize = pixelSize_;
    }
    return face_->ttf;
}

const Font* FontCache::Get(int pixelSize, bool bold, bool italic) {
    FontState& s = State();
    if (!s.initTried) {
        s.initTried = true;
        s.initOk = TTF_WasInit() || TTF_Init() == 0;
        if (!s.initOk) Debug::LogError(std::string("Fonts: TTF_Init failed: ") + TTF_GetError());
    }
    if (!s.initOk) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    auto key = std::make_tuple(pixelSize, bold, italic);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second.get();
    auto [at, added] = s.faces.try_emplace(std::make_pair(bold, italic));
    if (added) {
        std::string path = s.dir + FileFor(bold, italic);
        if (TTF_Font* ttf = TTF_OpenFont(path.c_str(), pixelSize)) {
            at->second = std::make_unique<FontFace>();
            at->second->ttf = ttf;
            at->second->pixelSize = pixelSize;
        } else if (!s.reported) {
            s.reported = true;
            Debug::LogError("Fonts: cannot open " + path + ": " + TTF_GetError());
        }
    }
    if (!at->second) return nullptr;
    Font* font = new Font(*at->second, pixelSize);
    s.fonts.emplace(key, std::unique_ptr<Font>(font));
    return font;
}

void FontCache::SetFontDirectory(std::string dir) {
    Clear();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    State().dir = std::move(dir);
}

const std::string& FontCache::fontDirectory() { return State().dir; }

int FontCache::openFaces() {
    int n = 0;
    for (const auto& [style, face] : State().faces) n += face != nullptr;
    return n;
}

void FontCache::Clear() {
    // The atlas knows its glyphs by the open fonts.
    GlyphAtlas::Shared().Clear();
    FontState& s = State();
    s.Close();
    s.reported = false;
}

}  // namespace zorvik
