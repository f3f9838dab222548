// Opening an address starts xdg-open and waits for that child alone: the process
// keeps its own children waitable, and the opener leaves no zombie behind.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/Application.h"
#include "platform/services/OpenUrl.h"
#include "support/TempFolder.h"

extern char** environ;

namespace zorvik::test {
namespace {

// Waits up to ten seconds for `done`; a slow machine passes, a fault does not.
template <class Predicate>
bool Eventually(Predicate done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(OpenUrl, TheOpenerIsReapedAndTheProcessKeepsItsOwnChildren) {
    TempFolder dir;
    const std::filesystem::path pidFile = dir.path() / "opener.pid";
    {
        std::ofstream script(dir.path() / "xdg-open");
        script << "#!/bin/sh\necho $$ > '" << pidFile.string() << ".tmp'\nmv '" << pidFile.string() << ".tmp' '"
               << pidFile.string() << "'\n";
    }
    std::filesystem::permissions(dir.path() / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.str() + ":" + oldPath).c_str(), 1);
    const bool wasHeadless = Application::isHeadless();
    Application::SetHeadless(false);

    const bool opened = OpenUrl::Open("https://example.org/page");

    Application::SetHeadless(wasHeadless);
    setenv("PATH", oldPath.c_str(), 1);
    OpenUrl::ClearRecord();
    ASSERT_TRUE(opened);

    struct sigaction now {};
    sigaction(SIGCHLD, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_IGN) << "SIGCHLD is ignored for the whole process";

    // A child of the process's own is still there to wait for, with its exit status.
    char program[] = "false";
    char* argv[] = {program, nullptr};
    pid_t own = 0;
    ASSERT_EQ(posix_spawnp(&own, program, nullptr, nullptr, argv, environ), 0);
    int status = 0;
    EXPECT_EQ(waitpid(own, &status, 0), own);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);

    // The opener ran and is gone: reaped, not left as a zombie.
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(pidFile); }));
    std::ifstream in(pidFile);
    pid_t opener = 0;
    in >> opener;
    ASSERT_GT(opener, 0);
    EXPECT_TRUE(Eventually([&] { return !std::filesystem::exists("/proc/" + std::to_string(opener)); }))
        << "xdg-open is left as a zombie";
}

}  // namespace
}  // namespace zorvik::test
