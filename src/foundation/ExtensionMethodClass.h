#pragma once
// In-place shuffles of any indexable list (std::vector, std::array, ...).
//
// Shuffle draws from one class-wide generator, created on first use and seeded
// from the platform's entropy; Seed makes a headless run reproducible.
// CardShuffle draws from the operating system's cryptographic source.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <utility>

namespace zorvik {

class ExtensionMethodClass {
public:
    // Fisher-Yates from the last position down: every permutation equally likely.
    template <class List>
    static void Shuffle(List& list) {
        auto n = static_cast<std::size_t>(std::size(list));
        while (n > 1) {
            std::uniform_int_distribution<std::size_t> pick(0, n - 1);
            std::size_t k = pick(Generator());
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }

    // The same walk with each index from a random byte, redrawn while it would
    // bias `byte mod n`. Throws std::length_error for lists longer than 255
    // (one byte cannot pick among more), leaving the list as it was, and
    // std::runtime_error when the random source fails mid-walk.
    template <class List>
    static void CardShuffle(List& list) {
        auto n = static_cast<std::size_t>(std::size(list));
        if (n > kMaxCardShuffle) throw std::length_error("CardShuffle: lists longer than 255 are not supported");
        while (n > 1) {
            const unsigned limit = static_cast<unsigned>(n * (255 / n));
            unsigned b;
            do b = RandomByte();
            while (b >= limit);
            std::size_t k = b % n;
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }

    static void Seed(std::uint64_t seed);

    static constexpr std::size_t kMaxCardShuffle = 255;

private:
    static std::mt19937& Generator();
    static unsigned RandomByte();  // one byte from the cryptographic source

    static inline std::optional<std::mt19937> s_random;
};

}  // namespace zorvik
