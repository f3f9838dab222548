#include "platform/core/ComponentType.h"

namespace zorvik {

ComponentTypeId ComponentTypes::count_ = 0;
std::vector<std::vector<ComponentTypes::Kinship>> ComponentTypes::table_;

ComponentTypeId ComponentTypes::Next() { return ++count_; }

void ComponentTypes::Store(ComponentTypeId concrete, ComponentTypeId query, bool isKind) {
    // Rows are sized for every id known so far, so a row grows only when new classes appear.
    if (query >= table_.size()) table_.resize(count_ + 1u);
    std::vector<Kinship>& row = table_[query];
    if (concrete >= row.size()) row.resize(count_ + 1u, Kinship::Unknown);
    row[concrete] = isKind ? Kinship::Yes : Kinship::No;
}

}  // namespace zorvik
