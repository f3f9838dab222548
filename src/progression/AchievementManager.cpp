/*
 * Keeps a running state for each achievement definition and turns game events into progress,
 * completions and stored text. Changes enter through the Add, Set and Unlock calls; DisplayUnlock
 * then tells a step from a completion, raises OnComplete and queues the card, and
 * SaveAchievementState writes what changed. AchievementList, States, dirty_ and stateKeys_ run in
 * parallel by index, so after the list changes LoadAchievementState, or Restore which calls it,
 * must run before progress is counted. Storage goes through SavedGameManager when there is one,
 * otherwise straight to PlayerPrefs.
 */
#include "progression/AchievementManager.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kit/ScoreManager.h"
#include "platform/kit/SoundManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/AchievementCatalogue.h"
#include "progression/AchievementKeys.h"
#include "progression/CharacterManager.h"
#include "progression/SavedGameManager.h"
#include "ui/screens/AchievenmentListIngame.h"
#include "ui/screens/AchievenmentStack.h"

namespace zorvik {
namespace {

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Brings a stored state into what its definition allows: progress from zero to the
// goal, the last announced step from zero to the last step. A damaged or edited
// file could otherwise owe a completion far away or announce every step again.
bool ClampState(const AchievementInfromation& definition, AchievementState& state) {
    // With a goal of 100 and a frequency of 25 there are 4 steps, so a stored progress of 250
    // becomes 100 and a last step of 9 becomes 4. A frequency below 1 truncates to 0; it then
    // gives no steps, and the division is skipped.
    const float goal = std::max(definition.ProgressGoal, 0.0f);
    const int divisor = static_cast<int>(definition.NotificationFrequency);
    const int steps = divisor <= 0 ? 0 : static_cast<int>(goal) / divisor;
    const AchievementState before = state;
    state.Progress = std::clamp(state.Progress, 0.0f, goal);
    state.LastProgressUpdate = std::clamp(state.LastProgressUpdate, 0, steps);
    return !(state == before);
}

}  // namespace

// ---- Lifecycle ----------------------------------------------------------------------------

void AchievementManager::Awake() {
    if (!instance_.Claim(*this)) return;  // a duplicate on its way out
    audioSource_ = GetComponent<AudioSource>();
    // A clip set in the scene wins; the library only fills an empty slot.
    if (!AchievedSound) AchievedSound = SoundLibrary::Get("achieved");
    if (!ProgressMadeSound) ProgressMadeSound = SoundLibrary::Get("progressMade");
    json_.reserve(96);
    Restore();
}

void AchievementManager::OnEnable() {
    // A copy that is going away must not count the score a second time.
    if (instance_.Is(*this)) ScoreManager::ScoreAdded.Add(this, &AchievementManager::OnScoreAdded);
}

void AchievementManager::OnDisable() { ScoreManager::ScoreAdded.Remove(this, &AchievementManager::OnScoreAdded); }

void AchievementManager::OnDestroy() {
    instance_.Release(*this);
}

void AchievementManager::ApplySettings(const AchievementSettings& s) {
    DisplayTime = s.DisplayTime;
    NumberOnScreen = s.NumberOnScreen;
    ShowExactProgress = s.ShowExactProgress;
    DisplayAchievements = s.DisplayAchievements;
    StackLocation = s.StackLocation;
    AutoSave = s.AutoSave;
    SpoilerAchievementMessage = s.SpoilerAchievementMessage;
    UseFinalAchievement = s.UseFinalAchievement;
    FinalAchievementKey = s.FinalAchievementKey;
}

AchievenmentStack* AchievementManager::Stack() { return AchievenmentStack::Current(); }

AchievenmentListIngame* AchievementManager::achievenmentListIngame() { return AchievenmentListIngame::Current(); }

void AchievementManager::OnScoreAdded(int points) {
    // Every key gets the same points and counts them towards its own goal; a key that is not in
    // the list is ignored. The order matters where a key's parent stands earlier: a landing that
    // completes the parent then counts for the child too.
    for (std::string_view key : AchievementKeys::Score) AddAchievementProgress(key, static_cast<float>(points), true, true);
}

// ---- Queries ------------------------------------------------------------------------------

int AchievementManager::FindAchievementIndex(std::string_view Key) const {
    for (std::size_t i = 0; i < AchievementList.size(); ++i)
        if (AchievementList[i].Key == Key) return static_cast<int>(i);
    // The overloads that take a key pass this -1 on as it is; AchievementExists rejects it in
    // those that take an index.
    return -1;
}

int AchievementManager::GetAchievedCount() const {
    return static_cast<int>(std::count_if(States.begin(), States.end(), [](const AchievementState& s) { return s.Achieved; }));
}

float AchievementManager::GetAchievedPercentage() const {
    // Guards the division when nothing is loaded. Otherwise 3 achieved out of 12 gives 25.
    if (States.empty()) return 0;
    return static_cast<float>(GetAchievedCount()) / static_cast<float>(States.size()) * 100.0f;
}

std::string AchievementManager::StateKey(int index) { return std::string(kStateKeyPrefix) + std::to_string(index); }

bool AchievementManager::ParentAchieved(const AchievementInfromation& definition) const {
    if (definition.ParentKey.empty()) return true;
    int parent = FindAchievementIndex(definition.ParentKey);
    // A parent key that matches no definition does not hold the child back.
    return parent == -1 || States[parent].Achieved;
}

// ---- Progress -----------------------------------------------------------------------------

void AchievementManager::AddAchievementProgress(std::string_view Key, float Progress, bool with_popup,
                                                bool with_bigPopup) {
    AddAchievementProgress(FindAchievementIndex(Key), Progress, with_popup, with_bigPopup);
}

void AchievementManager::AddAchievementProgress(int Index, float Progress, bool with_popup, bool with_bigPopup) {
    // Progress earned while the parent is still open is dropped, not kept for later.
    // SetAchievementProgress and Unlock do not ask about the parent.
    if (!AchievementExists(Index) || !ParentAchieved(AchievementList[Index])) return;
    const AchievementInfromation& definition = AchievementList[Index];
    if (!definition.Progression) return;
    AchievementState& state = States[Index];
    // The sum is tested before it is stored: at 95 of 100, adding 10 goes to Unlock, which stores
    // 100 and not 105. An achieved state already stands at its goal, so further positive amounts
    // end at Unlock's early return.
    if (definition.ProgressGoal <= state.Progress + Progress) {
        Unlock(Index, with_popup, with_bigPopup);
    } else {
        state.Progress += Progress;
        dirty_[Index] = 1;
        DisplayUnlock(Index, with_popup, with_bigPopup);
        SaveAchievementState(AutoSave);
    }
    RefreshListEntry(Index);
}

void AchievementManager::SetAchievementProgress(std::string_view Key, float Progress, bool with_popup,
                                                bool with_bigPopup) {
    SetAchievementProgress(FindAchievementIndex(Key), Progress, with_popup, with_bigPopup);
}

void AchievementManager::SetAchievementProgress(int Index, float Progress, bool with_popup, bool with_bigPopup) {
    if (!AchievementExists(Index)) return;
    const AchievementInfromation& definition = AchievementList[Index];
    if (!definition.Progression) return;
    AchievementState& state = States[Index];
    // Tested before the new value is stored, so a completed achievement keeps its full progress
    // when the count later drops. Below the goal the state follows the count: 7 of 10 set to 5
    // becomes 5, while LastProgressUpdate stays, so steps already announced are not announced
    // again.
    if (state.Progress >= definition.ProgressGoal) {
        Unlock(Index, with_popup, with_bigPopup);
    } else {
        state.Progress = Progress;  // it may go down
        dirty_[Index] = 1;
        if (state.Progress >= definition.ProgressGoal) {
            Unlock(Index, with_popup, with_bigPopup);
        } else {
            DisplayUnlock(Index, with_popup, with_bigPopup);
            SaveAchievementState(AutoSave);
        }
    }
    RefreshListEntry(Index);
}

void AchievementManager::Unlock(std::string_view Key, bool with_popup, bool with_bigPopup) {
    Unlock(FindAchievementIndex(Key), with_popup, with_bigPopup);
}

void AchievementManager::Unlock(int Index, bool with_popup, bool with_bigPopup) {
    if (!AchievementExists(Index) || States[Index].Achieved) return;
    AchievementState& state = States[Index];
    // Progress and Achieved must be set before DisplayUnlock, which reads both to tell a
    // completion from a step.
    state.Progress = AchievementList[Index].ProgressGoal;
    state.Achieved = true;
    dirty_[Index] = 1;
    DisplayUnlock(Index, with_popup, with_bigPopup);
    SaveAchievementState(AutoSave);
    RefreshListEntry(Index);
    if (UseFinalAchievement) UnlockFinalWhenAllDone();
}

// The final achievement completes once every other one is done. (Asking only whether
// the first open one is the final would complete it early wherever the content did
// not list it last.)
void AchievementManager::UnlockFinalWhenAllDone() {
    int final = FindAchievementIndex(FinalAchievementKey);
    if (final == -1 || States[final].Achieved) return;
    for (std::size_t i = 0; i < States.size(); ++i)
        if (static_cast<int>(i) != final && !States[i].Achieved) return;
    // Unlock calls back into this method, but by then the final one is marked Achieved, so the
    // second pass returns at the test above.
    Unlock(final, true, true);
}

void AchievementManager::DisplayUnlock(int Index, bool with_popup, bool with_bigPopup) {
    const AchievementInfromation& definition = AchievementList[Index];
    AchievementState& state = States[Index];
    // Holds back steps only: a completion has Achieved set by now and goes on to OnComplete even
    // for a spoiler or with display switched off. A step held back here leaves LastProgressUpdate
    // as it was.
    if (!state.Achieved && (!DisplayAchievements || definition.Spoiler)) return;
    if (definition.Progression && state.Progress < definition.ProgressGoal) {
        // A progress step: only the highest step reached since the last one is announced.
        const int divisor = static_cast<int>(definition.NotificationFrequency);
        const int steps = divisor == 0 ? 0 : static_cast<int>(definition.ProgressGoal) / divisor;
        // Counts down so that the first hit is the highest step. With goal 100, frequency 25,
        // progress 60 and last step 0, it passes over 4 (100) and 3 (75), takes 2 (50) and stops:
        // one card, not two.
        for (int i = steps; i > state.LastProgressUpdate; --i) {
            if (state.Progress < static_cast<float>(i) * definition.NotificationFrequency) continue;
            // Recorded even without a popup, so a step passed quietly is not announced by a later
            // change.
            state.LastProgressUpdate = i;
            dirty_[Index] = 1;
            if (with_popup) {
                PlaySound(ProgressMadeSound);
                if (AchievenmentStack* stack = Stack()) stack->ScheduleAchievementDisplay(Index);
            }
            break;
        }
        return;
    }
    // Raised whatever with_popup says, so a quiet completion still reaches the reward handler. The
    // popup flag handed over needs both the caller and the definition to want it.
    OnComplete.Invoke(definition.Key, definition.RewardCoins, Upper(definition.CharacterReward),
                      with_bigPopup && definition.RewardPopupShow);
    if (with_popup) {
        PlaySound(AchievedSound);
        if (AchievenmentStack* stack = Stack()) stack->ScheduleAchievementDisplay(Index);
    }
}

void AchievementManager::RefreshListEntry(int Index) {
    if (AchievenmentListIngame* list = achievenmentListIngame()) list->UpdateProgress(AchievementList[Index].Key);
}

// ---- Stored states ------------------------------------------------------------------------

void AchievementManager::SaveAchievementState(bool withSave) {
    SavedGameManager* store = SavedGameManager::Instance();
    // Changed states are written to the preferences even when withSave is false; the flag only
    // decides whether a save follows.
    for (std::size_t i = 0; i < States.size(); ++i) {
        if (!dirty_[i]) continue;
        States[i].ToJson(json_);
        if (store)
            store->SavePlayerPrefsString(stateKeys_[i], json_, false);
        else
            PlayerPrefs::SetString(stateKeys_[i], json_);
        dirty_[i] = 0;
    }
    if (!withSave) return;
    if (store)
        store->Save(false);
    else
        PlayerPrefs::Save();
}

void AchievementManager::BuildStateKeys() {
    stateKeys_.clear();
    // Made ahead so that saving builds no key strings. The key holds the position, not the name,
    // so reordering the list would hand stored progress to another achievement; new entries belong
    // at the end.
    for (std::size_t i = 0; i < AchievementList.size(); ++i) stateKeys_.push_back(StateKey(static_cast<int>(i)));
}

void AchievementManager::LoadAchievementState() {
    SavedGameManager* store = SavedGameManager::Instance();
    States.clear();
    BuildStateKeys();
    // Keys are gathered so that a damaged store gives one warning of each kind, not one per
    // achievement.
    std::string unreadable, outOfRange;
    for (std::size_t i = 0; i < AchievementList.size(); ++i) {
        const std::string& key = stateKeys_[i];
        AchievementState state;
        if (store ? store->HasPlayerPrefs(key) : PlayerPrefs::HasKey(key)) {
            std::string text = store ? store->LoadPlayerPrefsString(key, "") : PlayerPrefs::GetString(key, "");
            // A text that cannot be read leaves `state` at its defaults, and it is pushed all the
            // same, so States keeps one entry per definition.
            if (auto parsed = AchievementState::FromJson(text))
                state = *parsed;
            else
                unreadable += (unreadable.empty() ? "" : ", ") + key;
        }
        if (ClampState(AchievementList[i], state)) outOfRange += (outOfRange.empty() ? "" : ", ") + key;
        States.push_back(state);
    }
    // Every state is written again on the next save, so each is in the mirror that
    // travels to the cloud even when this load ran offline.
    dirty_.assign(States.size(), 1);
    if (!unreadable.empty())
        Debug::LogWarning("Achievement states that could not be read start again from zero: " + unreadable);
    if (!outOfRange.empty())
        Debug::LogWarning("Achievement states out of their range were brought into it: " + outOfRange);
}

void AchievementManager::ResetAchievementState() {
    SavedGameManager* store = SavedGameManager::Instance();
    States.clear();
    BuildStateKeys();
    // The old texts are deleted, then the default states, all marked changed, are written in their
    // place and saved at once. The category counts are not taken again here; Restore does that.
    for (const std::string& key : stateKeys_) {
        if (store)
            store->DeleteString(key);
        else
            PlayerPrefs::DeleteKey(key);
        States.emplace_back();
    }
    dirty_.assign(States.size(), 1);
    SaveAchievementState(true);
}

void AchievementManager::Restore() {
    // Must come first, as the counts below are set on the loaded States. Each category's name
    // doubles as an achievement key, and its progress is set to the present number of unlocked
    // characters. Both popup flags are false, so no card or sound follows, though a goal reached
    // here still raises OnComplete.
    LoadAchievementState();
    if (CharacterManager* characters = CharacterManager::Instance())
        for (const CharacterData& category : characters->chars)
            SetAchievementProgress(CategoryTypeName(category.category),
                                   static_cast<float>(characters->UnlockedCount(category.category, false)), false, false);
}

void AchievementManager::PlaySound(const AudioClipRef& Sound) {
    AudioSource* source = audioSource_.Get();
    if (!source || !Sound) return;
    // The player's effect switch silences these too.
    if (SoundManager* sound = SoundManager::Instance(); sound && (sound->IsMuted() || !sound->IsEffectOn())) return;
    // Both sounds share this one source, so the clip is set again for each Play.
    source->clip = Sound;
    source->Play();
}

}  // namespace zorvik
