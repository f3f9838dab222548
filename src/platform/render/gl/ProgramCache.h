#pragma once
// Linking GL programs, with the linked programs kept as the driver's own binaries
// in a cache folder, so a start after the first compiles no shader. A binary is
// keyed by the driver (vendor, renderer, version) and by the program's sources,
// so a new driver or a changed shader simply misses. The cache only ever saves
// time: a missing, damaged, foreign or refused file is ignored and replaced with
// a fresh one, and a folder that cannot be written leaves the game linking as
// before.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zorvik::gl {

struct ProgramSource {
    std::vector<const char*> vertex;    // the vertex shader's text, in parts
    std::vector<const char*> fragment;  // the fragment shader's text, in parts
    std::vector<std::pair<unsigned, const char*>> attributes;  // bound before linking
};

class ProgramCache {
public:
    // Where the binaries go; empty (the default) keeps none, as headless runs and
    // tests want.
    static void SetFolder(std::string folder);
    static const std::string& folder();

    // The program of `source` on the current context: from the cache where the
    // driver takes it back, else compiled and linked (and then kept). 0 with the
    // compiler's or linker's message in `error` when the sources are refused.
    static unsigned Link(const ProgramSource& source, std::string* error);

    // What the last Link did, for tests and the start-up figures.
    enum class Outcome { Compiled, Loaded };
    static Outcome lastOutcome();

    // The file that holds (or would hold) the binary of `source` on this driver;
    // empty without a folder. Needs the current context.
    static std::string FileFor(const ProgramSource& source);
};

}  // namespace zorvik::gl
