#include "platform/ui/Font.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/ui/GlyphAtlas.h"

namespace zorvik {

// A style's face, read straight from its file mapped in memory: FreeType then takes a glyph
// from memory rather than by a seek and a read of the file, which keeps a change of size
// (the glyphs loaded again) cheap, and only the pages it touches are resident, shared with
// the system's cache of the file.
struct FontFace {
    TTF_Font* ttf = nullptr;
    int pixelSize = 0;  // the size the face is set to now
    void* file = nullptr;
    std::size_t fileSize = 0;

    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace() {
        if (ttf) TTF_CloseFont(ttf);
        if (file) munmap(file, fileSize);
    }
    // Maps the file and opens it at `size`; false, with SDL_ttf's or the system's reason, when
    // either fails.
    bool Open(const std::string& path, int size, std::string& why) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0 || st.st_size <= 0) {
            why = std::strerror(errno);
            if (fd >= 0) close(fd);
            return false;
        }
        fileSize = static_cast<std::size_t>(st.st_size);
        file = mmap(nullptr, fileSize, PROT_READ, MAP_PRIVATE, fd, 0);
        close(fd);  // the mapping stays
        if (file == MAP_FAILED) {
            why = std::strerror(errno);
            file = nullptr;
            return false;
        }
        SDL_RWops* bytes = SDL_RWFromConstMem(file, static_cast<int>(fileSize));
        ttf = bytes ? TTF_OpenFontRW(bytes, 1, size) : nullptr;
        if (!ttf) {
            why = TTF_GetError();
            return false;
        }
        pixelSize = size;
        return true;
    }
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
        auto face = std::make_unique<FontFace>();
        std::string why;
        if (face->Open(path, pixelSize, why)) {
            at->second = std::move(face);
        } else if (!s.reported) {
            s.reported = true;
            Debug::LogError("Fonts: cannot open " + path + ": " + why);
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
