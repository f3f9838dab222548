// Feeds arbitrary bytes to AppInfo as the body of the remote version document.
// Text that is not a document must report a failed check (OnVersion(false, false, ""))
// and leave the published version and the administrator untouched.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Engine.h"
#include "ui/AppInfo.h"

#include "driver/ScratchFolder.h"

using namespace zorvik;

namespace {
int raised = 0;
bool lastOk = true;
void OnVersion(bool ok, bool, const std::string&) {
    ++raised;
    lastOk = ok;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The map unlocks of AppInfo's creation are stored; keep them out of the working
    // folder. Made before the engine, so it is removed after the engine has gone.
    static const std::string folder = fuzz::ScratchFolder("version").string();
    static std::unique_ptr<Engine> engine;
    static AppInfo* info = nullptr;
    if (!engine) {
        Debug::SetSink([](LogLevel, std::string_view, const Object*) {});
        PlayerPrefs::SetFolder(folder);
        engine = std::make_unique<Engine>();
        info = &GameObject::Create("AppInfo").AddComponent<AppInfo>();
        info->BUNDLE_ID = "com.quarn.zorvik";
        AppInfo::OnVersion.Add(&OnVersion);
    }
    info->vesion1 = "1";
    info->vesion2 = "2";
    info->vesion3 = "3";
    info->adminString = "before";
    raised = 0;

    HttpResponse response;
    response.networkError = false;
    response.status = 200;
    response.body.assign(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto doc = VersionData::FromJson(response.body, &error);
    info->OnVersionDocument(response);

    if (!doc) {
        if (error.empty() || raised != 1 || lastOk) std::abort();
        if (info->vesion1 != "1" || info->vesion2 != "2" || info->vesion3 != "3" || info->adminString != "before")
            std::abort();
        return 0;
    }
    if (raised > 1 || (raised == 1 && !lastOk)) std::abort();
    (void)info->UpgradeGooglePlay("1.2.3");  // any published text compares without fault
    return 0;
}
