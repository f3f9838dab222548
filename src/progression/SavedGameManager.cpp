/*
 * Keeps stored values in two places, PlayerPrefs on the device and the gameSave mirror, and
 * exchanges the mirror with a cloud saved game. Opening yields selectedSavedGame, which writing
 * and reading need; both re-open it first when it is no longer open. A write turns the mirror into
 * JSON and commits it; a read decodes the record, merges its entries with the device's values and
 * writes the result to PlayerPrefs. The synced version, kept in PlayerPrefs alone, tells a read
 * which side is newer. Results reach listeners through callbacks.
 */
#include "progression/SavedGameManager.h"

#include "foundation/GameUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/core/World.h"
#include "platform/kit/KitStorage.h"
#include "platform/services/GameServices.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Reachability.h"
#include "progression/ProgressMerge.h"
#include "progression/StoredProgress.h"

namespace zorvik {
namespace {
// The device's own value of one mirrored type and key, none when it holds none of that type.
std::optional<SavedPlayerPrefsData> DeviceValue(PlayerPrefsType type, const std::string& key) {
    // Asks for the key with its type instead of reading with a default, so a stored 0 or empty
    // text is told apart from nothing stored. MergeEntry needs this: with no device value it takes
    // the record's.
    switch (type) {
        case PlayerPrefsType::INT:
            if (!PlayerPrefs::HasKeyOfType(key, PlayerPrefs::Entry::Type::Int)) return std::nullopt;
            return SavedPlayerPrefsData::Int(key, PlayerPrefs::GetInt(key));
        case PlayerPrefsType::STRING:
            if (!PlayerPrefs::HasKeyOfType(key, PlayerPrefs::Entry::Type::String)) return std::nullopt;
            return SavedPlayerPrefsData::String(key, PlayerPrefs::GetString(key));
        case PlayerPrefsType::FLOAT:
            if (!PlayerPrefs::HasKeyOfType(key, PlayerPrefs::Entry::Type::Float)) return std::nullopt;
            return SavedPlayerPrefsData::Float(key, PlayerPrefs::GetFloat(key));
    }
    return std::nullopt;
}

constexpr const char* kSaveSucceeded = "Game was Updated Successfully";
constexpr const char* kSaveFailed = "Save game data failed with error:";
constexpr const char* kReadFailed = "Saved game reading failed with error: ";
constexpr const char* kNoData = "Has No Data!";
constexpr const char* kReadSucceeded = "Success";

// Routes the kit's stored values (coins, best score, sound switches) through the
// store, so they are mirrored like every other value.
class KitValuesThroughStore final : public KitStorage::Backend {
public:
    // Each call looks the manager up afresh and goes straight to PlayerPrefs while there is none,
    // so this backend can stay installed after a manager is gone.
    int LoadInt(std::string_view key, int defaultValue) override {
        if (SavedGameManager* m = SavedGameManager::Instance()) return m->LoadPlayerPrefsInt(key, defaultValue);
        return PlayerPrefs::GetInt(key, defaultValue);
    }
    void SaveInt(std::string_view key, int value, bool flush) override {
        if (SavedGameManager* m = SavedGameManager::Instance()) return m->SavePlayerPrefsInt(key, value, flush);
        PlayerPrefs::SetInt(key, value);
        if (flush) PlayerPrefs::Save();
    }
    std::string LoadString(std::string_view key, std::string_view defaultValue) override {
        if (SavedGameManager* m = SavedGameManager::Instance()) return m->LoadPlayerPrefsString(key, defaultValue);
        return PlayerPrefs::GetString(key, defaultValue);
    }
    void SaveString(std::string_view key, std::string_view value, bool flush) override {
        if (SavedGameManager* m = SavedGameManager::Instance()) return m->SavePlayerPrefsString(key, value, flush);
        PlayerPrefs::SetString(key, value);
        if (flush) PlayerPrefs::Save();
    }
    bool HasKey(std::string_view key) override {
        if (SavedGameManager* m = SavedGameManager::Instance()) return m->HasPlayerPrefs(key);
        return PlayerPrefs::HasKey(key);
    }
    void Flush() override {
        if (SavedGameManager* m = SavedGameManager::Instance()) return m->Save(false);
        PlayerPrefs::Save();
    }
    void FlushWithCloudCopy() override {
        if (SavedGameManager* m = SavedGameManager::Instance()) return m->Save(true);
        PlayerPrefs::Save();
    }
};

// A function-local static lives until the program ends, so the pointer given to KitStorage stays
// valid after the manager is destroyed.
KitValuesThroughStore& KitValues() {
    static KitValuesThroughStore backend;
    return backend;
}
}  // namespace

// ---- Lifecycle --------------------------------------------------------------------

void SavedGameManager::Awake() {
    if (!instance_.Claim(*this)) return;  // a duplicate on its way out
    KitStorage::Install(&KitValues());
    // The cloud folder then knows a damaged record from a good one and never
    // lets one replace the other.
    SavedGameClient::SetRecordCheck([](std::string_view bytes, std::string& why) {
        return SavedGameData::FromJson(bytes, &why).has_value();
    });
    // 0 means not yet stamped. The stamp is taken here and neither a write nor a load renews it,
    // so the records of one launch carry the same version.
    if (gameSave.version == 0) gameSave.version = CurrentTimestamp();
}

void SavedGameManager::OnDestroy() {
    // A duplicate that lost the claim is destroyed too and must not remove the check the live
    // manager installed.
    if (!instance_.Is(*this)) return;
    SavedGameClient::SetRecordCheck(nullptr);
}

double SavedGameManager::CurrentTimestamp() { return GameUtils::GetCurrentTimestamp(); }

bool SavedGameManager::IsOffline() {
    return Reachability::internetReachability() == NetworkReachability::NotReachable;
}

// ---- Stored values ------------------------------------------------------------------

void SavedGameManager::SavePlayerPrefsInt(std::string_view key, int data, bool immediatly_save) {
    PlayerPrefs::SetInt(key, data);
    gameSave.SetInt(key, data);
    if (immediatly_save) PlayerPrefs::Save();
}

void SavedGameManager::SavePlayerPrefsFloat(std::string_view key, float data, bool immediatly_save) {
    PlayerPrefs::SetFloat(key, data);
    gameSave.SetFloat(key, data);
    if (immediatly_save) PlayerPrefs::Save();
}

void SavedGameManager::SavePlayerPrefsString(std::string_view key, std::string_view data, bool immediatly_save) {
    PlayerPrefs::SetString(key, data);
    gameSave.SetString(key, data);
    if (immediatly_save) PlayerPrefs::Save();
}

// Online, a read also brings a stored key into the mirror, so the next cloud write
// carries it. A key that is not stored stays absent: a default read must never make
// it look present to HasPlayerPrefs (a coupon or a stored time would then count).
int SavedGameManager::LoadPlayerPrefsInt(std::string_view key, int defaultValue) {
    const int value = PlayerPrefs::GetInt(key, defaultValue);
    if (!IsOffline() && PlayerPrefs::HasKey(key)) gameSave.SetInt(key, value);
    return value;
}

// A stored 12 with the range 0 to 5 gives 5, logs a warning and stores 5, so the next read is
// quiet. A default outside the range is treated the same way and becomes a stored value. min must
// not exceed max, as std::clamp requires.
int SavedGameManager::LoadPlayerPrefsIntInRange(std::string_view key, int defaultValue, int min, int max) {
    const int stored = LoadPlayerPrefsInt(key, defaultValue);
    const int clamped = std::clamp(stored, min, max);
    if (clamped != stored) {
        Debug::LogWarning("Stored \"" + LogText(key) + "\" of " + std::to_string(stored) + " is out of range; using " +
                          std::to_string(clamped));
        SavePlayerPrefsInt(key, clamped, false);
    }
    return clamped;
}

float SavedGameManager::LoadPlayerPrefsFloat(std::string_view key, float defaultValue) {
    const float value = PlayerPrefs::GetFloat(key, defaultValue);
    if (!IsOffline() && PlayerPrefs::HasKey(key)) gameSave.SetFloat(key, value);
    return value;
}

std::string SavedGameManager::LoadPlayerPrefsString(std::string_view key, std::string_view defaultValue) {
    std::string value = PlayerPrefs::GetString(key, defaultValue);
    if (!IsOffline() && PlayerPrefs::HasKey(key)) gameSave.SetString(key, value);
    return value;
}

// Online, a STRING entry in the mirror counts even if PlayerPrefs lacks the key; INT and FLOAT
// entries do not. Offline, PlayerPrefs alone decides.
bool SavedGameManager::HasPlayerPrefs(std::string_view key) const {
    if (!IsOffline() && gameSave.Has(PlayerPrefsType::STRING, key)) return true;
    return PlayerPrefs::HasKey(key);
}

// Both copies must go: an entry left in the mirror would still travel in the next cloud record, as
// 0. PlayerPrefs deletes by key alone, the mirror by type and key.
void SavedGameManager::DeleteInt(std::string_view key) {
    PlayerPrefs::DeleteKey(key);
    gameSave.Del(SavedPlayerPrefsData::Int(std::string(key), 0));
}

void SavedGameManager::DeleteFloat(std::string_view key) {
    PlayerPrefs::DeleteKey(key);
    gameSave.Del(SavedPlayerPrefsData::Float(std::string(key), 0));
}

void SavedGameManager::DeleteString(std::string_view key) {
    PlayerPrefs::DeleteKey(key);
    gameSave.Del(SavedPlayerPrefsData::String(std::string(key), {}));
}

// The synced version lies in PlayerPrefs and goes with the rest, so the next record loaded counts
// as newer than this device.
void SavedGameManager::DeleteAll() {
    gameSave.Clear();
    PlayerPrefs::DeleteAll();
}

// Stored as decimal text because the binary form is 64 bits wide, more than an INT entry holds.
void SavedGameManager::SetTime(std::string_view key, DateTime time) {
    SavePlayerPrefsString(key, std::to_string(time.ToBinary()), false);
}

DateTime SavedGameManager::GetTime(std::string_view key, DateTime defaultTime) {
    const std::string text = LoadPlayerPrefsString(key, "");
    if (text.empty()) return defaultTime;
    std::int64_t binary = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // The whole text must be one number: 12x stops at the x and is refused, and so is a number too
    // large for 64 bits.
    if (ec != std::errc() || end != text.data() + text.size()) {
        Debug::LogWarning("Stored time under \"" + std::string(key) + "\" is not a number: \"" + LogText(text) + "\"");
        return defaultTime;
    }
    return DateTime::FromBinary(binary);
}

void SavedGameManager::Save(bool with_savedgame) {
    PlayerPrefs::Save();
    if (with_savedgame) WriteSavedGame();
}

void SavedGameManager::SaveSoon(bool with_savedgame) {
    PlayerPrefs::SaveSoon();
    if (with_savedgame) WriteSavedGame();
}

// ---- Opening ---------------------------------------------------------------------------

void SavedGameManager::OpenSavedGame() {
    // An empty error text tells listeners that nothing was attempted: offline, a saved game
    // already held, or no key set.
    if (IsOffline() || selectedSavedGame || savedGameKey.empty()) {
        gameOpenResultErrorCallback.Invoke(std::string());
        return;
    }
    gameOpenResultStartCallback.Invoke();
    // The answer may come after this object is gone, so the callback holds a Ref and looks the
    // manager up again instead of capturing this. The other asynchronous calls below do the same.
    Ref<SavedGameManager> self(this);
    DoOpenSavedGame(savedGameKey, [self](const std::string& error, SavedGameHandle game) {
        SavedGameManager* m = self.Get();
        if (!m) return;
        m->selectedSavedGame = std::move(game);
        m->gameOpenResultEndCallback.Invoke(error);
    });
}

void SavedGameManager::DoOpenSavedGame(const std::string& name, OpenDone done) {
    SavedGameStore& client = GameServices::Current().SavedGames();
    if (!resolveConflictsManually) {
        client.OpenWithAutomaticConflictResolution(name, std::move(done));
        return;
    }
    // ResolveConflict compares the two contents, so both must be fetched before it is called.
    client.OpenWithManualConflictResolution(
        name, /*prefetchDataOnConflict=*/true,
        [](const SavedGameHandle&, const SavedGameBytes& baseData, const SavedGameHandle&,
           const SavedGameBytes& remoteData) { return ResolveConflict(baseData, remoteData); },
        std::move(done));
}

// The record with the higher version wins: base 100 and remote 200 give UseRemote. On a tie, or
// when neither side parses, the base is kept.
ConflictChoice SavedGameManager::ResolveConflict(std::string_view baseData, std::string_view remoteData) {
    // A version that does not parse counts as older than any that does.
    constexpr double kUnreadable = -std::numeric_limits<double>::infinity();
    auto base = SavedGameData::FromJson(baseData);
    auto remote = SavedGameData::FromJson(remoteData);
    const double baseVersion = base ? base->version : kUnreadable;
    const double remoteVersion = remote ? remote->version : kUnreadable;
    return baseVersion < remoteVersion ? ConflictChoice::UseRemote : ConflictChoice::UseBase;
}

// ---- Writing -----------------------------------------------------------------------------

void SavedGameManager::WriteSavedGame() {
    if (IsOffline() || !selectedSavedGame) {
        SavedGameSuccessSavedForWaitProcess = false;
        GameSavedProcess = false;
        gameSavedErrorCallback.Invoke(std::string());
        return;
    }
    // The request is dropped, not queued; values saved meanwhile wait for the next write.
    if (GameSavedProcess) return;  // a write is in flight
    // Raised before the start callback, so a listener that saves again from there is turned away
    // above.
    GameSavedProcess = true;
    gameSavedResultStartCallback.Invoke();

    // Picks up values that were written to PlayerPrefs without passing through the mirror, for
    // keys it already lists.
    gameSave.RestoreByPlayerPrefs();
    std::string bytes = gameSave.ToJson();  // captured now, before any re-opening
    // The store now holds all this record carries; whatever it gains later is newer. Taken
    // at the capture, not at the commit: a save that lands between the two already
    // holds more than the record.
    RecordSynced(gameSave.version);

    if (selectedSavedGame->isOpen()) {
        CommitBytes(std::move(bytes));
        return;
    }
    Ref<SavedGameManager> self(this);
    DoOpenSavedGame(selectedSavedGame->name(),
                    [self, bytes = std::move(bytes)](const std::string& error, SavedGameHandle game) mutable {
                        SavedGameManager* m = self.Get();
                        if (!m) return;
                        // The flag must fall on this path too, or later writes would be taken for
                        // repeats of one in flight.
                        if (!error.empty() || !game) {
                            m->GameSavedProcess = false;
                            m->gameSavedErrorCallback.Invoke(error);
                            return;
                        }
                        m->selectedSavedGame = std::move(game);
                        m->CommitBytes(std::move(bytes));
                    });
}

void SavedGameManager::CommitBytes(std::string bytes) {
    Ref<SavedGameManager> self(this);
    GameServices::Current().SavedGames().CommitUpdate(
        selectedSavedGame, std::move(bytes), [self](const std::string& error, SavedGameHandle) {
            SavedGameManager* m = self.Get();
            if (!m) return;
            // Lowered before the end callback, so a listener can start the next write from it.
            m->GameSavedProcess = false;
            if (error.empty()) {
                m->SavedGameSuccessSavedForWaitProcess = true;
                m->gameSavedResultEndCallback.Invoke(kSaveSucceeded, true);
            } else {
                m->SavedGameSuccessSavedForWaitProcess = false;
                m->gameSavedResultEndCallback.Invoke(kSaveFailed + error, false);
            }
        });
}

// ---- Reading -----------------------------------------------------------------------------

void SavedGameManager::ReadSavedGame() {
    if (IsOffline() || !selectedSavedGame) {
        GameLoaddProcess = false;
        gameLoadedErrorCallback.Invoke(std::string());
        return;
    }
    if (GameLoaddProcess) return;  // a read is in flight
    GameLoaddProcess = true;
    gameLoadedResultStartCallback.Invoke();

    if (selectedSavedGame->isOpen()) {
        ReadBytes();
        return;
    }
    Ref<SavedGameManager> self(this);
    DoOpenSavedGame(selectedSavedGame->name(), [self](const std::string& error, SavedGameHandle game) {
        SavedGameManager* m = self.Get();
        if (!m) return;
        if (!error.empty() || !game) {
            m->GameLoaddProcess = false;
            m->gameLoadedErrorCallback.Invoke(error);
            return;
        }
        m->selectedSavedGame = std::move(game);
        m->ReadBytes();
    });
}

void SavedGameManager::ReadBytes() {
    Ref<SavedGameManager> self(this);
    GameServices::Current().SavedGames().ReadBinaryData(
        selectedSavedGame, [self](const std::string& error, std::optional<SavedGameBytes> data) {
            if (SavedGameManager* m = self.Get()) m->OnSavedGameRead(error, data);
        });
}

void SavedGameManager::OnSavedGameRead(const std::string& error, const std::optional<SavedGameBytes>& data) {
    // Lowered on entry, so all outcomes below leave the manager ready for another read.
    GameLoaddProcess = false;
    if (!error.empty()) {
        gameLoadedResultEndCallback.Invoke(kReadFailed + error, false);
        return;
    }
    if (!data) {
        gameLoadedResultEndCallback.Invoke(kNoData, false);
        return;
    }
    std::string why;
    std::optional<SavedGameData> decoded = SavedGameData::FromJson(*data, &why);
    if (!decoded) {
        // Bytes that are not a record of ours change nothing, as if there were none.
        Debug::LogWarning("Cloud saved game \"" + savedGameKey + "\" is not a saved-game record: " + why);
        gameLoadedResultEndCallback.Invoke(kNoData, false);
        return;
    }
    // A record this device wrote, or one as old, is the store's own past: the store
    // holds all of it and what came after, such as the run a kill caught between its
    // save and its cloud write.
    const bool recordIsNewer = decoded->version > SyncedVersion();
    // The mirror is rebuilt from the record's keys. A device key the record lacks leaves the
    // mirror but stays in PlayerPrefs, and returns when it is next saved or read online.
    gameSave.Clear();  // the mirror keeps its own version
    for (const SavedPlayerPrefsData& d : decoded->saved_gamedatas) {
        if (d.key == kSyncedVersionKey) continue;  // this device's own mark: a record cannot carry it
        // DeviceValue reads PlayerPrefs, which Sync changes only after the loop, so each entry
        // merges with what the device held before the load.
        gameSave.Add(MergeEntry(MergeRuleFor(d.key), d, DeviceValue(d.type, d.key), recordIsNewer));
    }
    gameSave.Sync();
    // The device has now taken in this record, so loading the same one again counts as old and
    // cannot undo later spending.
    RecordSynced(decoded->version);
    gameLoadedResultEndCallback.Invoke(kReadSucceeded, true);
}

// ---- Synced version --------------------------------------------------------------------

double SavedGameManager::SyncedVersion() {
    // Absent or unreadable text gives minus infinity, so a record of any finite version is newer.
    // isnan is tested because from_chars accepts the text nan, and comparisons with it would be
    // false.
    const std::string text = PlayerPrefs::GetString(kSyncedVersionKey, "");
    double version = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), version);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || std::isnan(version))
        return -std::numeric_limits<double>::infinity();
    return version;
}

void SavedGameManager::RecordSynced(double version) {
    // The mark only moves forward: with 200 stored, 150 changes nothing.
    if (!std::isfinite(version) || version <= SyncedVersion()) return;
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, version);  // shortest text that reads back exactly
    // Written directly to PlayerPrefs, not through SavePlayerPrefsString, so the mark stays out of
    // the mirror and the cloud record. Thirty-two characters hold any finite double in its
    // shortest form.
    if (ec == std::errc()) PlayerPrefs::SetString(kSyncedVersionKey, std::string_view(text, end - text));
}

// ---- Deleting ----------------------------------------------------------------------------

void SavedGameManager::DeleteSavedGame() {
    DeleteAll();
    if (selectedSavedGame) {
        GameServices::Current().SavedGames().Delete(selectedSavedGame);
        // Dropping the handle lets OpenSavedGame open again; while one is held it refuses.
        selectedSavedGame.reset();
    }
    // This device's data is gone whether or not a cloud copy was held (offline, signed
    // out): the game follows it, or the old wallet and character would play on and be
    // written back in pieces.
    StoredProgress::Reload();
}

}  // namespace zorvik
