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
    // The picture called `name`, made by `paint` (a Texture2DRef) the first time it is asked
    // for: a picture drawn in code is drawn once per process, not at every build of a scene.
    template <class Paint>
    static Texture2DRef GetOrPaint(std::string_view name, Paint paint) {
        if (Texture2DRef kept = Get(name)) return kept;
        Texture2DRef made = paint();
        Add(std::string(name), made);
        return made;
    }
    static void Clear();

private:
    static std::map<std::string, Texture2DRef, std::less<>>& Table();
};

}  // namespace zorvik
