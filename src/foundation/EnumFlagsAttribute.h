#pragma once
// Marks an enumeration field as a set of flags for the editor's inspector. It
// carries data only; nothing in the running game reads it.

#include <string>

namespace zorvik::QTX {

struct EnumFlagsAttribute {
    std::string enumName;  // optional display name

    EnumFlagsAttribute() = default;
    explicit EnumFlagsAttribute(std::string name) : enumName(std::move(name)) {}
};

}  // namespace zorvik::QTX
