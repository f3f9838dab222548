/*
 * Sorts messages into errors and all other levels through a sink of its own, and puts the earlier
 * sink back when destroyed.
 */
#pragma once
// Collects the engine's log lines while alive.

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace zorvik::test {

class LogCapture {
public:
    LogCapture() {
        previous_ = Debug::SetSink([this](LogLevel level, std::string_view msg, const Object*) {
            (level == LogLevel::Error ? errors : others).emplace_back(msg);
        });
    }
    ~LogCapture() { Debug::SetSink(std::move(previous_)); }
    // The sink holds this object's address, so the object must stay where it was built.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors;
    std::vector<std::string> others;

private:
    Debug::Sink previous_;
};

}  // namespace zorvik::test
