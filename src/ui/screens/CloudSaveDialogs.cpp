/*
 * Runs the open, read and save requests for the cloud saved game and shows the player how they
 * went. A request keeps its popup flag and callback in fields, clears its hooks on the
 * SavedGameManager, attaches its handlers and starts the store; the handlers then drive the
 * waiting cover, the start screen lines and the message box. A read or save needs an open saved
 * game, so the buttons go through RequestSavedGameOpen when there is none, and OpenEnd goes on
 * with the type kept in openType_. A successful read ends in StoredProgress::Reload, whose event
 * comes back here to refresh the start screen.
 */
#include "ui/screens/CloudSaveDialogs.h"

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/services/DamagedCloudRecords.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "progression/SavedGameManager.h"
#include "progression/StoredProgress.h"
#include "ui/AppInfo.h"
#include "ui/screens/MessageBox.h"
#include "ui/screens/ScreenToggles.h"
#include "world/LevelManager.h"

namespace zorvik {

namespace {

constexpr const char* kOpenFailed = "SavedGame Data Open Failed.";
constexpr const char* kRequestFailed = "The request has failed. Please try again";
constexpr const char* kReadFailed = "Failed to read savedgame data. please try again.";
constexpr const char* kUpdated = "Game was Updated Successfully.";
constexpr const char* kNoInternet = "Please check your internet connection and try again.";
constexpr const char* kPleaseLogin = "Please Login to\n<color=green>Google Play !</color>";
constexpr const char* kLoaded = "Data loaded successfully.";
constexpr const char* kNoData = "Has No Data. Data storage is required.";
// Only the key's presence is ever tested; the value is what the first load writes.
constexpr const char* kLoadedMarker = "1004VOXENLOVE";

using namespace screens;

// The text is written before the line is shown, so an old result doesn't come up with it.
void ShowLine(const Ref<Text>& t, std::string_view line) {
    Write(t, line);
    ShowOf(t, true);
}

}  // namespace

// Three events are joined here, and OnDisable must take off the same three pairs; a handler added
// here needs its Remove there.
void CloudSaveDialogs::OnEnable() {
    ScoreReporter::SignInCompleted.Add(this, &CloudSaveDialogs::OnSignInCompleted);
    DamagedCloudRecords::OnReported.Add(this, &CloudSaveDialogs::OnCloudRecordSetAside);
    StoredProgress::Reloaded.Add(this, &CloudSaveDialogs::OnStoredProgressReloaded);
}

void CloudSaveDialogs::OnDisable() {
    ScoreReporter::SignInCompleted.Remove(this, &CloudSaveDialogs::OnSignInCompleted);
    DamagedCloudRecords::OnReported.Remove(this, &CloudSaveDialogs::OnCloudRecordSetAside);
    StoredProgress::Reloaded.Remove(this, &CloudSaveDialogs::OnStoredProgressReloaded);
}

// The file it was kept as is in the log; the player needs to know only that it was not used.
void CloudSaveDialogs::OnCloudRecordSetAside(const std::string& /*keptAs*/) {
    if (MessageBox* box = messageBox.Get()) box->ShowUntilRead(kSetAside);
}

// Without a game manager the state counts as Prepare, so the start screen lines still work. Code
// that goes on to use gameManager has to test it separately, as OnStoredProgressReloaded does.
GameState CloudSaveDialogs::State() const { return gameManager ? gameManager->gameState() : GameState::Prepare; }

void CloudSaveDialogs::ShowMessage(std::string_view text) {
    if (MessageBox* box = messageBox.Get()) box->Show(text);
}

// Leaves savedgamedisplay as it is, so the last result line can stay; ShowForRun hides both.
void CloudSaveDialogs::Reset() { ShowOf(savedgameEnable_text, false); }

void CloudSaveDialogs::ShowForRun() {
    ShowOf(savedgameEnable_text, false);
    ShowOf(savedgamedisplay, false);
}

void CloudSaveDialogs::OnSignInCompleted(bool success) {
    if (success) OnGooglePlayLoginSuccess();
}

void CloudSaveDialogs::WaitSavedGameUIShow() { Show(waitSaveGameObj, true); }
void CloudSaveDialogs::WaitSavedGameUIHide() { Show(waitSaveGameObj, false); }

void CloudSaveDialogs::OnGooglePlayLoginSuccess() {
    SavedGameManager* store = SavedGameManager::Instance();
    if (!store) return;
    // The key is missing until a load has succeeded, so sign-in opens and reads the save until
    // then, and afterwards only opens it.
    if (!store->HasPlayerPrefs(AppInfo::NEED_UPDATE_LOAD_SAVED_GAME_KEY)) {
        StartWaitSavedGame = true;
        RequestSavedGameOpen(SavedGameRequestType::Read, false, nullptr);
    } else {
        StartWaitSavedGame = false;
        RequestSavedGameOpen(SavedGameRequestType::None, false, nullptr);
    }
    // The flag matters while RequestSavedGameOpen attaches its handlers, since it decides whether
    // OpenStart is among them. Dropping it here keeps a later open from a button from raising the
    // cover by itself.
    StartWaitSavedGame = false;
}

void CloudSaveDialogs::OnGooglePlayLogin() {
    ScoreReporter* reporter = ScoreReporter::Instance();
    if (reporter && !reporter->IsSignedIn()) reporter->SignIn();
}

// ---- Open -------------------------------------------------------------------------

void CloudSaveDialogs::RequestSavedGameOpen(SavedGameRequestType type, bool with_popup, GameSavedCompleteCallback callback) {
    SavedGameManager* store = SavedGameManager::Instance();
    if (!store) return;
    // Handlers can be left from an earlier request: an open that went well never removes
    // OpenError. Clearing first keeps them from running twice for this one, and it also drops
    // whatever others had attached to these three hooks.
    store->gameOpenResultStartCallback.Clear();
    store->gameOpenResultEndCallback.Clear();
    store->gameOpenResultErrorCallback.Clear();
    // Stored before OpenSavedGame is called, because OpenEnd reads these fields and nothing here
    // rules out that it runs within that call.
    openType_ = type;
    openPopup_ = with_popup;
    openCallback_ = callback;
    if (StartWaitSavedGame) store->gameOpenResultStartCallback.Add(this, &CloudSaveDialogs::OpenStart);
    store->gameOpenResultEndCallback.Add(this, &CloudSaveDialogs::OpenEnd);
    store->gameOpenResultErrorCallback.Add(this, &CloudSaveDialogs::OpenError);
    store->OpenSavedGame();
}

void CloudSaveDialogs::OpenStart() {
    WaitSavedGameUIShow();
    if (SavedGameManager* store = SavedGameManager::Instance())
        store->gameOpenResultStartCallback.Remove(this, &CloudSaveDialogs::OpenStart);
}

// Shared by OpenEnd and OpenError. The cover comes down in any state, but the failure line is
// written only on the start screen.
void CloudSaveDialogs::OpenFailed() {
    if (State() == GameState::Prepare) ShowLine(savedgamedisplay, kOpenFailed);
    WaitSavedGameUIHide();
    ShowOf(savedgameEnable_text, false);
}

void CloudSaveDialogs::OpenEnd(const std::string& msg) {
    if (SavedGameManager* store = SavedGameManager::Instance())
        store->gameOpenResultEndCallback.Remove(this, &CloudSaveDialogs::OpenEnd);
    // For an open, a message that isn't empty means failure; ReadEnd and SaveEnd ignore theirs and
    // go by is_success.
    if (!msg.empty()) {
        OpenFailed();
        return;
    }
    if (State() == GameState::Prepare) ShowOf(savedgameEnable_text, true);
    // Copied and reset before the chained request starts, so the kept type is used once. With None
    // the open ends here; with Save or Read the popup flag and callback are passed on to the next
    // request, whose end handler uses them.
    SavedGameRequestType type = openType_;
    openType_ = SavedGameRequestType::None;
    if (type == SavedGameRequestType::Save) RequestSavedGameSave(openPopup_, openCallback_);
    else if (type == SavedGameRequestType::Read) RequestSavedGameRead(openPopup_, openCallback_);
}

void CloudSaveDialogs::OpenError(const std::string& /*msg*/) { OpenFailed(); }

// ---- Read -------------------------------------------------------------------------

void CloudSaveDialogs::RequestSavedGameRead(bool with_popup, GameSavedCompleteCallback callback) {
    SavedGameManager* store = SavedGameManager::Instance();
    if (!store) return;
    store->gameLoadedResultStartCallback.Clear();
    store->gameLoadedResultEndCallback.Clear();
    store->gameLoadedErrorCallback.Clear();
    readPopup_ = with_popup;
    readCallback_ = callback;
    // Unlike the open, a read always attaches its start handler, so the cover shows for the
    // button's load as well as for the first one after sign-in.
    store->gameLoadedResultStartCallback.Add(this, &CloudSaveDialogs::ReadStart);
    store->gameLoadedResultEndCallback.Add(this, &CloudSaveDialogs::ReadEnd);
    store->gameLoadedErrorCallback.Add(this, &CloudSaveDialogs::ReadError);
    store->ReadSavedGame();
}

void CloudSaveDialogs::ReadStart() {
    WaitSavedGameUIShow();
    if (SavedGameManager* store = SavedGameManager::Instance())
        store->gameLoadedResultStartCallback.Remove(this, &CloudSaveDialogs::ReadStart);
}

// An empty message only takes the cover down; the box appears for a message with text, and then
// with a fixed line instead of the store's own words.
void CloudSaveDialogs::ReadError(const std::string& load_msg) {
    if (SavedGameManager* store = SavedGameManager::Instance())
        store->gameLoadedErrorCallback.Remove(this, &CloudSaveDialogs::ReadError);
    WaitSavedGameUIHide();
    if (!load_msg.empty()) ShowMessage(kRequestFailed);
}

void CloudSaveDialogs::ReadEnd(const std::string& /*end_msg*/, bool is_success) {
    if (SavedGameManager* store = SavedGameManager::Instance())
        store->gameLoadedResultEndCallback.Remove(this, &CloudSaveDialogs::ReadEnd);
    WaitSavedGameUIHide();
    const char* box = nullptr;
    if (is_success) {
        // Runs before the lines and the callback, so the stored progress has been reloaded by the
        // time the player or the caller hears of success.
        SavedGameLoadedSuccess();
        if (State() == GameState::Prepare) ShowLine(savedgamedisplay, kLoaded);
        box = kUpdated;
    } else {
        // Offline the start screen line is left as it was, since the missing data may be due to
        // the connection. The box text is chosen either way and shown only if the request asked
        // for a popup.
        if (State() == GameState::Prepare && HasInternet()) ShowLine(savedgamedisplay, kNoData);
        box = kReadFailed;
    }
    if (readPopup_) ShowMessage(box);
    // Copied and cleared before the call: a callback that starts another read sets readCallback_
    // again, and clearing it afterwards would wipe the new one.
    if (GameSavedCompleteCallback done = readCallback_) {
        readCallback_ = nullptr;
        done(is_success);
    }
}

// ---- Save -------------------------------------------------------------------------

void CloudSaveDialogs::RequestSavedGameSave(bool with_popup, GameSavedCompleteCallback callback) {
    SavedGameManager* store = SavedGameManager::Instance();
    if (!store) return;
    store->gameSavedResultStartCallback.Clear();
    store->gameSavedResultEndCallback.Clear();
    store->gameSavedErrorCallback.Clear();
    savePopup_ = with_popup;
    saveCallback_ = callback;
    store->gameSavedResultStartCallback.Add(this, &CloudSaveDialogs::SaveStart);
    store->gameSavedResultEndCallback.Add(this, &CloudSaveDialogs::SaveEnd);
    store->gameSavedErrorCallback.Add(this, &CloudSaveDialogs::SaveError);
    store->Save(true);
}

void CloudSaveDialogs::SaveStart() {
    WaitSavedGameUIShow();
    if (SavedGameManager* store = SavedGameManager::Instance())
        store->gameSavedResultStartCallback.Remove(this, &CloudSaveDialogs::SaveStart);
}

void CloudSaveDialogs::SaveError(const std::string& save_msg) {
    if (SavedGameManager* store = SavedGameManager::Instance())
        store->gameSavedErrorCallback.Remove(this, &CloudSaveDialogs::SaveError);
    WaitSavedGameUIHide();
    if (!save_msg.empty()) ShowMessage(kRequestFailed);
}

void CloudSaveDialogs::SaveEnd(const std::string& /*end_msg*/, bool is_success) {
    if (SavedGameManager* store = SavedGameManager::Instance())
        store->gameSavedResultEndCallback.Remove(this, &CloudSaveDialogs::SaveEnd);
    WaitSavedGameUIHide();
    if (savePopup_) {
        if (is_success) SavedGameSavedSuccess();
        else ShowMessage(kReadFailed);
    }
    // The callback runs whether or not a popup was asked for, and is cleared first for the same
    // reason as in ReadEnd.
    if (GameSavedCompleteCallback done = saveCallback_) {
        saveCallback_ = nullptr;
        done(is_success);
    }
}

void CloudSaveDialogs::SavedGameSavedSuccess() { ShowMessage(kUpdated); }

// ---- Buttons ------------------------------------------------------------------------

void CloudSaveDialogs::OnLoadedGame() {
    // The connection is tested before the sign-in, so a player who lacks both is told about the
    // connection.
    if (!HasInternet()) {
        ShowMessage(kNoInternet);
        return;
    }
    ScoreReporter* reporter = ScoreReporter::Instance();
    // Only a reporter that says nobody is signed in stops the load; with no reporter at all it
    // goes on. OnSavedGame treats a missing reporter the same way.
    if (reporter && !reporter->IsSignedIn()) {
        ShowMessage(kPleaseLogin);
        return;
    }
    SavedGameManager* store = SavedGameManager::Instance();
    if (!store) return;
    // With the save already open the read starts at once. Otherwise the open carries the type Read
    // and the popup flag, and OpenEnd starts the same read.
    if (store->IsOpenSavedGame()) RequestSavedGameRead(true, nullptr);
    else RequestSavedGameOpen(SavedGameRequestType::Read, true, nullptr);
}

void CloudSaveDialogs::OnSavedGame() {
    SavedGameManager* store = SavedGameManager::Instance();
    if (!store) return;
    ScoreReporter* reporter = ScoreReporter::Instance();
    bool online = HasInternet();
    if (online && (!reporter || reporter->IsSignedIn())) {
        if (store->IsOpenSavedGame()) RequestSavedGameSave(true, nullptr);
        else RequestSavedGameOpen(SavedGameRequestType::Save, true, nullptr);
        return;
    }
    // Offline or signed out, the store's Save still runs, with false where RequestSavedGameSave
    // passes true. No hooks are attached on this path, so the message is shown directly.
    store->Save(false);
    ShowMessage(online ? kPleaseLogin : kNoInternet);
}

void CloudSaveDialogs::SavedGameLoadedSuccess() {
    // Writes the key that OnGooglePlayLoginSuccess tests, so later sign-ins don't read the cloud
    // save over the player's progress again.
    if (SavedGameManager* store = SavedGameManager::Instance())
        store->SavePlayerPrefsString(AppInfo::NEED_UPDATE_LOAD_SAVED_GAME_KEY, kLoadedMarker, true);
    // Every store re-reads what the load has just replaced; the start screen follows
    // (OnStoredProgressReloaded).
    StoredProgress::Reload();
}

// After a load or a deleted saved game alike: the start screen shows the first map
// and the chosen character as they are stored now.
void CloudSaveDialogs::OnStoredProgressReloaded() {
    // Outside Prepare nothing is touched, so a reload during a run doesn't change the map or the
    // character under the player.
    if (State() != GameState::Prepare || !gameManager) return;
    if (LevelManager* levels = gameManager->levelManager.Get()) levels->FirstLevelSelection();
    if (PlayerController* player = gameManager->playerController.Get()) player->UpdateCharacter();
}

}  // namespace zorvik
