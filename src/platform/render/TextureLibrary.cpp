/*
 * Keeps one process-wide table of shared textures under their names, where adding a name again
 * replaces its picture and looking up an unknown one gives null.
 */
#include "platform/render/TextureLibrary.h"

namespace zorvik {

std::map<std::string, Texture2DRef, std::less<>>& TextureLibrary::Table() {
    static std::map<std::string, Texture2DRef, std::less<>> table;
    return table;
}

void TextureLibrary::Add(std::string name, Texture2DRef texture) { Table()[std::move(name)] = std::move(texture); }

Texture2DRef TextureLibrary::Get(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

void TextureLibrary::Clear() { Table().clear(); }

}  // namespace zorvik
