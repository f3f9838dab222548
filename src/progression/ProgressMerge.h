#pragma once
// How a cloud record read into this device meets the values the device already holds.
//
// A record is not always newer than the device: a launch saves its store when a run
// ends but writes the cloud copy only on the game-over screen, so a kill or a quit in
// between leaves the record a run behind; and the load once after installation reads
// whatever record is there, one this device wrote itself included. A load must never
// take back what the player completed, so each value merges by what it means:
//   - the best score: the higher of the two;
//   - a map or character unlock flag: unlocked (1) on either side stays unlocked;
//   - a redeemed coupon: redeemed on either side stays redeemed;
//   - an achievement's state: achieved on either side stays achieved; its progress and
//     its last notified step are the higher of the two;
//   - everything else (coins and items, which spending lowers; settings; times): the
//     newer side's. Which side is newer the caller decides from the record's version
//     (SavedGameManager::SyncedVersion).

#include <optional>
#include <string_view>

#include "progression/SavedGameData.h"

namespace zorvik {

enum class MergeRule { Newer, Highest, Unlocked, Redeemed, Achievement };

// The rule for a stored key: Newer for every key no other rule claims. Character and
// coupon keys are known from the live CharacterManager and CouponManager.
MergeRule MergeRuleFor(std::string_view key);

// The value kept for one entry of a record. `device` is the device's own value of the
// entry's type and key, none when it holds none; `recordIsNewer` picks the side where
// the rule leaves the choice to age.
SavedPlayerPrefsData MergeEntry(MergeRule rule, const SavedPlayerPrefsData& record,
                                const std::optional<SavedPlayerPrefsData>& device, bool recordIsNewer);

}  // namespace zorvik
