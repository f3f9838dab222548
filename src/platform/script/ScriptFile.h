#pragma once
// A play script: timed steps that drive the real game through its input, one a
// line, '#' starting a comment (outside quotes):
//
//   at FRAME click NAME          pointer down and up on the named widget
//   at FRAME tap                 a tap on the play field, away from every widget
//   at FRAME key KEY             Space, Enter, Up, Down, Left, Right, Escape, M, S, F11, Backspace, Tab
//   at FRAME type TEXT           text into the focused input field ("quoted" keeps spaces and '#')
//   at FRAME shot FILE.png       a screenshot of that frame (needs a window)
//   at FRAME expect NAME visible|hidden|enabled|disabled|focused
//   at FRAME expect NAME text "TEXT"
//   at FRAME dump FILE.json      the live UI as JSON
//   at FRAME quit                ends the game normally
//
// FRAME counts from 0, the first frame of the first scene; "+N" is N frames after
// the previous step. Steps of one frame run in the order written, before the
// frame reads its input, so they see the screen as the frames before left it.
// The whole file is checked before the first frame: a bad line is refused with
// its number, and nothing of the script runs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace zorvik {

enum class ScriptAction : std::uint8_t { Click, Tap, Key, Type, Shot, Expect, Dump, Quit };
// Focused: the keyboard and gamepad focus is on the widget and its frame is drawn.
enum class ScriptExpect : std::uint8_t { Visible, Hidden, Enabled, Disabled, Focused, Text };

struct ScriptStep {
    int line = 0;                 // 1-based line of the file
    std::int64_t frame = 0;
    ScriptAction action = ScriptAction::Quit;
    std::string target;           // the widget name, file path or typed text
    KeyCode key = KeyCode::None;
    ScriptExpect expect = ScriptExpect::Visible;
    std::string text;             // the text an `expect ... text` looks for
};

struct ScriptError {
    int line = 0;
    std::string message;
    // "line N: message", as the game prints it.
    std::string Describe() const;
};

// Reads a whole script. `headless` refuses screenshots, which need a window.
// False, with `error` naming the first bad line, when any line is refused.
[[nodiscard]] bool ParseScript(std::string_view text, bool headless, std::vector<ScriptStep>& out, ScriptError& error);

// The key a script names, or nullopt.
std::optional<KeyCode> ScriptKey(std::string_view name);
// The names ScriptKey knows, comma separated, for messages.
std::string_view ScriptKeyNames();

}  // namespace zorvik
