#pragma once
// The game's command line: every option, its default and its check, in one place.
// Both programs read it: `zorvik`, which answers --version, --help and a refused command
// line by itself, and the game it then starts (src/launcher/main.cpp says why).

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace zorvik {

struct Options {
    bool headless = false;
    bool gallery = false;
    bool offline = false;
    bool timing = false;
    bool noVsync = false;
    bool mute = false;
    bool msaa = false;
    int frames = 0;
    int width = 540;
    int height = 960;
    std::uint64_t seed = 0;
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    std::string scene;
    bool bot = false;
    int runs = 10;
    int botRows = 0;
    std::string map;
    std::optional<std::string> services;
    std::optional<std::string> player;
    std::string script;
    std::string record;
    std::string replay;
};

constexpr const char* kCommandLineDescription = "Zorvik: hop row by row across lanes of sliding floating planes.";

// Declares every option on `app`, each writing into `o` when parsed.
void DescribeCommandLine(CLI::App& app, Options& o);

}  // namespace zorvik
