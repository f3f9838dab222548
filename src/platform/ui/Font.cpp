#include "platform/ui/Font.h"

#include <SDL_ttf.h>

#include <map>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/ui/GlyphAtlas.h"

namespace zorvik {

namespace {
struct FontState {
    std::string dir = "/usr/share/fonts/truetype/dejavu/";
    std::map<std::tuple<int, bool, bool>, TTF_Font*> open;
    bool initTried = false, initOk = false, reported = false;
    ~FontState() {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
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

TTF_Font* FontCache::Get(int pixelSize, bool bold, bool italic) {
    FontState& s = State();
    if (!s.initTried) {
        s.initTried = true;
        s.initOk = TTF_WasInit() || TTF_Init() == 0;
        if (!s.initOk) Debug::LogError(std::string("Fonts: TTF_Init failed: ") + TTF_GetError());
    }
    if (!s.initOk) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    auto key = std::make_tuple(pixelSize, bold, italic);
    auto it = s.open.find(key);
    if (it != s.open.end()) return it->second;
    std::string path = s.dir + FileFor(bold, italic);
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && !s.reported) {
        s.reported = true;
        Debug::LogError("Fonts: cannot open " + path + ": " + TTF_GetError());
    }
    s.open.emplace(key, font);
    return font;
}

void FontCache::SetFontDirectory(std::string dir) {
    Clear();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    State().dir = std::move(dir);
}

const std::string& FontCache::fontDirectory() { return State().dir; }

void FontCache::Clear() {
    // The atlas knows its glyphs by the open fonts.
    GlyphAtlas::Shared().Clear();
    FontState& s = State();
    for (auto& [key, font] : s.open)
        if (font) TTF_CloseFont(font);
    s.open.clear();
    s.reported = false;
}

}  // namespace zorvik
