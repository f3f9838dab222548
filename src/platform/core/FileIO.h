#pragma once
// Whole-file reads and crash-safe writes.

#include <optional>
#include <string>
#include <string_view>

namespace zorvik {

// The file's bytes, or nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes `bytes` to `path` and flushes them to the device before returning.
[[nodiscard]] bool WriteAndSync(const std::string& path, std::string_view bytes, std::string& error);

// Flushes a folder's entries (after a rename into it).
void SyncFolder(const std::string& folder);

// Writes through a temporary file in the same folder and renames it over `path`,
// so a reader sees either the old or the new bytes, never a part.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace zorvik
