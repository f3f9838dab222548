/*
 * Turns the one-line profile file into a player, or makes a new player when no usable line is
 * found. LoadOrMakeLocalProfile reads the file with a size limit and lets ParseLocalProfile judge
 * it strictly; a refused file is moved aside before the new line is written to the same path.
 * Callers may be on a worker thread, so log lines and failure reports go through MainThreadQueue.
 */
#include "platform/services/LocalProfile.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/prefs/SaveFailures.h"
#include "platform/runtime/MainThreadQueue.h"

namespace zorvik {
namespace {

// A profile is one short line; anything far larger is not one.
constexpr std::size_t kMaxProfileBytes = 64u * 1024u;

void LogErrorOnMain(std::string message) {
    MainThreadQueue::Post([message = std::move(message)] { Debug::LogError(message); });
}

// Printable ASCII without the space, because the first space ends the id.
bool IsIdChar(char c) { return c > ' ' && c < 0x7f; }
// The cast lets the bytes of UTF-8 letters through; as a signed char they would be negative and
// count as control characters.
bool IsNameChar(char c) { return static_cast<unsigned char>(c) >= ' ' && c != 0x7f; }

}  // namespace

std::optional<SignedInPlayer> ParseLocalProfile(std::string_view text) {
    const std::size_t lineEnd = text.find('\n');
    // Without a line break lineEnd is npos and the whole text is the line.
    std::string_view line = text.substr(0, lineEnd);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only blank text may follow the line.
    if (lineEnd != std::string_view::npos &&
        !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(lineEnd), text.end(),
                     [](char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; }))
        return std::nullopt;
    // Only the first space splits: "local-42 Ann Lee" gives the id "local-42" and the name "Ann
    // Lee". A line without a space is all id.
    const std::size_t space = line.find(' ');
    const std::string_view id = line.substr(0, space);
    // A line that starts with a space has an empty id. That needs its own test, since all_of is
    // true for an empty range.
    if (id.empty() || !std::all_of(id.begin(), id.end(), IsIdChar)) return std::nullopt;
    std::string_view name = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    // The name goes into the boards' JSON, which cannot hold bytes that are not UTF-8.
    if (!std::all_of(name.begin(), name.end(), IsNameChar) || !IsValidUtf8(name)) return std::nullopt;
    SignedInPlayer player;
    player.id = std::string(id);
    player.name = name.empty() ? "Player" : std::string(name);
    return player;
}

SignedInPlayer LoadOrMakeLocalProfile(const std::string& path) {
    BoundedRead read = ReadFileUpTo(path, kMaxProfileBytes);
    std::string why = read.error;
    if (read.status == BoundedRead::Status::Ok) {
        if (auto player = ParseLocalProfile(read.bytes)) return *player;
        why = read.bytes.empty() ? "empty" : "not a profile line";
    }
    // A missing file is the usual first launch and goes straight to making a player.
    if (read.status != BoundedRead::Status::Missing) {
        std::string error;
        const std::string aside = SetFileAside(path, error);
        if (aside.empty())
            LogErrorOnMain(fmt::format("The local profile {} is damaged ({}) and could not be moved aside: {}", path,
                                       why, error));
        else
            LogErrorOnMain(fmt::format("The local profile {} is damaged ({}); kept as {}; starting a new one", path,
                                       why, aside));
    }
    std::random_device device;
    SignedInPlayer player;
    // The remainder lies between 0 and 99999999 and is not padded; a device value of 4294967295
    // gives "local-94967295".
    player.id = "local-" + std::to_string(device() % 100000000u);
    player.name = "Player";
    std::string error;
    // The line has to stay readable by ParseLocalProfile: no space in the id, one space, then the
    // name. The player is returned even when it could not be stored.
    if (!WriteFileAtomically(path, player.id + ' ' + player.name + '\n', error))
        MainThreadQueue::Post([message = fmt::format("Could not store the local profile {}: {}", path, error)] {
            Debug::LogError(message);
            SaveFailures::Report("player profile");
        });
    return player;
}

}  // namespace zorvik
