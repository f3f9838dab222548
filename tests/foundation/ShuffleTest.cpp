/*
 * Tests two list shuffles for the same promises: no element is lost or repeated, and every order
 * is equally likely. The parameterised tests run once per shuffle through a small dispatcher,
 * after the shared generator has been seeded. The remaining tests cover what is particular:
 * repeatable order from a seed, fixed-size arrays and the length limit of the card shuffle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <vector>

#include "foundation/ExtensionMethodClass.h"

using namespace zorvik;

namespace {
enum class Kind { Shuffle, CardShuffle };

void ShuffleWith(Kind kind, std::vector<int>& list) {
    if (kind == Kind::Shuffle)
        ExtensionMethodClass::Shuffle(list);
    else
        ExtensionMethodClass::CardShuffle(list);
}

class ShuffleTest : public ::testing::TestWithParam<Kind> {
protected:
    // Seeding before each test makes the random counts below repeatable and independent of the
    // order in which tests run.
    void SetUp() override { ExtensionMethodClass::Seed(20261223); }
};
}  // namespace

TEST_P(ShuffleTest, EmptyAndSingleListsAreUnchanged) {
    std::vector<int> empty;
    ShuffleWith(GetParam(), empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{7};
    ShuffleWith(GetParam(), one);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST_P(ShuffleTest, KeepsEveryElement) {
    std::vector<int> list(200);
    std::iota(list.begin(), list.end(), 0);
    ShuffleWith(GetParam(), list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(200);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(list, expected);  // 1 chance in 200! of a false alarm
}

// The bounds lie 500 from the mean, about seven standard deviations, so a fair shuffle passes with
// ample room.
TEST_P(ShuffleTest, TwoElementsSwapAboutHalfTheTime) {
    const int runs = 20000;
    int swapped = 0;
    for (int i = 0; i < runs; ++i) {
        std::vector<int> pair{0, 1};
        ShuffleWith(GetParam(), pair);
        swapped += pair[0] == 1;
    }
    // Expected 10000 with a standard deviation of about 71.
    EXPECT_GT(swapped, 9500);
    EXPECT_LT(swapped, 10500);
}

TEST_P(ShuffleTest, EveryPermutationOfThreeIsEquallyLikely) {
    // A swap with any position (rather than one at or below) favours some
    // orders by 5 to 4; the bounds below catch that and leave 5 standard deviations of room.
    const int runs = 60000;
    // Each order is expected 60000 / 6 = 10000 times. The biased swap has 27 equally likely paths,
    // giving an order 4 or 5 of them: about 8889 or 11111 times, both outside the bounds.
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < runs; ++i) {
        std::vector<int> list{0, 1, 2};
        ShuffleWith(GetParam(), list);
        ++seen[list];
    }
    // An order that never came up has no entry in the map, so the loop below could not notice it.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, 9500) << order[0] << order[1] << order[2];
        EXPECT_LT(count, 10500) << order[0] << order[1] << order[2];
    }
}

INSTANTIATE_TEST_SUITE_P(BothShuffles, ShuffleTest, ::testing::Values(Kind::Shuffle, Kind::CardShuffle),
                         [](const auto& info) { return info.param == Kind::Shuffle ? "Shuffle" : "CardShuffle"; });

// The generator is shared, so it must be seeded again before the second shuffle, which would
// otherwise continue the first one's sequence.
TEST(Shuffle, SameSeedSameOrder) {
    std::vector<int> a(50), b(50);
    std::iota(a.begin(), a.end(), 0);
    std::iota(b.begin(), b.end(), 0);
    ExtensionMethodClass::Seed(99);
    ExtensionMethodClass::Shuffle(a);
    ExtensionMethodClass::Seed(99);
    ExtensionMethodClass::Shuffle(b);
    EXPECT_EQ(a, b);
}

TEST(Shuffle, WorksOnFixedArrays) {
    std::array<int, 4> cards{1, 2, 3, 4};
    // No seed is needed, since sorting afterwards removes the random order and leaves only the
    // contents to compare.
    ExtensionMethodClass::Shuffle(cards);
    std::sort(cards.begin(), cards.end());
    EXPECT_EQ(cards, (std::array<int, 4>{1, 2, 3, 4}));
}

// 255 elements are the most it accepts. At 256 it throws before moving anything, so the caller's
// list keeps its order.
TEST(CardShuffle, RefusesListsLongerThan255) {
    std::vector<int> longest(255);
    std::iota(longest.begin(), longest.end(), 0);
    EXPECT_NO_THROW(ExtensionMethodClass::CardShuffle(longest));

    std::vector<int> tooLong(256);
    std::iota(tooLong.begin(), tooLong.end(), 0);
    const std::vector<int> before = tooLong;
    EXPECT_THROW(ExtensionMethodClass::CardShuffle(tooLong), std::length_error);
    EXPECT_EQ(tooLong, before);
}
