/*
 * Finds the folder of the game's data files by testing candidates for a marker file: the requested
 * folder, then one placed relative to the executable, then the path compiled in. A requested
 * folder is final: if it fails the test, the search ends with an error.
 */
#include "app/ContentFolder.h"

#include <filesystem>
#include <system_error>

namespace zorvik {
namespace fs = std::filesystem;

namespace {

// Every content folder has the map catalogue; it stands for the whole set.
constexpr const char* kMarkerFile = "level.json";

// With the error_code overload, a missing or unreadable path counts as false instead of throwing.
bool HoldsContent(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / kMarkerFile, ec);
}

fs::path ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace

std::optional<std::string> FindContentFolder(const std::string& requested, std::string& error) {
    if (!requested.empty()) {
        if (HoldsContent(requested)) return requested;
        error = "the content folder " + requested + " has no " + kMarkerFile;
        return std::nullopt;
    }
    if (fs::path bin = ExecutableFolder(); !bin.empty()) {
        // For example, /usr/bin gives /usr/share/zorvik.
        fs::path installed = (bin / ".." / "share" / "zorvik").lexically_normal();
        if (HoldsContent(installed)) return installed.string();
    }
    if (HoldsContent(ZORVIK_CONTENT_DIR)) return std::string(ZORVIK_CONTENT_DIR);
    error = std::string("no content folder: looked for ") + kMarkerFile + " in share/zorvik beside the program and in " +
            ZORVIK_CONTENT_DIR + " (--content-dir names another)";
    return std::nullopt;
}

}  // namespace zorvik
