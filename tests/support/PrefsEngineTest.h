#pragma once
// A test with an engine over stored preferences in a fresh folder, the kit
// reading and writing them straight (no saved-game store in between).
// `Base` is ::testing::Test or a ::testing::TestWithParam<...>.

#include <gtest/gtest.h>

#include <memory>

#include "platform/kit/KitStorage.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "support/TempFolder.h"

namespace zorvik::test {

template <class Base = ::testing::Test>
class PrefsEngineTest : public Base {
protected:
    void SetUp() override {
        PlayerPrefs::SetFolder(dir.str());
        KitStorage::Install(nullptr);
        engine = std::make_unique<Engine>(config);
    }
    void TearDown() override {
        engine.reset();
        PlayerPrefs::ResetForTests();
    }

    EngineConfig config;  // a test's constructor may change it; SetUp reads it
    TempFolder dir;
    std::unique_ptr<Engine> engine;
};

}  // namespace zorvik::test
