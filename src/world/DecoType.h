#pragma once
// What a decoration does on contact, and its look family (used to choose the
// decorations a plane slot allows).

#include <cstdint>

namespace zorvik {

enum class DecoType : std::int32_t { None = 0, Destroy = 1, Damage = 2, Bonus_Coin = 3, Max = 4 };

enum class DecoSubType : std::int32_t {
    Foliage = 0,
    Ground_Blue = 1,
    Ground_Brown = 2,
    Ground_Green = 3,
    Tree = 4,
    Fire = 5,
    Mushroom = 6,
    Flower = 7,
    Stone_Blue = 8,
    Stone_Brown = 9,
    Stone_Green = 10,
    Crystal_Red = 11,
    Crystal_Blue = 12,
    Crystal_Green = 13,
    Crystal_Orange = 14,
    Crystal_Pink = 15,
    Item_ForLand = 16,
    Item_ForVolcano = 17,
    Item_Desert = 18,
    Item_Snow = 19,
    Flower_OnWater = 20,
    Ground_Split_Blue = 21,
    Ground_Split_Brown = 22,
    Ground_Split_Green = 23,
    Item_ForWood = 24,
    Fancer = 25,
    TreasureBox = 26,
    Max = 27,
};

}  // namespace zorvik
