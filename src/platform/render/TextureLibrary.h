#pragma once
// Pictures that content refers to by name (a map card's preview, another game's
// picture), drawn or loaded once and shared by every card that shows them.

#include <map>
#include <string>
#include <string_view>

#include "platform/render/Texture2D.h"

namespace zorvik {

class TextureLibrary {
public:
    static void Add(std::string name, Texture2DRef texture);
    // The picture called `name`, or null.
    static Texture2DRef Get(std::string_view name);
    static bool Has(std::string_view name) { return Get(name) != nullptr; }
    static void Clear();

private:
    static std::map<std::string, Texture2DRef, std::less<>>& Table();
};

}  // namespace zorvik
