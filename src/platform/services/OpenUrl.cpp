#include "platform/services/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

extern char** environ;

namespace zorvik {

bool OpenUrl::IsAllowed(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "mailto:", "market://", "itms-apps://"})
        if (url.substr(0, scheme.size()) == scheme) return url.size() > scheme.size();
    return false;
}

bool OpenUrl::Open(std::string_view url) {
    if (!IsAllowed(url) || url.find('\0') != std::string_view::npos) {
        Debug::LogWarning("Not opening an address of an unknown kind: " + std::string(url));
        return false;
    }
    opened_.emplace_back(url);
    if (Application::isHeadless()) return true;
    // Children are reaped by the system, so nothing waits on the browser.
    std::signal(SIGCHLD, SIG_IGN);
    std::string arg(url);
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Debug::LogError(std::string("Could not start xdg-open: ") + std::strerror(rc));
        return false;
    }
    return true;
}

}  // namespace zorvik
