#pragma once
// Component type ids: a small integer per C++ class, given out the first time the
// class is named, so a lookup by type compares integers instead of walking RTTI.
//
// Whether a component of one concrete type is a kind of a queried type (a base class
// such as Behaviour or Collider, or an interface beside Component) depends only on the
// two types. It is decided once per pair, the first time such a component meets such a
// query, and read from a table after that: no RTTI on the per-frame path.

#include <cstdint>
#include <vector>

namespace zorvik {

using ComponentTypeId = std::uint32_t;

class ComponentTypes {
public:
    enum class Kinship : std::uint8_t { Unknown, Yes, No };

    // The id of T; ids start at 1 and are dense, so they index tables.
    template <class T>
    static ComponentTypeId Of() {
        static const ComponentTypeId id = Next();
        return id;
    }

    static Kinship Lookup(ComponentTypeId concrete, ComponentTypeId query) {
        if (query >= table_.size()) return Kinship::Unknown;
        const std::vector<Kinship>& row = table_[query];
        return concrete < row.size() ? row[concrete] : Kinship::Unknown;
    }
    static void Store(ComponentTypeId concrete, ComponentTypeId query, bool isKind);

private:
    static ComponentTypeId Next();
    static ComponentTypeId count_;
    static std::vector<std::vector<Kinship>> table_;  // [query][concrete]
};

}  // namespace zorvik
