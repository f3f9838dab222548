/*
 * Wraps libsodium for two kinds of secret. Player secrets go through the slow password hash, with
 * hashing and verifying sharing two slots, while tokens are random bytes looked up by a fast
 * digest. Init has to succeed before the other calls are used.
 */
#include "server/Secrets.h"

#include <sodium.h>

#include <semaphore>

namespace zorvik::server {
namespace {

// Each hash takes tens of megabytes for a moment: a burst of sign-ins queues
// here instead of exhausting memory.
std::counting_semaphore<2>& HashSlots() {
    // Created on first use and shared by the whole process, so at most two hashes or checks run at
    // once.
    static std::counting_semaphore<2> slots(2);
    return slots;
}

std::string Hex(const unsigned char* bytes, std::size_t n) {
    // sodium_bin2hex also writes a terminator, hence the extra byte that is dropped again: 32
    // bytes give 64 characters.
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}

}  // namespace

bool Secrets::Init() { return sodium_init() >= 0; }

std::string Secrets::HashSecret(std::string_view secret, SecretCost cost) {
    const bool least = cost == SecretCost::Least;
    char out[crypto_pwhash_STRBYTES];
    HashSlots().acquire();
    const int rc = crypto_pwhash_str(out, secret.data(), secret.size(),
                                     least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE);
    HashSlots().release();
    return rc == 0 ? std::string(out) : std::string();
}

bool Secrets::VerifySecret(std::string_view secret, const std::string& hash) {
    HashSlots().acquire();
    const bool ok = crypto_pwhash_str_verify(hash.c_str(), secret.data(), secret.size()) == 0;
    HashSlots().release();
    return ok;
}

std::string Secrets::NewToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string Secrets::TokenDigest(std::string_view token) {
    unsigned char digest[crypto_generichash_BYTES];
    // No key and no salt, so the same token gives the same digest each time and can be looked up
    // by it.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return Hex(digest, sizeof digest);
}

}  // namespace zorvik::server
