#pragma once
// The kinds of damage the campaign does to a file, each made from the file's own
// bytes so it hits the reader where it is weakest.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik::campaign {

enum class DamageKind { Empty, Truncated, Random, WrongShape, Huge, Nested, OutOfRange, InvalidUtf8 };

std::string_view DamageName(DamageKind kind);
std::optional<DamageKind> DamageByName(std::string_view name);
const std::vector<DamageKind>& AllDamageKinds();

// Writes the damaged form of `original` to `target` (a sparse 100 MiB file for Huge).
// A preferences file keeps a valid checksum where the damage is to its values, so the
// reader meets them instead of refusing the file at its checksum.
[[nodiscard]] bool WriteDamaged(DamageKind kind, std::string_view original, const std::string& target,
                                std::uint64_t seed, std::string& error);

}  // namespace zorvik::campaign
