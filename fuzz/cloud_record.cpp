// Feeds arbitrary bytes to the end of a cloud read. Bytes that are not a record
// must end the read with "Has No Data!" and leave the mirror and the stored
// preferences exactly as they were; accepted records must survive a rewrite.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "progression/SavedGameManager.h"

#include "driver/ScratchFolder.h"

using namespace zorvik;

namespace {

struct Rig {
    std::unique_ptr<Engine> engine;
    SavedGameManager* manager = nullptr;
    std::string lastMessage;
    bool lastOk = false;

    static void OnEnd(const std::string& msg, bool ok) {
        Get().lastMessage = msg;
        Get().lastOk = ok;
    }
    static Rig& Get() {
        static Rig rig;
        return rig;
    }
    void Baseline() {
        PlayerPrefs::DeleteAll();
        manager->gameSave.Clear();
        manager->SavePlayerPrefsInt("VELTA_COINS", 77, false);
        manager->SavePlayerPrefsString("VELTA_CURRENT_CHARACTER_NAME", "BOB", false);
        manager->SavePlayerPrefsFloat("F", 0.25f, false);
    }
};

Rig& Setup() {
    // Made before the rig, so it is removed after the rig's engine has gone.
    static const std::string folder = fuzz::ScratchFolder("cloud").string();
    Rig& rig = Rig::Get();
    if (rig.engine) return rig;
    Debug::SetSink([](LogLevel, std::string_view, const Object*) {});
    PlayerPrefs::SetFolder(folder);
    rig.engine = std::make_unique<Engine>();
    rig.manager = &GameObject::Create("SavedGameManager").AddComponent<SavedGameManager>();
    rig.manager->gameLoadedResultEndCallback.Add(&Rig::OnEnd);
    return rig;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Rig& rig = Setup();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    rig.Baseline();
    const std::string mirrorBefore = rig.manager->gameSave.ToJson();

    std::string error;
    auto record = SavedGameData::FromJson(bytes, &error);
    rig.manager->OnSavedGameRead({}, bytes);
    if (!record) {
        if (error.empty()) std::abort();  // a refusal always says why
        if (rig.lastMessage != "Has No Data!" || rig.lastOk) std::abort();
        if (rig.manager->gameSave.ToJson() != mirrorBefore) std::abort();
        if (PlayerPrefs::GetInt("VELTA_COINS") != 77 || PlayerPrefs::GetString("VELTA_CURRENT_CHARACTER_NAME") != "BOB" ||
            PlayerPrefs::GetFloat("F") != 0.25f)
            std::abort();
        return 0;
    }
    if (rig.lastMessage != "Success" || !rig.lastOk) std::abort();
    // What the reader accepts, the writer gives back in the same shape.
    auto again = SavedGameData::FromJson(record->ToJson(), &error);
    if (!again || again->saved_gamedatas.size() != record->saved_gamedatas.size()) std::abort();
    for (std::size_t i = 0; i < record->saved_gamedatas.size(); ++i) {
        const auto& a = record->saved_gamedatas[i];
        const auto& b = again->saved_gamedatas[i];
        if (a.type != b.type || a.value01 != b.value01) std::abort();
    }
    return 0;
}
