#pragma once
// Where the game's data files (content/) are found at start: the folder asked for
// with --content-dir; else an installed game's share/zorvik beside its bin/
// folder; else the source tree the binary was built from (a build folder).

#include <optional>
#include <string>

namespace zorvik {

// The folder, or nothing with `error` saying what was looked for and where.
[[nodiscard]] std::optional<std::string> FindContentFolder(const std::string& requested, std::string& error);

}  // namespace zorvik
