/*
 * Sends every log line through Write, which gives it to the installed sink or, without one,
 * formats it for standard error.
 */
#include "platform/core/Log.h"

#include <cstdio>

#include "platform/core/Object.h"

namespace zorvik {
namespace {
Debug::Sink& CurrentSink() {
    // Built on first use, so logging during static initialisation elsewhere finds a constructed
    // sink.
    static Debug::Sink sink;
    return sink;
}
bool quietInfo = false;
}  // namespace

void Debug::Log(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Debug::LogError(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

Debug::Sink Debug::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Debug::SetQuiet(bool quiet) { quietInfo = quiet; }

void Debug::Write(LogLevel level, std::string_view message, const Object* context) {
    if (CurrentSink()) {
        CurrentSink()(level, message, context);
        return;
    }
    // Tested after the sink, so a sink still receives info lines in quiet mode.
    if (level == LogLevel::Info && quietInfo) return;
    const char* tag = level == LogLevel::Error ? "error" : (level == LogLevel::Warning ? "warning" : "info");
    // The message goes out with an explicit length because a string_view need not end in a zero
    // byte.
    if (context)
        std::fprintf(stderr, "[%s] %.*s (%s)\n", tag, static_cast<int>(message.size()), message.data(),
                     context->name().c_str());
    else
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

}  // namespace zorvik
