#pragma once
// CloudSaveDialogs: the cloud saved game from the screens: the automatic open
// (and first load) after sign-in, the settings panel's Load and Save buttons,
// the waiting cover, the result lines on the start screen and the message box,
// which also tells the player when a damaged cloud save was set aside. After a
// load or a deleted saved game the start screen shows the stored map and character.
// Each request clears its kind's hooks on the store and attaches one-shot
// handlers; what a chained open goes on to do is kept until the open ends.

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "flow/GameState.h"
#include "progression/SavedGameData.h"

namespace zorvik {

class GameManager;
class GameObject;
class MessageBox;
class Text;

class CloudSaveDialogs : public Behaviour {
    ZV_COMPONENT(CloudSaveDialogs)
public:
    // The optional completion of a read or save request.
    using GameSavedCompleteCallback = void (*)(bool is_success);

    // ---- Set in the scene (any may be missing) ----
    Ref<GameManager> gameManager;
    Ref<MessageBox> messageBox;
    Ref<GameObject> waitSaveGameObj;
    Ref<Text> savedgameEnable_text, savedgamedisplay;

    // ---- What the switchboard asks of it ----
    void Reset();
    void ShowForRun();

    // Told to the player until they press OK, whatever the box shows next.
    static constexpr const char* kSetAside = "Cloud save was damaged.\nKept aside, not loaded.";

    // ---- Sign-in ----
    void OnSignInCompleted(bool success);
    void OnGooglePlayLoginSuccess();
    void OnGooglePlayLogin();

    // ---- Event handlers ----
    void OnCloudRecordSetAside(const std::string& keptAs);
    void OnStoredProgressReloaded();

    // ---- Requests ----
    void RequestSavedGameOpen(SavedGameRequestType type, bool with_popup, GameSavedCompleteCallback callback);
    void RequestSavedGameRead(bool with_popup, GameSavedCompleteCallback callback);
    void RequestSavedGameSave(bool with_popup, GameSavedCompleteCallback callback);

    // ---- Buttons ----
    void OnLoadedGame();
    void OnSavedGame();

    void SavedGameLoadedSuccess();
    void SavedGameSavedSuccess();
    void WaitSavedGameUIShow();
    void WaitSavedGameUIHide();
    bool startWaitSavedGame() const { return StartWaitSavedGame; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowMessage(std::string_view text);
    GameState State() const;

    // One-shot handlers attached to the saved-game store's hooks.
    void OpenStart();
    void OpenEnd(const std::string& msg);
    void OpenError(const std::string& msg);
    void ReadStart();
    void ReadEnd(const std::string& end_msg, bool is_success);
    void ReadError(const std::string& load_msg);
    void SaveStart();
    void SaveEnd(const std::string& end_msg, bool is_success);
    void SaveError(const std::string& save_msg);
    void OpenFailed();

    bool StartWaitSavedGame = false;
    // What a chained open carries until it ends.
    SavedGameRequestType openType_ = SavedGameRequestType::None;
    bool openPopup_ = false;
    GameSavedCompleteCallback openCallback_ = nullptr;
    bool readPopup_ = false;
    GameSavedCompleteCallback readCallback_ = nullptr;
    bool savePopup_ = false;
    GameSavedCompleteCallback saveCallback_ = nullptr;
};

}  // namespace zorvik
