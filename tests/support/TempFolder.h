/*
 * Gives each test a folder named after it, made empty on construction and deleted on destruction,
 * together with helpers that read, write and list the files a test keeps there. The name comes
 * from the running GoogleTest case, so an object built outside a test gets the plain name "test".
 */
#pragma once
// A fresh folder per test under $ZORVIK_TEST_TMP (or the system's temporary
// folder), removed again when the test ends.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zorvik::test {

class TempFolder {
public:
    TempFolder() {
        const char* root = std::getenv("ZORVIK_TEST_TMP");
        // A variable that is set but empty counts as unset.
        std::filesystem::path base = root && *root ? root : std::filesystem::temp_directory_path().string();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Parameterized tests have slashes in their names, as in "Cases/UpgradeTest"; left in,
        // they would make nested folders, of which the destructor would remove just the innermost.
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test programs that run side by side apart; clearing the path first
        // removes what an earlier run with the same id left behind.
        path_ = base / (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// The files in `folder` whose names start with `prefix` and that were set aside as
// damaged ("<name>.corrupt-<UTC time>"), in name order.
inline std::vector<std::filesystem::path> SetAsideFiles(const std::filesystem::path& folder,
                                                        const std::string& prefix = {}) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string file = e.path().filename().string();
        // The search starts after the prefix, so the marker has to follow it.
        if (file.starts_with(prefix) && file.find(".corrupt-", prefix.size()) != std::string::npos)
            out.push_back(e.path());
    }
    // A directory is listed in no particular order.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace zorvik::test
