#pragma once
// Starts the game's executable with arguments, as a shell would (no shell in
// between), and collects what it printed and how it ended.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace zorvik::test {

struct Launched {
    pid_t pid = -1;
    int out = -1;  // stdout and stderr together
};

// `binary` is run with `argv0` as its name (by default its own path).
inline Launched Start(const std::vector<std::string>& args, std::string binary = ZORVIK_BINARY, std::string argv0 = {}) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        if (argv0.empty()) argv0 = binary;
        argv.push_back(argv0.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

// Reads until `marker` has been printed or the output ends; returns all read so far.
inline std::string ReadUntil(const Launched& l, const std::string& marker, std::string sofar = {}) {
    char buffer[4096];
    while (sofar.find(marker) == std::string::npos) {
        ssize_t n = read(l.out, buffer, sizeof buffer);
        if (n <= 0) break;
        sofar.append(buffer, static_cast<std::size_t>(n));
    }
    return sofar;
}

struct Finished {
    int exitCode = -1;  // -1: ended by a signal
    int signal = 0;
    std::string output;
};

inline Finished Wait(const Launched& l, std::string sofar = {}) {
    Finished f;
    f.output = ReadUntil(l, std::string(1, '\0'), std::move(sofar));
    close(l.out);
    int status = 0;
    waitpid(l.pid, &status, 0);
    if (WIFEXITED(status)) f.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) f.signal = WTERMSIG(status);
    return f;
}

inline Finished RunGame(const std::vector<std::string>& args) { return Wait(Start(args)); }

}  // namespace zorvik::test
