#pragma once
// The server's secrets: players' secrets kept only as salted slow hashes
// (Argon2id through libsodium), and sign-in tokens that are random and stored
// only as a fast digest, so a copy of the database lets nobody sign in.

#include <string>
#include <string_view>

namespace zorvik::server {

// The work and memory a secret's hash takes. The server hashes at Interactive;
// Least is for tests and fuzzing, where one hash per sign-in would hold a run to a
// few sign-ins a second. A hash carries its own cost, so either one verifies.
enum class SecretCost { Interactive, Least };

class Secrets {
public:
    // Initialises libsodium; false when it cannot (the server does not start).
    [[nodiscard]] static bool Init();

    // An encoded hash with its own salt and cost; empty when out of memory.
    static std::string HashSecret(std::string_view secret, SecretCost cost = SecretCost::Interactive);
    static bool VerifySecret(std::string_view secret, const std::string& hash);

    // 64 hex characters from the system's random source.
    static std::string NewToken();
    // The digest a token is stored and looked up under.
    static std::string TokenDigest(std::string_view token);
};

}  // namespace zorvik::server
