/*
 * Replaces the global log sink with one that stores each line, and puts the earlier sink back on
 * destruction. Nested captures must therefore end in the reverse order of their creation.
 */
#pragma once
// Collects the engine's log lines for the length of a test.

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace zorvik::testing {

struct LoggedLine {
    LogLevel level;
    std::string message;
    const Object* context;
};

class LogCapture {
public:
    LogCapture() {
        previous_ = Debug::SetSink([this](LogLevel level, std::string_view message, const Object* context) {
            // The text is copied because the view need not outlive this call; the context stays a
            // borrowed pointer.
            lines.push_back({level, std::string(message), context});
        });
    }
    ~LogCapture() { Debug::SetSink(std::move(previous_)); }
    // The installed sink points at this very object, so a copy would not receive lines and would
    // restore the sink a second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LoggedLine> lines;

private:
    Debug::Sink previous_;
};

}  // namespace zorvik::testing
