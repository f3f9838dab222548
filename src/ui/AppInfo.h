#pragma once
// AppInfo: the app-wide settings object. It holds the app's identity and store
// links, the switches that change play, the per-map unlock flags (stored through
// the saved-game store under the map's name), a short reward timer on unscaled
// time, and the remote version check that tells listeners through OnVersion.
// One instance for the app's life. The settings the lower folders read are its
// AppSettings part (world/AppSettings.h).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/net/HttpGet.h"
#include "world/AppSettings.h"
#include "world/MapType.h"
#include "world/MoreGameData.h"

namespace zorvik {

// The remote version document.
struct Version {
    std::string bundleId;
    std::string version;  // "major.minor.patch"
    std::string admin;
    std::string noads;
};

struct VersionData {
    std::vector<Version> versions;

    // Nullopt (with `error` filled when given) for text that is not such a document.
    static std::optional<VersionData> FromJson(std::string_view text, std::string* error = nullptr);
};

class AppInfo : public Behaviour, public AppSettings {
    ZV_COMPONENT(AppInfo)
public:
    std::string APP_NAME = "[YOUR_APP_NAME]";
    std::string APPSTORE_ID = "[YOUR_APPSTORE_ID";
    std::string BUNDLE_ID = "[YOUR_BUNDLE_ID]";
    std::string APPSTORE_LINK = "itms-apps://[YOUR_APPSTORE_HOST]/app/id";
    std::string PLAYSTORE_LINK = "market://details?id=";
    std::string APPSTORE_SHARE_LINK = "https://[YOUR_APPSTORE_HOST]/app/id";
    std::string PLAYSTORE_SHARE_LINK = "https://[YOUR_PLAYSTORE_HOST]/store/apps/details?id=";
    std::string APPSTORE_HOMEPAGE = "[YOUR_APPSTORE_PUBLISHER_LINK]";
    std::string PLAYSTORE_HOMEPAGE = "[YOUR_GOOGLEPLAY_PUBLISHER_NAME]";
    std::string FACEBOOK_ID = "[YOUR_FACEBOOK_PAGE_ID]";
    std::string TWITTER_NAME = "[YOUR_TWITTER_PAGE_NAME]";
    std::string SUPPORT_EMAIL = "[YOUR_SUPPORT_EMAIL]";
    std::string VERSION_CHECK_PAGE = "[YOUR_SUPPORT_VERSION_PAGE]";
    std::string FACEBOOK_LINK = "https://[YOUR_SOCIAL_NETWORK_HOST]/";
    std::string TWITTER_LINK = "https://[YOUR_MICROBLOG_HOST]/";
    int targetFrameRate = 60;
    bool clearPlayerPrefs = false;
    float AdsDelayTime = 3;
    std::string adminString;
    bool bRewardTimer = false;
    float fElapsedTime = 0;
    std::string vesion1, vesion2, vesion3;
    std::map<MapType, int> unlock_maps{{MapType::Glass, 0},   {MapType::GlassWet, 0}, {MapType::GlassWind, 0},
                                       {MapType::Volcano, 0}, {MapType::Desert, 0},   {MapType::Snow, 0},
                                       {MapType::Stone, 0},   {MapType::Wood, 0},     {MapType::Developer, 0}};

    // (IsReward, remainTime), every frame.
    static inline Event<bool, int> OnRewardTimer;
    // (requestSuccess, upGradeGooglePlay, serverVersion), once the version document is read.
    static inline Event<bool, bool, const std::string&> OnVersion;

    static AppInfo* Instance() { return instance_.Get(); }

    void UnLock(MapType type) override;
    bool IsUnLock(MapType type) override;
    void GetAllRestoreUnLock();

    // True once the version document named an administrator and the score
    // reporter's signed-in player is that user.
    bool IsAdmin() const;

    void StartRewardTimer();
    void EndRewardTimer();
    void ResetRewardTimer();
    bool IsRewardTimer() const { return bRewardTimer; }

    void Parse(const std::string& ver);
    bool UpgradeGooglePlay(const std::string& deviceVersion) const;
    Routine LoadTxtData(std::string url);
    // What a finished request means for the listeners.
    void OnVersionDocument(const HttpResponse& response);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static inline SingleInstance<AppInfo> instance_;
};

}  // namespace zorvik
