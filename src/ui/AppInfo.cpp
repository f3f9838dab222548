/*
 * Keeps the app-wide state: map unlock flags, a short countdown and a comparison of the installed
 * version with a remote JSON document. Awake claims the single instance and unlocks the Glass map;
 * Start completes the links and launches the download, whose answer passes through FromJson, Parse
 * and UpgradeGooglePlay to the OnVersion listeners. Update advances the countdown. The stored
 * flags are the authority on unlocks, and unlock_maps is a copy brought up to date as flags are
 * read or written.
 */
#include "ui/AppInfo.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/core/World.h"
#include "platform/json/JsonText.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/SavedGameManager.h"

namespace zorvik {

// ---- Remote document --------------------------------------------------------------

std::optional<VersionData> VersionData::FromJson(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<VersionData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    JsonError jerr;
    auto doc = ParseJson(text, &jerr);
    if (!doc) return fail("not JSON: " + jerr.message);
    if (!doc->is_object()) return fail("the document is not an object");
    VersionData out;
    auto list = doc->find("versions");
    if (list == doc->end()) return out;  // a document without entries matches nothing
    if (!list->is_array()) return fail("\"versions\" is not a list");
    for (const auto& item : *list) {
        if (!item.is_object()) return fail("a version entry is not an object");
        Version v;
        for (auto [field, target] : {std::pair{"bundleId", &v.bundleId}, std::pair{"version", &v.version},
                                     std::pair{"admin", &v.admin}, std::pair{"noads", &v.noads}}) {
            // An absent or null field stays an empty string, but one of another type rejects the
            // whole document, not just its entry: a version of null passes, a version of 2 fails.
            auto it = item.find(field);
            if (it == item.end() || it->is_null()) continue;
            if (!it->is_string()) return fail(std::string("\"") + field + "\" is not a text");
            *target = it->get<std::string>();
        }
        out.versions.push_back(std::move(v));
    }
    return out;
}

// ---- Stored values ------------------------------------------------------------------

namespace {
// Uses the saved-game store when there is one and PlayerPrefs otherwise. SaveFlag chooses the same
// way, and the two must keep agreeing so that a flag is read from where it was written.
int LoadFlag(std::string_view key, int defaultValue) {
    if (SavedGameManager* store = SavedGameManager::Instance()) return store->LoadPlayerPrefsInt(key, defaultValue);
    return PlayerPrefs::GetInt(key, defaultValue);
}

void SaveFlag(std::string_view key, int value) {
    if (SavedGameManager* store = SavedGameManager::Instance()) return store->SavePlayerPrefsInt(key, value, true);
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

// A decimal part of a version; anything else reads as 0.
int VersionPart(std::string_view text) {
    // from_chars stops at the first character that is not a digit, so "3b" reads as 3; with no
    // leading number, or one too large for int, value keeps its 0.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Fills exactly three parts and drops anything after a third dot. "1.2" gives "1", "2" and "":
// with no dot left, start moves to size + 1, which marks the text as used up and clears the
// remaining parts.
void SplitVersion(const std::string& ver, std::string parts[3]) {
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        if (start > ver.size()) {
            parts[i].clear();
            continue;
        }
        std::size_t dot = ver.find('.', start);
        parts[i] = ver.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        start = dot == std::string::npos ? ver.size() + 1 : dot + 1;
    }
}
}  // namespace

// ---- Lifecycle ------------------------------------------------------------------------

void AppInfo::Awake() {
    if (instance_.Claim(*this)) SetCurrent(*this, *this);
    UnLock(MapType::Glass);
    // The cast relies on the map types being numbered from 0 without gaps; a type placed after
    // Developer would not be opened here.
    if (ShowAllMapOpen)
        for (int i = 0; i <= static_cast<int>(MapType::Developer); ++i) UnLock(static_cast<MapType>(i));
}

void AppInfo::Start() {
    if (!instance_.Is(*this)) return;  // a duplicate waiting for its destruction
    // The links start as bare prefixes and are appended to in place, so this must run once per
    // object; a second pass would add the ids twice.
    APPSTORE_LINK += APPSTORE_ID;
    PLAYSTORE_LINK += BUNDLE_ID;
    APPSTORE_SHARE_LINK += APPSTORE_ID;
    PLAYSTORE_SHARE_LINK += BUNDLE_ID;
    FACEBOOK_LINK += FACEBOOK_ID;
    TWITTER_LINK += TWITTER_NAME;
    Application::SetTargetFrameRate(targetFrameRate);
    StartCoroutine(LoadTxtData(VERSION_CHECK_PAGE), "LoadTxtData");
}

void AppInfo::Update() {
    if (!instance_.Is(*this)) return;
    if (bRewardTimer) {
        fElapsedTime += Time::unscaledDeltaTime();
        if (fElapsedTime > AdsDelayTime) {
            bRewardTimer = false;
            fElapsedTime = 0;
        }
    }
    // Listeners are called on idle frames too, with false and the full delay. The cast drops the
    // fraction: with a delay of 3 and 0.4 seconds elapsed, they get 2.
    OnRewardTimer.Invoke(bRewardTimer, static_cast<int>(AdsDelayTime - fElapsedTime));
}

// ---- Maps -------------------------------------------------------------------------------

void AppInfo::UnLock(MapType type) {
    // The flag is stored first and whatever the map holds; a type without an entry in unlock_maps
    // is still saved, only not copied.
    SaveFlag(MapTypeName(type), 1);
    if (auto it = unlock_maps.find(type); it != unlock_maps.end()) it->second = 1;
}

bool AppInfo::IsUnLock(MapType type) {
    // Reads the store on each call instead of trusting the copy, so a value changed there by other
    // code is picked up and the copy corrected.
    const int flag = LoadFlag(MapTypeName(type), 0);
    if (auto it = unlock_maps.find(type); it != unlock_maps.end()) it->second = flag;
    return flag > 0;
}

void AppInfo::GetAllRestoreUnLock() {
    // Glass defaults to 1 because it is the map that is open from the start; the others stay
    // locked unless a stored flag says otherwise.
    for (auto& [type, flag] : unlock_maps) flag = LoadFlag(MapTypeName(type), type == MapType::Glass ? 1 : 0);
}

bool AppInfo::IsAdmin() const {
    const ScoreReporter* reporter = ScoreReporter::Instance();
    // Without the empty check, a player with an empty user id would match before any document has
    // named an administrator.
    return reporter && !adminString.empty() && reporter->UserId() == adminString;
}

// ---- Reward timer ----------------------------------------------------------------------

void AppInfo::StartRewardTimer() {
    fElapsedTime = 0;
    bRewardTimer = true;
}

void AppInfo::EndRewardTimer() {
    bRewardTimer = false;
    fElapsedTime = 0;
}

// Restarts the count without touching bRewardTimer: a running timer begins again from zero and a
// stopped one stays stopped.
void AppInfo::ResetRewardTimer() { fElapsedTime = 0; }

// ---- Version check ---------------------------------------------------------------------

void AppInfo::Parse(const std::string& ver) {
    std::string parts[3];
    SplitVersion(ver, parts);
    vesion1 = parts[0];
    vesion2 = parts[1];
    vesion3 = parts[2];
}

// The parts are compared in order and the first that differs decides, so a newer
// installed build (1.3.0 against 1.2.4) is never sent to the store.
bool AppInfo::UpgradeGooglePlay(const std::string& deviceVersion) const {
    std::string installed[3];
    SplitVersion(deviceVersion, installed);
    const std::string* published[3] = {&vesion1, &vesion2, &vesion3};
    for (int i = 0; i < 3; ++i) {
        // Parts are compared as numbers, not text: installed 1.2.10 against published 1.2.9
        // compares 10 with 9 and gives false. Missing parts count as 0, so 1.2 equals 1.2.0.
        int mine = VersionPart(installed[i]);
        int theirs = VersionPart(*published[i]);
        if (mine != theirs) return mine < theirs;
    }
    return false;
}

Routine AppInfo::LoadTxtData(std::string url) {
    std::shared_ptr<HttpRequest> request = HttpGet::Send(std::move(url));
    // The predicate holds its own share of the request, so the request outlives every poll made
    // while the coroutine is suspended.
    auto finished = [request] { return request->isDone(); };
    co_await WaitUntil(finished);
    OnVersionDocument(request->response());
}

void AppInfo::OnVersionDocument(const HttpResponse& response) {
    if (response.networkError) {
        OnVersion.Invoke(false, false, std::string());
        return;
    }
    std::string why;
    std::optional<VersionData> doc = VersionData::FromJson(response.body, &why);
    if (!doc) {
        // A document we cannot read tells us no more than a failed request.
        Debug::LogWarning("Version document is not readable: " + why);
        OnVersion.Invoke(false, false, std::string());
        return;
    }
    for (const Version& entry : doc->versions) {
        if (entry.bundleId != BUNDLE_ID) continue;
        // Parse must come before UpgradeGooglePlay, which compares against the parts it stores.
        // adminString is also set before the event, so a listener can already call IsAdmin. The
        // first entry with this bundle id wins.
        Parse(entry.version);
        adminString = entry.admin;
        OnVersion.Invoke(true, UpgradeGooglePlay(Application::version()), entry.version);
        return;
    }
}

}  // namespace zorvik
