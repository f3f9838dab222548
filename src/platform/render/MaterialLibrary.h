#pragma once
// Materials that content refers to by name (a map's sky, say).

#include <map>
#include <string>
#include <string_view>

#include "platform/render/Material.h"

namespace zorvik {

class MaterialLibrary {
public:
    static void Add(std::string name, MaterialRef material);
    // The material called `name`, or null.
    static const Material* Find(std::string_view name);
    static MaterialRef Get(std::string_view name);
    static void Clear();

private:
    static std::map<std::string, MaterialRef, std::less<>>& Table();
};

}  // namespace zorvik
