#pragma once
// A local HTTP server that misbehaves in one chosen way, for the hostile-server
// campaign: whatever it does, the game must keep its frames and treat it as offline.

#include <optional>
#include <string_view>

namespace zorvik::campaign {

enum class Hostility {
    NoAccept,        // a full accept queue: connections never complete (the connect limit)
    Silent,          // accepts and reads, never answers (the total limit)
    Trickle,         // a valid header, then the body one byte a second
    Flood,           // a valid header, then 50 MB of body (the size limit)
    Garbage,         // random bytes, then the connection closes
    RedirectFile,    // 302 to a file:// address
    RedirectScheme,  // 302 to a gopher:// address
};

std::optional<Hostility> HostilityByName(std::string_view name);
std::string_view HostilityName(Hostility h);

// Listens on 127.0.0.1 (port 0: any free one), prints "listening on PORT" and
// serves every connection that way until `seconds` have passed.
int ServeHostile(Hostility how, int port, int seconds);

}  // namespace zorvik::campaign
