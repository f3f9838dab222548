/*
 * Supplies the fixture that the saved-game tests run in. SetUp points the preferences and the
 * cloud service at a temporary folder, then builds the engine, the manager and the probe. A test
 * starts an operation on the manager and calls Settle, which lets the service work and runs frames
 * so that the result hooks fire; the hooks append texts to the probe's list, which the test
 * compares. The folders, the offline switch and the KitStorage hook are process-wide, so TearDown
 * puts them back for the next test.
 */
#pragma once
// A small world for the saved-game store: its own data folder, an engine, one
// manager, and a probe that records every result hook in order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/kit/KitStorage.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Reachability.h"
#include "platform/services/SavedGames.h"
#include "progression/SavedGameManager.h"
#include "support/TempFolder.h"

namespace zorvik::test {

// Turns each result hook into one text, so a single comparison of the list checks order, number
// and arguments together.
class CallbackProbe : public Behaviour {
    ZV_COMPONENT(CallbackProbe)
public:
    std::vector<std::string> calls;

    // Must run before the first operation, since results delivered earlier would go unrecorded.
    void Watch(SavedGameManager& m) {
        m.gameOpenResultStartCallback.Add(this, &CallbackProbe::OpenStart);
        m.gameOpenResultEndCallback.Add(this, &CallbackProbe::OpenEnd);
        m.gameOpenResultErrorCallback.Add(this, &CallbackProbe::OpenError);
        m.gameSavedResultStartCallback.Add(this, &CallbackProbe::SaveStart);
        m.gameSavedResultEndCallback.Add(this, &CallbackProbe::SaveEnd);
        m.gameSavedErrorCallback.Add(this, &CallbackProbe::SaveError);
        m.gameLoadedResultStartCallback.Add(this, &CallbackProbe::LoadStart);
        m.gameLoadedResultEndCallback.Add(this, &CallbackProbe::LoadEnd);
        m.gameLoadedErrorCallback.Add(this, &CallbackProbe::LoadError);
    }
    void OpenStart() { calls.push_back("open-start"); }
    void OpenEnd(const std::string& msg) { calls.push_back("open-end:" + msg); }
    void OpenError(const std::string& msg) { calls.push_back("open-error:" + msg); }
    void SaveStart() { calls.push_back("save-start"); }
    // The flag comes last, after the message: a successful write reads "save-end:Game was Updated
    // Successfully:true".
    void SaveEnd(const std::string& msg, bool ok) { calls.push_back("save-end:" + msg + (ok ? ":true" : ":false")); }
    void SaveError(const std::string& msg) { calls.push_back("save-error:" + msg); }
    void LoadStart() { calls.push_back("load-start"); }
    void LoadEnd(const std::string& msg, bool ok) { calls.push_back("load-end:" + msg + (ok ? ":true" : ":false")); }
    void LoadError(const std::string& msg) { calls.push_back("load-error:" + msg); }
};

class SavedGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Both folders are set before the manager exists, so nothing it does from creation on can
        // reach a folder left from elsewhere.
        PlayerPrefs::SetFolder((dir.path() / "prefs").string());
        SavedGameClient::SetCloudFolder(cloud().string());
        std::filesystem::create_directories(cloud());
        Reachability::SetOffline(false);
        engine = std::make_unique<Engine>();
        GameObject& go = GameObject::Create("SavedGameManager");
        manager = &go.AddComponent<SavedGameManager>();
        probe = &go.AddComponent<CallbackProbe>();
        probe->Watch(*manager);
    }
    void TearDown() override {
        // Work still running in the service could otherwise touch the engine or the folders after
        // they are gone, so this wait comes before everything else.
        SavedGameClient::Instance().WaitForIdle();
        engine.reset();
        KitStorage::Install(nullptr);
        Reachability::SetOffline(false);
        SavedGameClient::SetCloudFolder({});
        PlayerPrefs::ResetForTests();
    }

    std::filesystem::path cloud() const { return dir.path() / "cloud"; }
    std::filesystem::path cloudFile() const { return cloud() / "Zorvik.save"; }

    // Lets the service finish and delivers its completions, frame by frame.
    void Settle(int frames = 8) {
        // Waiting first means that a frame finds finished work to deliver. A hook or the manager
        // may start new work in that frame, which the next pass waits for, so chains of requests
        // need several passes.
        for (int i = 0; i < frames; ++i) {
            SavedGameClient::Instance().WaitForIdle();
            engine->Frame(1.0f / 60.0f);
        }
        // Covers work begun in the last frame. Its result is not delivered until another frame
        // runs.
        SavedGameClient::Instance().WaitForIdle();
    }
    void OpenNow() {
        manager->OpenSavedGame();
        Settle();
        ASSERT_TRUE(manager->IsOpenSavedGame());
        // Drops the texts of the opening, so the first entry a test sees belongs to its own
        // operation.
        probe->calls.clear();
    }

    // Declared first and therefore destroyed last, after the other members.
    TempFolder dir;
    std::unique_ptr<Engine> engine;
    // Both pointers refer to components of the game object made in SetUp; they must not be deleted
    // here, nor used after the engine is reset.
    SavedGameManager* manager = nullptr;
    CallbackProbe* probe = nullptr;
};

}  // namespace zorvik::test
