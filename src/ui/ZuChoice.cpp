/*
 * Keeps ids and weights in parallel lists with a running total, and resolves a draw by subtracting
 * weights.
 */
#include "ui/ZuChoice.h"

namespace zorvik {

void ZuChoice::Add(std::int32_t id, std::int32_t value) {
    if (value == 0) return;
    IDs.push_back(id);
    Values.push_back(value);
    ValueTotal += value;
}

void ZuChoice::Clear() {
    IDs.clear();
    Values.clear();
    ValueTotal = 0;
}

std::int32_t ZuChoice::Choice(std::int32_t choice) const {
    if (choice < 0 || choice >= ValueTotal) return -1;
    for (std::size_t i = 0; i < Values.size(); ++i) {
        if (Values[i] > choice) return IDs[i];
        // With weights 3 and 2, draw 3 leaves 0 here and picks the second id.
        choice -= Values[i];
    }
    return -1;
}

}  // namespace zorvik
