/*
 * Sends each log line to stderr, an optional file and the subscribed listeners. All settings live
 * in one process-wide state behind a mutex, which every entry point that reads or changes them
 * takes. Write does its output and any file turnover under that mutex, then calls the listeners
 * after releasing it. Debug lines first pass a gate function, and with no gate set they are
 * dropped.
 */
#include "engine/Log.h"

#include "engine/BoundedFile.h"
#include "engine/ProcessReset.h"

#include <cstdio>
#include <string>
#include <map>
#include <mutex>
#include <unistd.h>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::function<bool()> gate;
    FILE* file = nullptr;
    std::string path;
    long fileBytes = 0; // what the file holds now
    long maxBytes = 0;  // 0: it grows without turning over
    int files = 1;
    bool toStderr = true;
    int nextToken = 1;
    std::map<int, Log::Listener> listeners;
};

LogState& state() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState s;
    return s;
}

const char* levelTag(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
    }
    return "?";
}

// Appends to a regular file only: a pipe in its place would hold the game at its first line.
FILE* openLogFile(const std::string& path, std::string& error) {
    int fd = OpenRegularForWriting(path, true, error);
    if (fd < 0) return nullptr;
    FILE* file = ::fdopen(fd, "a");
    // Until fdopen succeeds the descriptor belongs to this function; afterwards fclose on the
    // stream closes it too.
    if (!file) ::close(fd);
    return file;
}

// The full file becomes ".1", the others move one up, the last drops out.
void rotate(LogState& s) {
    std::fclose(s.file);
    // Runs from the oldest down so that no rename hits a file still to be moved. With files = 3,
    // "path.1" becomes "path.2" first, then "path" becomes "path.1".
    for (int i = s.files - 1; i >= 1; --i) {
        std::string to = s.path + "." + std::to_string(i);
        std::string from = i == 1 ? s.path : s.path + "." + std::to_string(i - 1);
        std::rename(from.c_str(), to.c_str());
    }
    // With a single file the loop does nothing, so the full file is deleted and logging starts
    // over.
    if (s.files <= 1) std::remove(s.path.c_str());
    std::string error;
    s.file = openLogFile(s.path, error);
    s.fileBytes = 0;
}

} // namespace

void Log::Debug(const std::string& line) {
    if (DebugEnabled()) Write(LogLevel::Debug, line);
}
void Log::Info(const std::string& line) { Write(LogLevel::Info, line); }
void Log::Warning(const std::string& line) { Write(LogLevel::Warning, line); }
void Log::Error(const std::string& line) { Write(LogLevel::Error, line); }

std::string Log::Shortened(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[cut] is the first byte left out; while it is a UTF-8 continuation byte the cut would
    // split a character, so it moves back. "aé" (3 bytes) with maxBytes 2 gives "a... (3 bytes)".
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

void Log::Write(LogLevel level, const std::string& line) {
    std::map<int, Listener> listeners;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        if (s.toStderr) std::fprintf(stderr, "%s %s\n", levelTag(level), line.c_str());
        if (s.file) {
            int n = std::fprintf(s.file, "%s %s\n", levelTag(level), line.c_str());
            std::fflush(s.file);
            if (n > 0) s.fileBytes += n;
            // Checked after the write, so a line stays whole in one file, and the file may pass
            // maxBytes by part of its last line.
            if (s.maxBytes > 0 && s.fileBytes >= s.maxBytes) rotate(s);
        }
        // This copy fixes who gets the line: a listener removed while it is being delivered can
        // still be called once.
        listeners = s.listeners;
    }
    // Outside the lock, so that a listener may log or unsubscribe.
    for (auto& [token, listener] : listeners) listener(level, line);
}

void Log::SetDebugGate(std::function<bool()> gate) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.gate = std::move(gate);
}

bool Log::DebugEnabled() {
    std::function<bool()> gate;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        // Copied so that the gate runs without the mutex, which is not recursive: a gate that logs
        // would otherwise block on it.
        gate = s.gate;
    }
    return gate && gate();
}

void Log::SetFile(const std::string& path, long maxBytes, int files) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    std::string error;
    s.file = path.empty() ? nullptr : openLogFile(path, error);
    s.path = path;
    s.maxBytes = maxBytes;
    s.files = files < 1 ? 1 : files;
    // Counts what earlier runs left in the file, so one already at the limit turns over before its
    // first new line.
    s.fileBytes = s.file && std::fseek(s.file, 0, SEEK_END) == 0 ? std::ftell(s.file) : 0;
    if (s.maxBytes > 0 && s.fileBytes >= s.maxBytes) rotate(s);
    // Goes straight to stderr because Log::Error would lock the mutex already held here.
    if (!path.empty() && !s.file && s.toStderr)
        std::fprintf(stderr, "E Log cannot open the log file: %s\n", error.c_str());
}

void Log::SetStderr(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

int Log::Subscribe(Listener listener) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int token = s.nextToken++;
    s.listeners.emplace(token, std::move(listener));
    return token;
}

void Log::Unsubscribe(int token) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(token);
}

void Log::Reset() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.listeners.clear(); // tokens keep counting up, so an old token never names a new listener
    s.gate = nullptr;
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.path.clear();
    s.maxBytes = 0;
    s.files = 1;
    s.fileBytes = 0;
    s.toStderr = true;
}

} // namespace engine

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kLog, [] {
    engine::Log::Reset();
});
} // namespace
