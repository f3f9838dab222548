#pragma once
// The authored achievements, read at start from content/achievements.json:
//
//   {"settings": {"DisplayTime": 3, "NumberOnScreen": 3, "StackLocation": "TopRight", ...},
//    "items": [{"Key": "Death100", "DisplayName": "...", "Description": "...", ...}, ...]}
//
// A bad file is refused with a message naming the member ("items[4].ProgressGoal:
// expected a number"), and so is content that could never work: two achievements with
// one key, a parent or a final key that names none, a progress goal that is not positive.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/AchievementRecords.h"

namespace zorvik {

// The manager's settings that the content chooses.
struct AchievementSettings {
    float DisplayTime = 3;
    int NumberOnScreen = 3;
    bool ShowExactProgress = false;
    bool DisplayAchievements = true;
    AchievementStackLocation StackLocation = AchievementStackLocation::TopRight;
    bool AutoSave = false;
    std::string SpoilerAchievementMessage = "Hidden";
    bool UseFinalAchievement = false;
    std::string FinalAchievementKey;
};

struct AchievementCatalogue {
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    AchievementSettings settings;
    std::vector<AchievementInfromation> items;  // icons not drawn yet: only `Icon` names them

    [[nodiscard]] static std::optional<AchievementCatalogue> FromText(std::string_view text, std::string* error = nullptr);
    [[nodiscard]] static std::optional<AchievementCatalogue> Load(const std::string& path, std::string* error = nullptr);
};

const char* AchievementStackLocationName(AchievementStackLocation location);

}  // namespace zorvik
