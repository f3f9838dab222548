/*
 * Keeps the player's choice of game services in a JSON file and puts that choice into effect.
 * Apply drives the rest: it loads the stored settings, checks and merges the changes, fills in a
 * missing name or secret, saves if something differs, and only then switches the backend. Load
 * never fails towards its caller, since a file it cannot use is moved aside and empty settings are
 * returned. An empty address selects the on-disk services, any other one the remote client.
 */
#include "platform/services/ServicesSettings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/json/JsonText.h"
#include "platform/services/GameServices.h"
#include "platform/services/RemoteGameServices.h"

namespace zorvik {
namespace {

std::string SettingsPath() {
    return (std::filesystem::path(Application::persistentDataPath()) / "services.json").string();
}

}  // namespace

ServicesSettings ServicesSettings::Load() {
    ServicesSettings s;
    const std::string path = SettingsPath();
    BoundedRead read = ReadFileUpTo(path, kMaxFileBytes);
    if (read.status == BoundedRead::Status::Missing) return s;
    // `why` holds the first problem found, and the loaded settings are returned only while it is
    // empty. A missing file has already returned above, so a first start logs nothing.
    std::string why = read.error;
    if (read.status == BoundedRead::Status::Ok) {
        JsonError error;
        const std::optional<nlohmann::json> j = ParseJson(read.bytes, &error);
        why = !j ? error.message : !j->is_object() ? "not a JSON object" : std::string();
        struct Field {
            const char* key;
            std::string ServicesSettings::*member;
        };
        for (const Field f : {Field{"url", &ServicesSettings::url}, Field{"player", &ServicesSettings::player},
                              Field{"secret", &ServicesSettings::secret}}) {
            // Stops at the first field of the wrong kind, so its message is the one logged. A key
            // that is absent is no damage and leaves its member empty.
            if (!why.empty()) break;
            auto it = j->find(f.key);
            if (it == j->end()) continue;
            if (it->is_string())
                s.*f.member = it->get<std::string>();
            else
                why = fmt::format("\"{}\" is not a text", f.key);
        }
        if (why.empty()) return s;
    }
    // The secret is the account: a damaged file is kept for the player to mend, never
    // silently replaced by a new identity.
    std::string error;
    const std::string aside = SetFileAside(path, error);
    if (aside.empty())
        Debug::LogError(fmt::format("The services settings {} are damaged ({}) and could not be moved aside: {}", path,
                                    why, error));
    else
        Debug::LogError(fmt::format("The services settings {} are damaged ({}); kept as {}; this device's services "
                                    "are used until you connect again",
                                    path, why, aside));
    // A new object, because `s` may be partly filled: with a good "url" and a numeric "player",
    // the address has already been stored when the damage is found.
    return ServicesSettings();
}

bool ServicesSettings::Save(std::string& error) const {
    const nlohmann::json j = {{"url", url}, {"player", player}, {"secret", secret}};
    const std::string path = SettingsPath();
    if (!WriteFileAtomically(path, j.dump(1), error)) return false;
    ::chmod(path.c_str(), 0600);
    return true;
}

// Makes 24 random bytes into 48 hex digits, high half first, so 0xA7 becomes "a7". An empty result
// means the random source failed, and Apply reports that as an error.
std::string ServicesSettings::NewSecret() {
    unsigned char bytes[24];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

bool ServicesSettings::IsValidUrl(const std::string& url) {
    // regex_match has to cover the whole text, so a path after the host is refused, as is any
    // scheme but plain http. The pattern is static so that it is compiled once.
    static const std::regex form(R"(http://[A-Za-z0-9.\-]{1,253}(:[0-9]{1,5})?/?)");
    return std::regex_match(url, form);
}

bool ServicesSettings::IsValidPlayerName(const std::string& name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
    std::size_t chars = 0;
    // The bytes must be read as unsigned: where char is signed, those from 0x80 up would be
    // negative and fail the control character test, refusing every accented letter.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return false;
        // Continuation bytes look like 10xxxxxx and are not counted. "é" is C3 A9 and counts once,
        // so 32 such letters pass although they take 64 bytes.
        if ((c & 0xC0) != 0x80) ++chars;  // count code points, not bytes
    }
    return chars <= 32;
}

bool ServicesSettings::Apply(const std::optional<std::string>& url, const std::optional<std::string>& player,
                             std::string& error) {
    // Starting from the stored settings keeps whatever the caller leaves out. An absent url means
    // no change, while an empty one is a real value that selects the on-disk services.
    ServicesSettings s = Load();
    const ServicesSettings before = s;
    if (url) {
        if (!url->empty() && !IsValidUrl(*url)) {
            error = "the services address must look like http://HOST:PORT";
            return false;
        }
        s.url = *url;
    }
    if (player) {
        if (!IsValidPlayerName(*player)) {
            error = "a player name is 1 to 32 printable characters";
            return false;
        }
        s.player = *player;
    }
    if (s.player.empty()) {
        // Names are unique on a server: a fresh one gets a number to tell it apart.
        unsigned char n[2] = {0, 0};
        RAND_bytes(n, sizeof n);
        // The two bytes form a number from 0 to 65535, cut to at most four digits: 0x30 and 0x39
        // give 12345 and so "Player2345".
        s.player = "Player" + std::to_string((n[0] << 8 | n[1]) % 10000);
    }
    // An existing secret is never replaced here, since the server knows the account by it.
    if (s.secret.empty()) s.secret = NewSecret();
    if (s.secret.empty()) {
        error = "cannot make a secret";
        return false;
    }
    // The file is written only when something changed. Saving comes before the switch below, so a
    // failed write leaves the current backend in place.
    if ((s.url != before.url || s.player != before.player || s.secret != before.secret) && !s.Save(error))
        return false;
    if (s.url.empty())
        GameServices::Use(nullptr);
    else
        GameServices::Use(std::make_unique<RemoteGameServices>(s.url, s.player, s.secret));
    return true;
}

}  // namespace zorvik
