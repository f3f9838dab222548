/*
 * Builds and tears down the world that the economy tests share, so that each test starts with
 * empty storage, no coins and freshly reset services. SetUp points the static services at a
 * temporary folder before it creates the engine and the components that use them; TearDown lets
 * cloud work finish, destroys the engine and then puts the statics back. A derived fixture calls
 * this SetUp first and this TearDown last.
 */
#pragma once
// A small world for the economy: its own data folder, an engine, the saved-game
// store and the coin wallet, and a pinned clock (2026-12-23 12:00 UTC).

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/KitStorage.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Advertising.h"
#include "platform/services/InAppPurchasing.h"
#include "platform/services/Reachability.h"
#include "platform/services/SavedGames.h"
#include "progression/SavedGameManager.h"
#include "support/TempFolder.h"

namespace zorvik::test {

inline DateTime StartMoment() { return DateTime::FromCivil(2026, 12, 23, 12, 0, 0, DateTimeKind::Utc); }

class EconomyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(dir.str());
        PlayerPrefs::SetFolder(dir.str());
        SavedGameClient::SetCloudFolder((dir.path() / "cloud").string());
        Reachability::SetOffline(false);
        Clock::Set(StartMoment());
        Advertising::Reset();
        InAppPurchasing::Reset();
        engine = std::make_unique<Engine>(EngineConfig{7});
        store = &GameObject::Create("SavedGameManager").AddComponent<SavedGameManager>();
        GameObject& walletObj = GameObject::Create("CoinManager");
        // Inactive while the component is added, so initialCoins is already 0 when the wallet
        // wakes on activation.
        walletObj.SetActive(false);
        wallet = &walletObj.AddComponent<CoinManager>();
        wallet->initialCoins = 0;
        walletObj.SetActive(true);
    }
    void TearDown() override {
        // Waits for cloud work while the engine and the folder still exist.
        SavedGameClient::Instance().WaitForIdle();
        engine.reset();
        KitStorage::Install(nullptr);
        Advertising::Reset();
        InAppPurchasing::Reset();
        Clock::UseSystemClock();
        Reachability::SetOffline(false);
        SavedGameClient::SetCloudFolder({});
        PlayerPrefs::ResetForTests();
    }

    void Frame() { engine->Frame(1.0f / 60.0f); }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame: 2.1 s becomes 126 frames even if the float
        // product falls just short.
        for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) Frame();
    }

    // Declared before the engine, so it is destroyed after it.
    TempFolder dir;
    std::unique_ptr<Engine> engine;
    SavedGameManager* store = nullptr;
    CoinManager* wallet = nullptr;
};

}  // namespace zorvik::test
