#pragma once
// The records of the achievements: a definition (authored content), the progress of
// one achievement (stored), and the corner the notification stack sits in.
//
// A state is stored as compact JSON in this key order:
//   {"Progress":12.5,"LastProgressUpdate":1,"Achieved":false}

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Image.h"

namespace zorvik {

// One achievement's definition, in the order of the authored record.
struct AchievementInfromation {
    std::string Key;              // what the game counts it by
    std::string DisplayName;
    std::string Description;
    std::string CharacterReward;  // the character given on completion; empty for none
    std::int32_t RewardCoins = 0; // below 1 for none
    std::string ParentKey;        // must be achieved before this one counts progress; empty for none
    bool RewardPopupShow = false; // completion may open the large reward popup
    Sprite LockedIcon;
    bool LockOverlay = false;     // draw the locked look over the achieved icon
    Sprite AchievedIcon;
    bool Spoiler = false;         // hidden until achieved
    bool Progression = false;     // only such achievements accept progress
    float ProgressGoal = 0;
    float NotificationFrequency = 0;
    std::string ProgressSuffix;
    std::string Icon;             // the motif both icons are drawn with
};

// One achievement's progress; a new state is all zero.
struct AchievementState {
    float Progress = 0;
    std::int32_t LastProgressUpdate = 0;  // the last step a notification was given for
    bool Achieved = false;

    bool operator==(const AchievementState&) const = default;

    // Writes the compact JSON text into `out`, reusing its storage.
    void ToJson(std::string& out) const;
    std::string ToJson() const;
    // Nullopt for text that is not a state object; members missing from it stay zero.
    static std::optional<AchievementState> FromJson(std::string_view text);
};

enum class AchievementStackLocation : std::int32_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

}  // namespace zorvik
