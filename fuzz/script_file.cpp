// Feeds arbitrary bytes to the play-script reader, headless and in a window. A
// refusal names a line of the text and keeps no step; an accepted script keeps
// its steps in frame order with their lines in the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/script/ScriptFile.h"

using namespace zorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text) lines += c == '\n';
    for (bool headless : {false, true}) {
        std::vector<ScriptStep> steps;
        ScriptError error;
        if (!ParseScript(text, headless, steps, error)) {
            if (!steps.empty() || error.message.empty() || error.line < 1 || error.line > lines) std::abort();
            continue;
        }
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].line < 1 || steps[i].line > lines) std::abort();
            if (i > 0 && (steps[i].frame < steps[i - 1].frame || steps[i].line <= steps[i - 1].line)) std::abort();
            if (headless && steps[i].action == ScriptAction::Shot) std::abort();
        }
    }
    return 0;
}
