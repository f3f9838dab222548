// zorvik: the program a player starts. It reads the command line as the game does, answers
// --version, --help and a refused command line by itself, and hands every other command
// line unchanged to the game, zorvik-game beside it, by exec: the game then runs as this
// same process (same id, same signals, same exit status).
//
// Why two programs: the game needs some 70 shared libraries (SDL's video, audio and input
// stacks, fonts, TLS, ...), and the dynamic loader maps and relocates every one of them
// before main can run, about 20 ms on a quiet machine, for an answer that needs none of
// them. This program needs the C++ runtime alone; the exec adds about a millisecond to
// the game's start.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/CommandLine.h"

namespace {

constexpr const char* kGameProgram = "zorvik-game";

}  // namespace

int main(int argc, char** argv) {
    zorvik::Options o;
    CLI::App app{zorvik::kCommandLineDescription};
    zorvik::DescribeCommandLine(app, o);
    CLI11_PARSE(app, argc, argv);

    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "zorvik: cannot find where this program is (%s), so not the game beside it\n",
                     ec.message().c_str());
        return 1;
    }
    const std::string game = (self.parent_path() / kGameProgram).string();
    execv(game.c_str(), argv);
    std::fprintf(stderr, "zorvik: cannot start the game %s: %s\n", game.c_str(), std::strerror(errno));
    return 1;
}
