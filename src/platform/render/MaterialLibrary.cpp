/*
 * Keeps one program-wide table of named materials, built on first use.
 */
#include "platform/render/MaterialLibrary.h"

namespace zorvik {

std::map<std::string, MaterialRef, std::less<>>& MaterialLibrary::Table() {
    static std::map<std::string, MaterialRef, std::less<>> table;
    return table;
}

// Adding a name again replaces its material.
void MaterialLibrary::Add(std::string name, MaterialRef material) { Table()[std::move(name)] = std::move(material); }

// The pointer doesn't keep the material alive; hold the reference from Get across a Clear or
// replacement.
const Material* MaterialLibrary::Find(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second.get();
}

MaterialRef MaterialLibrary::Get(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

void MaterialLibrary::Clear() { Table().clear(); }

}  // namespace zorvik
