#pragma once
// SavedGameManager: the one door through which the game keeps anything between
// launches. Every stored value goes through its typed wrappers, which write the
// stored preferences and keep the in-memory mirror (`gameSave`) that is written to
// and read from the cloud saved game `savedGameKey`.
//
// One live instance: the first becomes Instance() and is kept across scene loads;
// a later one destroys its own object. All calls and completions run on the main
// thread; cloud completions arrive on a later frame.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/services/SavedGames.h"
#include "progression/SavedGameData.h"

namespace zorvik {

class SavedGameManager : public Behaviour {
    ZV_COMPONENT(SavedGameManager)
public:
    // ---- Result hooks (multicast; callers may add, remove or clear) ----
    Event<> gameOpenResultStartCallback;
    Event<const std::string&> gameOpenResultEndCallback;    // service error, empty on success
    Event<const std::string&> gameOpenResultErrorCallback;  // refused before starting; empty
    Event<> gameSavedResultStartCallback;
    Event<const std::string&, bool> gameSavedResultEndCallback;   // msg, is_success
    Event<const std::string&> gameSavedErrorCallback;
    Event<> gameLoadedResultStartCallback;
    Event<const std::string&, bool> gameLoadedResultEndCallback;  // msg, is_success
    Event<const std::string&> gameLoadedErrorCallback;

    static SavedGameManager* Instance() { return instance_.Get(); }

    bool resolveConflictsManually = false;
    SavedGameHandle selectedSavedGame;
    std::string savedGameKey = "Zorvik";
    SavedGameData gameSave;
    bool SavedGameSuccessSavedForWaitProcess = false;
    bool GameSavedProcess = false;
    bool GameLoaddProcess = false;

    // ---- Stored values ----
    void SavePlayerPrefsInt(std::string_view key, int data, bool immediatly_save);
    void SavePlayerPrefsFloat(std::string_view key, float data, bool immediatly_save);
    void SavePlayerPrefsString(std::string_view key, std::string_view data, bool immediatly_save);
    int LoadPlayerPrefsInt(std::string_view key, int defaultValue);
    // A stored count brought into [min, max], with a logged warning and the stored
    // value mended, when a damaged or edited prefs file or cloud record holds another.
    int LoadPlayerPrefsIntInRange(std::string_view key, int defaultValue, int min, int max);
    float LoadPlayerPrefsFloat(std::string_view key, float defaultValue);
    std::string LoadPlayerPrefsString(std::string_view key, std::string_view defaultValue);
    bool HasPlayerPrefs(std::string_view key) const;
    void DeleteInt(std::string_view key);
    void DeleteFloat(std::string_view key);
    void DeleteString(std::string_view key);
    void DeleteAll();
    // A date-time as the decimal text of its binary form (not flushed).
    void SetTime(std::string_view key, DateTime time);
    DateTime GetTime(std::string_view key, DateTime defaultTime);
    // Flushes the stored preferences; with the flag, also writes the cloud copy.
    // Waits for the disk, and for what SaveSoon handed over (a quit, a pause).
    void Save(bool with_savedgame);
    // The same, with the stored preferences written by the background writer: the
    // write starts at once and the frame does not wait for it (a run's end).
    void SaveSoon(bool with_savedgame);

    // ---- Cloud saved game ----
    bool IsOpenSavedGame() const { return static_cast<bool>(selectedSavedGame); }
    void OpenSavedGame();
    void ReadSavedGame();
    void WriteSavedGame();
    void DeleteSavedGame();

    // The manual conflict rule: the remote version wins only when its record is
    // newer; equal versions, and a base that parses while the remote does not, keep the base.
    static ConflictChoice ResolveConflict(std::string_view baseData, std::string_view remoteData);

    // The record's time stamp: seconds since 1970-01-01 08:00:00 UTC.
    static double CurrentTimestamp();

    // The end of a cloud read: an error text, or the bytes (nullopt: none stored). The
    // record is merged into the store value by value (ProgressMerge.h), never lowering
    // what the player completed; where age decides, the record counts as newer only
    // when its version is later than SyncedVersion.
    void OnSavedGameRead(const std::string& error, const std::optional<SavedGameBytes>& data);

    // The latest version of a record this device's store holds everything of: one it
    // wrote (every later save only adds to what it carried) or one it loaded. Kept in
    // the stored preferences under kSyncedVersionKey, outside the mirror: it describes
    // this device and never travels. -infinity when none was written or loaded yet.
    // Versions are the moments launches started, not when they wrote: a record another
    // device wrote late in a launch that started before this device's last sync counts
    // as old too, and only its best score, unlocks and achievements are merged in.
    static constexpr const char* kSyncedVersionKey = "SAVED_GAME_SYNCED_VERSION";
    static double SyncedVersion();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using OpenDone = SavedGameClient::OpenCallback;
    static bool IsOffline();
    void DoOpenSavedGame(const std::string& name, OpenDone done);
    void CommitBytes(std::string bytes);
    void ReadBytes();
    static void RecordSynced(double version);  // not flushed: the next save carries it

    static inline SingleInstance<SavedGameManager> instance_;
};

}  // namespace zorvik
