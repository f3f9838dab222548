#pragma once
// ZuChoice: a weighted choice among ids. Choice(n) maps a draw n in
// [0, ValueTotal) to the id whose share of the total covers it, walking the
// pairs in the order they were added.

#include <cstdint>
#include <vector>

namespace zorvik {

struct ZuChoice {
    std::vector<std::int32_t> IDs;
    std::vector<std::int32_t> Values;
    std::int32_t ValueTotal = 0;

    // A weight of 0 adds nothing.
    void Add(std::int32_t id, std::int32_t value);
    void Clear();
    // The id for draw `choice`, -1 outside 0..ValueTotal-1.
    std::int32_t Choice(std::int32_t choice) const;
};

}  // namespace zorvik
