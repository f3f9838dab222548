#pragma once
// AchievementManager: the list of achievements, the progress of each, and what a
// completion does: a card on the notification stack, a sound, the list window's row
// brought up to date, and OnComplete, whose handler on the coin wallet pays the reward.
// The game counts progress with AddAchievementProgress / SetAchievementProgress and
// the keys of AchievementKeys.h.
//
// The states are stored through the saved-game store under "AchievementState_<index>"
// (the index in AchievementList, not the key), so they travel with the cloud copy.
// One live instance: the first becomes Instance() and is kept across scene loads.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "progression/AchievementRecords.h"

namespace zorvik {

class AchievenmentListIngame;
class AchievenmentStack;
class AudioSource;
struct AchievementSettings;

class AchievementManager : public Behaviour {
    ZV_COMPONENT(AchievementManager)
public:
    static constexpr std::string_view kStateKeyPrefix = "AchievementState_";

    // ---- Set in the scene ----
    float DisplayTime = 3;     // seconds a notification stays on screen
    int NumberOnScreen = 3;    // notifications shown at once
    bool ShowExactProgress = false;
    bool DisplayAchievements = true;
    AchievementStackLocation StackLocation = AchievementStackLocation::TopRight;
    bool AutoSave = false;     // flush the stored states after every change
    std::string SpoilerAchievementMessage = "Hidden";
    AudioClipRef AchievedSound, ProgressMadeSound;
    std::vector<AchievementInfromation> AchievementList;
    bool UseFinalAchievement = false;
    std::string FinalAchievementKey;

    // One per definition, same order; rebuilt by LoadAchievementState.
    std::vector<AchievementState> States;

    // Raised with (key, reward coins, character in upper case, show popup) when an
    // achievement completes; exactly once per achievement.
    static inline Event<const std::string&, int, const std::string&, bool> OnComplete;

    static AchievementManager* Instance() { return instance_.Get(); }

    void ApplySettings(const AchievementSettings& settings);

    // ---- Progress ----
    void AddAchievementProgress(std::string_view Key, float Progress, bool with_popup, bool with_bigPopup);
    void AddAchievementProgress(int Index, float Progress, bool with_popup, bool with_bigPopup);
    void SetAchievementProgress(std::string_view Key, float Progress, bool with_popup, bool with_bigPopup);
    void SetAchievementProgress(int Index, float Progress, bool with_popup, bool with_bigPopup);
    void Unlock(std::string_view Key, bool with_popup, bool with_bigPopup);
    void Unlock(int Index, bool with_popup, bool with_bigPopup);

    // ---- Queries ----
    int FindAchievementIndex(std::string_view Key) const;
    bool AchievementExists(std::string_view Key) const { return FindAchievementIndex(Key) != -1; }
    bool AchievementExists(int Index) const { return Index >= 0 && Index < static_cast<int>(AchievementList.size()); }
    int GetAchievedCount() const;
    float GetAchievedPercentage() const;
    // The stored-preference key of the state at `index`.
    static std::string StateKey(int index);

    // ---- Stored states ----
    void SaveAchievementState(bool withSave);
    void LoadAchievementState();
    void ResetAchievementState();
    void AutoSaveStates() { SaveAchievementState(AutoSave); }
    // Re-reads the states (start, after a cloud read, after the saved game is deleted).
    void Restore();

    void PlaySound(const AudioClipRef& Sound);

    // The screens of the current scene, when it has them.
    AchievenmentStack* Stack();
    AchievenmentListIngame* achievenmentListIngame();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool ParentAchieved(const AchievementInfromation& definition) const;
    void DisplayUnlock(int Index, bool with_popup, bool with_bigPopup);
    void UnlockFinalWhenAllDone();
    void RefreshListEntry(int Index);
    void OnScoreAdded(int points);
    void BuildStateKeys();

    Ref<AudioSource> audioSource_;
    // Which states changed since they were last written; the rest are written again
    // only after a load, so a landing rewrites the few texts it changed.
    std::vector<char> dirty_;
    std::vector<std::string> stateKeys_;
    std::string json_;  // reused by every write

    static inline SingleInstance<AchievementManager> instance_;
};

}  // namespace zorvik
