#pragma once
// The achievement keys the game itself counts. The definitions behind them are
// content (content/achievements.json); only these names are fixed by the code.

#include <array>
#include <string_view>

namespace zorvik::AchievementKeys {

using namespace std::string_view_literals;

// One each time the game-over screen is shown.
inline constexpr std::array Death{"Death100"sv,  "Death500"sv,  "Death1000"sv, "Death1500"sv,
                                  "Death2000"sv, "Death2500"sv, "Death3000"sv};
// One each game over.
inline constexpr std::array GamePlay{"GamePlay1000"sv, "GamePlay2000"sv, "GamePlay3000"sv};
// One each collected daily reward.
inline constexpr std::array DailyReward{"DailyReward1000"sv, "DailyReward2000"sv, "DailyReward3000"sv};
// One each rewarded ad watched for coins (or granted without one to the administrator).
inline constexpr std::array WatchAds{"WatchAds1000"sv, "WatchAds2000"sv, "WatchAds3000"sv};
// One each shield or magnet used.
inline constexpr std::array ShieldItem{"ShieldItem1000"sv, "ShieldItem1500"sv, "ShieldItem2000"sv};
inline constexpr std::array MagnetItem{"MagnetItem1000"sv, "MagnetItem1500"sv, "MagnetItem2000"sv};
// The points of every landing.
inline constexpr std::array Score{"Score100"sv,  "Score500"sv,  "Score1000"sv, "Score1500"sv,
                                  "Score2000"sv, "Score2500"sv, "Score3000"sv};
// Set to the number of unlocked characters of the category of that name.
inline constexpr std::array Category{"Cube"sv,        "People"sv,   "Car"sv,     "Zombie"sv,  "Airport"sv,
                                     "Celebration"sv, "Citizens"sv, "Fantasy"sv, "Military"sv};

}  // namespace zorvik::AchievementKeys
