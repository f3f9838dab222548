// A folder of this process's own for a fuzz target's stored files, removed when the
// process ends. The target runs once per process, under libFuzzer or the corpus
// replay of the test run, and thousands of such processes run in a campaign: a
// folder left by each of them fills the temporary folder.
//
// It lies in the test run's scratch folder when ZORVIK_TEST_TMP is set, else in
// the temporary folder (TMPDIR, which tools/campaign-fuzz points into its work
// folder, so a process that is killed leaves nothing outside it).

#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zorvik::fuzz {

// Where the scratch folders of this run go.
inline std::filesystem::path ScratchBase() {
    if (const char* tests = std::getenv("ZORVIK_TEST_TMP"); tests && *tests) return tests;
    std::error_code ec;
    return std::filesystem::temp_directory_path(ec);
}

// `base`/zorvik-fuzz-`what`-PID, emptied now and removed at exit. Call it once per
// process: the folder is the process's, so the removal at exit is registered once.
inline std::filesystem::path ScratchFolder(const std::string& what,
                                           const std::filesystem::path& base = ScratchBase()) {
    static std::filesystem::path folder;
    folder = base / ("zorvik-fuzz-" + what + "-" + std::to_string(getpid()));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return folder;
}

}  // namespace zorvik::fuzz
