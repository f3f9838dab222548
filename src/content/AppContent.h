#pragma once
// The app's own settings in content/app.json: its identity in the stores and the
// address of the remote version document, which every deployment sets for itself.
// A member left out or empty keeps AppInfo's placeholder, which behaves as it
// always did (the version check fails at once and the version line stays hidden).

#include <optional>
#include <string>
#include <string_view>

namespace zorvik {

class AppInfo;

struct AppIdentity {
    std::string APP_NAME;
    std::string APPSTORE_ID;
    std::string BUNDLE_ID;
    std::string FACEBOOK_ID;
    std::string TWITTER_NAME;
    std::string SUPPORT_EMAIL;
    std::string VERSION_CHECK_PAGE;  // http or https only
};

class AppContent {
public:
    static constexpr const char* kFileName = "app.json";

    // Reads the file once per process; false, with `error` naming the file and the
    // member, when it is missing or broken.
    static bool Load(const std::string& contentDir, std::string* error = nullptr);
    static const AppIdentity& settings() { return settings_; }

    // Nullopt, with `error` naming the member, for text that is not such a file.
    static std::optional<AppIdentity> Parse(std::string_view text, std::string* error = nullptr);
    // Puts every value that is set over the app object's placeholder.
    static void ApplyTo(const AppIdentity& identity, AppInfo& app);

private:
    static inline bool loaded_ = false;
    static inline AppIdentity settings_;
};

}  // namespace zorvik
