/*
 * Picks a merge rule from a stored key and applies it to one record entry and the device's value
 * for it. MergeRuleFor tests the key against the fixed names first and then against the characters
 * and coupons of the live managers, with Newer for the rest. MergeEntry starts from the newer side
 * and lets the rule overwrite just the one value field it covers, so a rule that does not apply
 * leaves the newer side's value.
 */
#include "progression/ProgressMerge.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/ScoreManager.h"
#include "progression/AchievementManager.h"
#include "progression/AchievementRecords.h"
#include "progression/Character.h"
#include "progression/CharacterManager.h"
#include "progression/CouponManager.h"
#include "world/MapType.h"

namespace zorvik {

namespace {

// Compares the key with the UnlockKey of each catalogue template that has a Character. With no
// live CharacterManager nothing matches, and the key falls to a later rule or to Newer.
bool IsCharacterUnlockKey(std::string_view key) {
    const CharacterManager* characters = CharacterManager::Instance();
    if (!characters) return false;
    for (const CharacterData& category : characters->chars)
        for (const Ref<GameObject>& t : category.characters)
            if (const Character* c = CharacterOf(t.Get()); c && Character::UnlockKey(c->characterName) == key)
                return true;
    return false;
}

bool IsCouponKey(std::string_view key) {
    const CouponManager* coupons = CouponManager::Instance();
    if (!coupons) return false;
    return std::any_of(coupons->coupons.begin(), coupons->coupons.end(),
                       [key](const CouponData& c) { return c.key == key; });
}

// A progress that is not a number (a damaged state) never wins.
float HigherProgress(float a, float b) {
    // Comparisons with NaN are false, so std::max alone would return its first argument even when
    // that is the NaN.
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::max(a, b);
}

// The higher progress of two achievement states, achieved on either side kept; none
// when neither text is a state (the caller then goes by age).
std::optional<std::string> MergedAchievementState(std::string_view a, std::string_view b) {
    std::optional<AchievementState> x = AchievementState::FromJson(a);
    std::optional<AchievementState> y = AchievementState::FromJson(b);
    if (!x && !y) return std::nullopt;
    // One readable side wins whole over an unreadable one, whichever is newer.
    if (!x) return std::string(b);
    if (!y) return std::string(a);
    AchievementState merged;
    merged.Progress = HigherProgress(x->Progress, y->Progress);
    merged.LastProgressUpdate = std::max(x->LastProgressUpdate, y->LastProgressUpdate);
    merged.Achieved = x->Achieved || y->Achieved;
    return merged.ToJson();
}

}  // namespace

MergeRule MergeRuleFor(std::string_view key) {
    if (key == ScoreManager::kHighScoreKey) return MergeRule::Highest;
    if (key.starts_with(AchievementManager::kStateKeyPrefix)) return MergeRule::Achievement;
    if (MapTypeFromName(key)) return MergeRule::Unlocked;
    if (IsCharacterUnlockKey(key)) return MergeRule::Unlocked;
    if (IsCouponKey(key)) return MergeRule::Redeemed;
    return MergeRule::Newer;
}

SavedPlayerPrefsData MergeEntry(MergeRule rule, const SavedPlayerPrefsData& record,
                                const std::optional<SavedPlayerPrefsData>& device, bool recordIsNewer) {
    // There is nothing on the device to protect, so the record's value is taken even when the
    // record is older.
    if (!device) return record;
    SavedPlayerPrefsData kept = recordIsNewer ? record : *device;
    switch (rule) {
        case MergeRule::Newer: break;
        case MergeRule::Highest:
            // A record of 900 and a device value of 1200 keep 1200 even if the record is newer. A
            // record of another type does not use value01 and stays with the newer side.
            if (record.type == PlayerPrefsType::INT) kept.value01 = std::max(record.value01, device->value01);
            break;
        case MergeRule::Unlocked:
            if (record.type == PlayerPrefsType::INT && (record.value01 == 1 || device->value01 == 1)) kept.value01 = 1;
            break;
        case MergeRule::Redeemed:
            if (record.type == PlayerPrefsType::STRING &&
                (record.value02 == CouponManager::kRedeemedMark || device->value02 == CouponManager::kRedeemedMark))
                kept.value02 = CouponManager::kRedeemedMark;
            break;
        case MergeRule::Achievement:
            if (record.type == PlayerPrefsType::STRING)
                if (std::optional<std::string> merged = MergedAchievementState(record.value02, device->value02))
                    kept.value02 = std::move(*merged);
            break;
    }
    return kept;
}

}  // namespace zorvik
