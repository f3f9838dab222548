#pragma once
// Which game services the game uses, remembered in "services.json" in the data
// folder: the server's address (empty: the on-disk services), the player's name
// there and the secret the game signs in with. The secret is made once, at
// random, and the file is readable by its owner only; copy the file to take
// the account to another machine.

#include <cstddef>
#include <optional>
#include <string>

namespace zorvik {

struct ServicesSettings {
    std::string url;
    std::string player;
    std::string secret;

    // The remembered settings; a missing file gives empty ones, and so does a damaged
    // one (unreadable, above kMaxFileBytes, not an object of texts) after it is set
    // aside as "services.json.corrupt-<time>" with a logged error.
    static ServicesSettings Load();
    static constexpr std::size_t kMaxFileBytes = 64u * 1024u;
    // Writes them atomically; false with `error` when the file cannot be written.
    [[nodiscard]] bool Save(std::string& error) const;
    static std::string NewSecret();
    // http://HOST:PORT with an optional trailing slash; the only form the client speaks.
    static bool IsValidUrl(const std::string& url);

    // Changes what is given (an empty address: the on-disk services), makes a
    // name and a secret when there are none yet, remembers the result and
    // installs the matching GameServices backend. False, changing nothing, with
    // `error` when the address or name cannot be used or the file not written.
    [[nodiscard]] static bool Apply(const std::optional<std::string>& url, const std::optional<std::string>& player,
                                    std::string& error);
    // Short checks the server would refuse anyway: 1 to 32 printable characters.
    static bool IsValidPlayerName(const std::string& name);
};

}  // namespace zorvik
