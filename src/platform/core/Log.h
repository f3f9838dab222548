#pragma once
// The engine's log. Lines go to standard error; tests can install a sink to read them.

#include <functional>
#include <string>
#include <string_view>

namespace zorvik {

class Object;

enum class LogLevel { Info, Warning, Error };

class Debug {
public:
    using Sink = std::function<void(LogLevel, std::string_view message, const Object* context)>;

    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);

    // Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
    static Sink SetSink(Sink sink);
    // Silences info lines on standard error (headless runs); warnings and errors still print.
    static void SetQuiet(bool quiet);

private:
    static void Write(LogLevel level, std::string_view message, const Object* context);
};

}  // namespace zorvik
