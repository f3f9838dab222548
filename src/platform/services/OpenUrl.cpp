#include "platform/services/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"

extern char** environ;

namespace zorvik {

bool OpenUrl::IsAllowed(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "mailto:", "market://", "itms-apps://"})
        if (url.substr(0, scheme.size()) == scheme) return url.size() > scheme.size();
    return false;
}

bool OpenUrl::Open(std::string_view url) {
    if (!IsAllowed(url) || url.find('\0') != std::string_view::npos) {
        Debug::LogWarning("Not opening an address of an unknown kind: \"" + LogText(url) + "\"");
        return false;
    }
    return Launch(std::string(url));
}

bool OpenUrl::OpenFolder(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(folder, ec);
    if (ec || !std::filesystem::is_directory(path, ec)) {
        Debug::LogWarning("Not opening a folder that does not exist: \"" + LogText(folder, 200) + "\"");
        return false;
    }
    // Percent-encoded but for the characters a path keeps as they are.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return Launch(url);
}

bool OpenUrl::Launch(const std::string& target) {
    opened_.push_back(target);
    if (Application::isHeadless()) return true;
    std::string arg(target);
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Debug::LogError(std::string("Could not start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // This child alone is waited for, off the main thread, so nothing waits on the
    // browser and no zombie is left; the rest of the process keeps its own SIGCHLD
    // handling (a test or tool waiting for its own children).
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace zorvik
