/*
 * Turns the text of a play script into a checked list of timed steps. ParseScript cuts the text at
 * newlines, Tokenize cuts a line into words, and ParseStep matches the words against the grammar
 * of one verb and fills a ScriptStep. The frame of the last accepted step is handed on from line
 * to line, so the list comes out in non-decreasing frame order, which ScriptRunner::BeginFrame
 * relies on. The first refusal leaves a message, travels back as false and empties the list.
 */
#include "platform/script/ScriptFile.h"

#include <array>
#include <charconv>
#include <utility>

namespace zorvik {

namespace {

struct KeyName {
    std::string_view name;
    KeyCode key;
};
// ScriptKeyNames repeats these names by hand, so a new key goes into both, or the unknown-key
// message leaves it out.
constexpr std::array kKeys{
    KeyName{"Space", KeyCode::Space},         KeyName{"Enter", KeyCode::Return},
    KeyName{"Up", KeyCode::UpArrow},          KeyName{"Down", KeyCode::DownArrow},
    KeyName{"Left", KeyCode::LeftArrow},      KeyName{"Right", KeyCode::RightArrow},
    KeyName{"Escape", KeyCode::Escape},       KeyName{"M", KeyCode::M},
    KeyName{"S", KeyCode::S},                 KeyName{"F11", KeyCode::F11},
    KeyName{"Backspace", KeyCode::Backspace}, KeyName{"Tab", KeyCode::Tab},
};

// Frames past this are surely a typing slip (over four years at 60 frames a second).
constexpr std::int64_t kMaxFrame = 10'000'000'000LL;
// The input layer takes this many bytes of typed text a frame.
constexpr std::size_t kMaxTypedBytes = 63;

// The carriage return counts as a space because ParseScript cuts at newlines alone: a line ending
// in \r\n leaves a \r behind, which would otherwise stick to the last word.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line cut into words; a quoted word keeps its spaces and '#', with \" and \\ escapes.
struct Token {
    std::string text;
    // Lets ParseStep tell a quoted text from a bare word with the same letters; it is set for an
    // empty "" too.
    bool quoted = false;
};

// Walks the line once with one index. A quote opens a quoted word only at the start of a word;
// inside a bare word it is an ordinary character. After a closing quote a new word may begin
// without a space, so "a"b gives two words. A blank or comment line succeeds with no words; false
// comes back only for a quote left open.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& why) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Before any other character the backslash stays as text, so "a\nb" keeps all four
                // of its characters. The escaped character is taken here, past the closing test
                // above, so \" does not end the word.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                t.text += c;
            }
            if (!closed) {
                why = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && !IsSpace(line[i]) && line[i] != '#') t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return true;
}

// The rest of a line from word `from` on, as written (for unquoted typed text).
std::string Rest(const std::vector<Token>& words, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from) s += ' ';
        s += words[i].text;
    }
    return s;
}

// The number must fill the whole word: from_chars stops at the first character it can't use, so
// comparing the end refuses 12x. It reads a minus sign but no plus, so -5 falls to the range test,
// and ++5, with one plus cut off by ParseStep, is refused.
bool ParseCount(std::string_view s, std::int64_t& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0 && out <= kMaxFrame;
}

// The strict > asks for at least one character before the suffix, so a file named just .png is
// refused. Case counts.
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Reads one step from its words; `previous` is the frame of the step before.
bool ParseStep(const std::vector<Token>& w, std::int64_t previous, bool headless, ScriptStep& step, std::string& why) {
    // Reading w[0] needs at least one word, which ParseScript ensures by skipping lines without
    // any.
    if (w[0].text != "at" || w[0].quoted) {
        why = "a step starts with \"at FRAME\", not \"" + w[0].text + "\"";
        return false;
    }
    if (w.size() < 3) {
        why = "\"at FRAME\" needs a step after it (click, tap, key, type, shot, expect, dump, quit)";
        return false;
    }
    std::string_view frame = w[1].text;
    std::int64_t n = 0;
    bool relative = !frame.empty() && frame[0] == '+';
    if (!ParseCount(relative ? frame.substr(1) : frame, n)) {
        why = "\"" + std::string(frame) + "\" is not a frame number (N or +N)";
        return false;
    }
    // After a step at frame 120, +30 gives 150 and +0 shares frame 120, while a plain 100 is
    // refused below. For the first step previous is 0.
    step.frame = relative ? previous + n : n;
    if (step.frame < previous) {
        why = "frame " + std::to_string(step.frame) + " comes before the previous step's frame " +
              std::to_string(previous);
        return false;
    }
    const std::string& verb = w[2].text;
    const std::size_t args = w.size() - 3;
    // Must pass before w[3] is read, since it also proves the word is there. In "at 5 click Play"
    // there are four words, so args is 1 and w[3] is Play.
    auto exactly = [&](std::size_t count, std::string_view usage) {
        if (args == count) return true;
        why = std::string(usage);
        return false;
    };
    if (verb == "click") {
        step.action = ScriptAction::Click;
        if (!exactly(1, "click needs one widget name: \"click NAME\"")) return false;
        step.target = w[3].text;
    } else if (verb == "tap") {
        step.action = ScriptAction::Tap;
        if (!exactly(0, "tap takes nothing after it")) return false;
    } else if (verb == "key") {
        step.action = ScriptAction::Key;
        if (!exactly(1, "key needs one key name: \"key KEY\"")) return false;
        std::optional<KeyCode> key = ScriptKey(w[3].text);
        if (!key) {
            why = "unknown key \"" + w[3].text + "\" (keys: " + std::string(ScriptKeyNames()) + ")";
            return false;
        }
        step.key = *key;
    } else if (verb == "type") {
        step.action = ScriptAction::Type;
        if (args == 0) {
            why = "type needs the text to type";
            return false;
        }
        // A single quoted word is taken exactly, inner spaces included; anything else is joined
        // from its words with one space between them. The limit below counts bytes, so text
        // outside ASCII reaches it with fewer characters.
        step.target = args == 1 && w[3].quoted ? w[3].text : Rest(w, 3);
        if (step.target.empty() || step.target.size() > kMaxTypedBytes) {
            why = "typed text must be 1 to " + std::to_string(kMaxTypedBytes) + " bytes a step";
            return false;
        }
    } else if (verb == "shot") {
        step.action = ScriptAction::Shot;
        if (!exactly(1, "shot needs one file name: \"shot FILE.png\"")) return false;
        step.target = w[3].text;
        if (!EndsWith(step.target, ".png")) {
            why = "a screenshot is a .png file";
            return false;
        }
        if (headless) {
            why = "a screenshot needs a window; this run is headless";
            return false;
        }
    } else if (verb == "dump") {
        step.action = ScriptAction::Dump;
        if (!exactly(1, "dump needs one file name: \"dump FILE.json\"")) return false;
        step.target = w[3].text;
        if (!EndsWith(step.target, ".json")) {
            why = "a dump is a .json file";
            return false;
        }
    } else if (verb == "expect") {
        step.action = ScriptAction::Expect;
        if (args < 2) {
            why = "expect needs a widget and what to expect: "
                  "\"expect NAME visible|hidden|enabled|disabled|focused\" or \"expect NAME text \\\"TEXT\\\"\"";
            return false;
        }
        step.target = w[3].text;
        const std::string& what = w[4].text;
        if (what == "text") {
            step.expect = ScriptExpect::Text;
            // The count is tested first so that w[5] exists. An empty "" is accepted, and
            // ScriptRunner::Expect then finds it in the text of any widget that matches.
            if (args != 3 || !w[5].quoted) {
                why = "expect ... text needs one quoted text: expect NAME text \"TEXT\"";
                return false;
            }
            step.text = w[5].text;
        } else {
            static constexpr std::array<std::pair<std::string_view, ScriptExpect>, 5> kStates{{
                {"visible", ScriptExpect::Visible},
                {"hidden", ScriptExpect::Hidden},
                {"enabled", ScriptExpect::Enabled},
                {"disabled", ScriptExpect::Disabled},
                {"focused", ScriptExpect::Focused},
            }};
            bool known = false;
            for (const auto& [name, value] : kStates)
                if (what == name) {
                    step.expect = value;
                    known = true;
                }
            if (!known) {
                why = "expect knows visible, hidden, enabled, disabled, focused and text, not \"" + what + "\"";
                return false;
            }
            if (!exactly(2, "expect NAME " + what + " takes nothing after it")) return false;
        }
    } else if (verb == "quit") {
        step.action = ScriptAction::Quit;
        if (!exactly(0, "quit takes nothing after it")) return false;
    } else {
        why = "unknown step \"" + verb + "\" (click, tap, key, type, shot, expect, dump, quit)";
        return false;
    }
    return true;
}

}  // namespace

std::string ScriptError::Describe() const { return "line " + std::to_string(line) + ": " + message; }

// Names match exactly, case included: Enter gives KeyCode::Return, enter gives nullopt.
std::optional<KeyCode> ScriptKey(std::string_view name) {
    for (const KeyName& k : kKeys)
        if (k.name == name) return k.key;
    return std::nullopt;
}

std::string_view ScriptKeyNames() { return "Space, Enter, Up, Down, Left, Right, Escape, M, S, F11, Backspace, Tab"; }

bool ParseScript(std::string_view text, bool headless, std::vector<ScriptStep>& out, ScriptError& error) {
    out.clear();
    std::vector<Token> words;
    std::int64_t previous = 0;
    int line = 0;
    std::size_t start = 0;
    // With <= a last pass runs on the empty piece after a final newline, and on an empty text,
    // which succeeds with no steps. When no newline is left, end is the text's size and start
    // lands one past it, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Counted before the line is judged, so blank and comment lines keep the numbers in step
        // with the file.
        ++line;
        std::string why;
        // ScriptRunner::Type passes its text on as a C string, which a NUL would cut short.
        if (raw.find('\0') != std::string_view::npos) why = "the line holds a NUL byte";
        else if (!Tokenize(raw, words, why)) {
        } else if (words.empty()) {
            continue;
        } else {
            ScriptStep step;
            step.line = line;
            if (ParseStep(words, previous, headless, step, why)) {
                // Only an accepted step moves the base that the next +N counts from.
                previous = step.frame;
                out.push_back(std::move(step));
                continue;
            }
        }
        error = ScriptError{line, why};
        out.clear();
        return false;
    }
    return true;
}

}  // namespace zorvik
