#pragma once
// Whole-file reads and crash-safe writes.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorvik {

// The file's bytes, or nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// A bounded read: the size is checked before a byte is read, so a huge file
// costs nothing to refuse.
struct BoundedRead {
    enum class Status { Ok, Missing, TooLarge, Unreadable };
    Status status = Status::Missing;
    std::string bytes;  // only for Ok
    std::string error;  // why, for TooLarge and Unreadable
};
BoundedRead ReadFileUpTo(const std::string& path, std::size_t maxBytes);

// The system's UTC time as set-aside files carry it: "20261225T071712Z".
std::string UtcFileStamp();

// Moves a damaged file to "<path>.corrupt-<UTC time>" (never over an earlier one)
// so it can still be looked at; returns the new path, or empty with `error` filled.
std::string SetFileAside(const std::string& path, std::string& error);

// Writes `bytes` to `path` and flushes them to the device before returning.
[[nodiscard]] bool WriteAndSync(const std::string& path, std::string_view bytes, std::string& error);

// Flushes a folder's entries (after a rename into it).
void SyncFolder(const std::string& folder);

// How a write holds on to its bytes. A player's data is flushed to the device (the file and
// its folder) before the call returns. A cache, which checks what it reads back and can
// always be made again, is only renamed into place: after a crash it may be missing or torn,
// and is then made again; a start that writes one waits for no disk.
enum class Durability { Flushed, Cache };

// Writes through a temporary file in the same folder and renames it over `path`,
// so a reader sees either the old or the new bytes, never a part.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                                       Durability durability = Durability::Flushed);

// For files too large to gather in memory first: `produce` hands the bytes to the
// sink piece by piece (a sink returns false when a write failed, with `error`
// filled); returning false itself abandons the file, the old one left as it was.
using ByteSink = std::function<bool(std::string_view bytes)>;
using FileProducer = std::function<bool(const ByteSink& sink, std::string& error)>;
[[nodiscard]] bool StreamFileAtomically(const std::string& path, const FileProducer& produce, std::string& error);

}  // namespace zorvik
