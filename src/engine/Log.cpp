#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::function<bool()> gate;
    FILE* file = nullptr;
    bool toStderr = true;
    int nextToken = 1;
    std::map<int, Log::Listener> listeners;
};

LogState& state() {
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

} // namespace

void Log::Debug(const std::string& line) {
    if (DebugEnabled()) Write(LogLevel::Debug, line);
}
void Log::Info(const std::string& line) { Write(LogLevel::Info, line); }
void Log::Warning(const std::string& line) { Write(LogLevel::Warning, line); }
void Log::Error(const std::string& line) { Write(LogLevel::Error, line); }

std::string Log::Shortened(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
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
            std::fprintf(s.file, "%s %s\n", levelTag(level), line.c_str());
            std::fflush(s.file);
        }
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
        gate = s.gate;
    }
    return gate && gate();
}

void Log::SetFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    if (!path.empty() && !s.file && s.toStderr)
        std::fprintf(stderr, "E Log cannot open the log file %s\n", path.c_str());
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
    s.toStderr = true;
}

} // namespace engine
