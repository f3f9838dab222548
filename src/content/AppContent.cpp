/*
 * Reads the app's own settings from a JSON file and lays them over an AppInfo object. Load reads
 * the file under a size cap and hands the bytes to Parse, which gives back an AppIdentity or a
 * reason for refusing the text; a good result is kept in static state for settings(). ApplyTo does
 * not look at that state: the caller passes the identity in, so Load has to succeed first if
 * settings() is to hold the file's values.
 */
#include "content/AppContent.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/json/JsonText.h"
#include "platform/net/HttpGet.h"
#include "ui/AppInfo.h"

namespace zorvik {
namespace {

// Longer than any address or name a store takes; a damaged file is refused, not kept.
constexpr std::size_t kMaxValueBytes = 2048;
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// The members, by the names AppInfo gives the same fields.
constexpr std::array<std::pair<const char*, std::string AppIdentity::*>, 7> kMembers{{
    {"APP_NAME", &AppIdentity::APP_NAME},
    {"APPSTORE_ID", &AppIdentity::APPSTORE_ID},
    {"BUNDLE_ID", &AppIdentity::BUNDLE_ID},
    {"FACEBOOK_ID", &AppIdentity::FACEBOOK_ID},
    {"TWITTER_NAME", &AppIdentity::TWITTER_NAME},
    {"SUPPORT_EMAIL", &AppIdentity::SUPPORT_EMAIL},
    {"VERSION_CHECK_PAGE", &AppIdentity::VERSION_CHECK_PAGE},
}};

// Lets Parse refuse in a single return; with a null error the reason is dropped.
std::optional<AppIdentity> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

// One bad member refuses the whole text, and an unknown name counts as bad. An empty object is
// accepted and gives an identity with every member empty.
std::optional<AppIdentity> AppContent::Parse(std::string_view text, std::string* error) {
    JsonError jerr;
    auto doc = ParseJson(text, &jerr);
    if (!doc) return Fail(error, "not JSON: " + jerr.message);
    if (!doc->is_object()) return Fail(error, "the app settings are not an object");
    AppIdentity out;
    for (const auto& item : doc->items()) {
        // Named, not bound: clang before 16 refuses a lambda that captures a structured binding.
        const std::string& name = item.key();
        const auto& value = item.value();
        auto member = std::find_if(kMembers.begin(), kMembers.end(), [&](const auto& m) { return name == m.first; });
        if (member == kMembers.end()) return Fail(error, "\"" + LogText(name) + "\" is not an app setting");
        // The type is tested first because get_ref throws on a value that is not a string. The
        // length is in bytes: 2048 pass, 2049 are refused.
        if (!value.is_string() || value.get_ref<const std::string&>().size() > kMaxValueBytes)
            return Fail(error, name + ": expected a text of at most " + std::to_string(kMaxValueBytes) + " bytes");
        out.*(member->second) = value.get<std::string>();
    }
    if (!out.VERSION_CHECK_PAGE.empty() && !HttpGet::IsAllowedAddress(out.VERSION_CHECK_PAGE))
        return Fail(error, "VERSION_CHECK_PAGE: \"" + LogText(out.VERSION_CHECK_PAGE) +
                               "\" is not an http or https address");
    return out;
}

// After the first success later calls return true at once, whatever contentDir they pass. A
// failure leaves loaded_ false and settings_ as it was, so the next call reads the file again.
bool AppContent::Load(const std::string& contentDir, std::string* error) {
    if (loaded_) return true;
    const std::string path = contentDir + "/" + kFileName;
    auto fail = [&](const std::string& message) {
        Debug::LogError(message);
        if (error) *error = message;
        return false;
    };
    BoundedRead read = ReadFileUpTo(path, kMaxFileBytes);
    if (read.status != BoundedRead::Status::Ok)
        return fail(path + ": cannot be read" + (read.error.empty() ? "" : " (" + read.error + ")"));
    std::string why;
    auto identity = Parse(read.bytes, &why);
    if (!identity) return fail(path + ": " + why);
    settings_ = std::move(*identity);
    loaded_ = true;
    return true;
}

// An empty value means not set, so a file can replace a field but cannot blank it.
void AppContent::ApplyTo(const AppIdentity& identity, AppInfo& app) {
    auto put = [](const std::string& value, std::string& field) {
        if (!value.empty()) field = value;
    };
    put(identity.APP_NAME, app.APP_NAME);
    put(identity.APPSTORE_ID, app.APPSTORE_ID);
    put(identity.BUNDLE_ID, app.BUNDLE_ID);
    put(identity.FACEBOOK_ID, app.FACEBOOK_ID);
    put(identity.TWITTER_NAME, app.TWITTER_NAME);
    put(identity.SUPPORT_EMAIL, app.SUPPORT_EMAIL);
    put(identity.VERSION_CHECK_PAGE, app.VERSION_CHECK_PAGE);
}

}  // namespace zorvik
