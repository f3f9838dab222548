/*
 * Supplies the randomness behind the header's shuffle templates: a shared Mersenne Twister, and
 * single bytes from OpenSSL.
 */
#include "foundation/ExtensionMethodClass.h"

#include <stdexcept>

#include <openssl/rand.h>

namespace zorvik {

std::mt19937& ExtensionMethodClass::Generator() {
    if (!s_random) {
        std::random_device entropy;
        std::seed_seq seq{entropy(), entropy(), entropy(), entropy()};
        s_random.emplace(seq);
    }
    return *s_random;
}

void ExtensionMethodClass::Seed(std::uint64_t seed) {
    // seed_seq keeps only 32 bits of each element, so the seed goes in as two halves.
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    s_random.emplace(seq);
}

unsigned ExtensionMethodClass::RandomByte() {
    unsigned char b = 0;
    if (RAND_bytes(&b, 1) != 1) throw std::runtime_error("CardShuffle: the cryptographic random source failed");
    return b;
}

}  // namespace zorvik
