#pragma once
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// One line per event; the caller starts the text with its class name.
// Debug lines are written only while the debug gate says so.
class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string& line)>;

    static void Debug(const std::string& line);
    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static void Write(LogLevel level, const std::string& line);
    // Outside text fit for one line: its first `maxBytes` bytes (never half a character), then
    // how long it was.
    static std::string Shortened(const std::string& text, size_t maxBytes = 512);

    // The game decides what counts as a debug run (PpcManager.isDebug).
    static void SetDebugGate(std::function<bool()> gate);
    static bool DebugEnabled();

    // Also write every line to this file (appended); empty closes it. With `maxBytes`, a file
    // that reaches it becomes "path.1" (the older ones "path.2" ... up to `files` - 1 of them,
    // the oldest dropped) and a new one starts.
    static void SetFile(const std::string& path, long maxBytes = 0, int files = 1);
    static void SetStderr(bool on);

    // The log stream: listeners may be called from any thread that logs.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int token);

    // No listeners, no gate, no file, stderr on: as at program start (tests).
    static void Reset();
};

} // namespace engine
