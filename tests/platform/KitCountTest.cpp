// Counts read back from stored values are kept in their range, whatever the file says.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/KitStorage.h"
#include "platform/kit/ScoreManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "support/LogCapture.h"
#include "support/PrefsEngineTest.h"

using namespace zorvik;
using zorvik::test::LogCapture;

namespace {

// One stored number and what both services should make of it; warned tells whether reading it must
// also leave a warning in the log.
struct CountCase {
    const char* name;
    int stored;
    int expected;
    bool warned;
};

using KitCountTest = zorvik::test::PrefsEngineTest<::testing::TestWithParam<CountCase>>;

TEST_P(KitCountTest, CoinsAndBestScoreAreClampedWithAWarningAndMended) {
    const CountCase& c = GetParam();
    // The same bad number goes under both keys before either component exists, so it is there when
    // each service first reads its count.
    PlayerPrefs::SetInt(CoinManager::kCoinsKey, c.stored);
    PlayerPrefs::SetInt(ScoreManager::kHighScoreKey, c.stored);
    // Capturing starts before the components are added, because the warnings come from their first
    // read.
    LogCapture log;
    CoinManager& wallet = GameObject::Create("Wallet").AddComponent<CoinManager>();
    ScoreManager& score = GameObject::Create("Score").AddComponent<ScoreManager>();
    EXPECT_EQ(wallet.Coins(), c.expected);
    EXPECT_EQ(score.HighScore(), c.expected);
    // The store itself must hold the mended number, not only the service's copy; otherwise the
    // next run would read the bad one again.
    EXPECT_EQ(PlayerPrefs::GetInt(CoinManager::kCoinsKey), c.expected);
    EXPECT_EQ(PlayerPrefs::GetInt(ScoreManager::kHighScoreKey), c.expected);
    std::size_t warnings = 0;
    for (const std::string& line : log.others) warnings += line.find("out of range") != std::string::npos;
    // Each matching line adds one, and two are due because each service complains about its own
    // key. Other log lines do not count.
    EXPECT_EQ(warnings, c.warned ? 2u : 0u);
}

// The lowest int is written as a subtraction because 2147483648 does not fit an int before the
// minus applies. kMaxCount and kMaxCount + 1 sit on either side of the limit: the first passes
// quietly, the second is cut down with a warning.
INSTANTIATE_TEST_SUITE_P(Cases, KitCountTest,
                         ::testing::Values(CountCase{"Negative", -1, 0, true},
                                           CountCase{"Lowest", -2147483647 - 1, 0, true},
                                           CountCase{"Largest", 2147483647, KitStorage::kMaxCount, true},
                                           CountCase{"JustAbove", KitStorage::kMaxCount + 1, KitStorage::kMaxCount, true},
                                           CountCase{"Ceiling", KitStorage::kMaxCount, KitStorage::kMaxCount, false},
                                           CountCase{"Zero", 0, 0, false},
                                           CountCase{"Ordinary", 295, 295, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain test on the parameterized fixture, so GetParam must not be called here. One below the
// ceiling plus 5 would pass it by 4, and the sum has to stop at kMaxCount.
TEST_F(KitCountTest, AddingCoinsStopsAtTheCeiling) {
    PlayerPrefs::SetInt(CoinManager::kCoinsKey, KitStorage::kMaxCount - 1);
    CoinManager& wallet = GameObject::Create("Wallet").AddComponent<CoinManager>();
    wallet.AddCoins(5);
    EXPECT_EQ(wallet.Coins(), KitStorage::kMaxCount);
}

}  // namespace
