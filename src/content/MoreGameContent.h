#pragma once
// The maker's other games that the map selector advertises now and then: each
// with its store id (opened as the store's details page) and a painted picture.

#include <vector>

#include "world/MoreGameData.h"

namespace zorvik::MoreGameContent {

// Painted once per process; every scene load's settings object gets the same list.
const std::vector<MoreGameData>& Entries();

}  // namespace zorvik::MoreGameContent
