#pragma once
// One category of the character catalogue: its type and its templates in
// display order.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "progression/CategoryType.h"

namespace zorvik {

struct CharacterData {
    CategoryType category = CategoryType::Cube;
    std::vector<Ref<GameObject>> characters;  // templates carrying a Character
};

}  // namespace zorvik
