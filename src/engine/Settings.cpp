/*
 * Keeps one process-wide map of text values, with typed getters that convert the text anew on each
 * call and hand back the caller's fallback when it does not convert. File text becomes a list of
 * entries first and reaches the map only once the whole file has parsed, so a bad line changes no
 * setting. Each insertion, assignment or reset advances a counter, so a reader can keep a
 * converted value until the number differs.
 */
#include "engine/Settings.h"

#include "engine/BoundedFile.h"
#include "engine/ProcessReset.h"

#include <sstream>
#include <stdexcept>

namespace engine {
namespace {
// Built on the first call, so static initialisers elsewhere can use the map whatever order they
// run in.
std::map<std::string, std::string>& values() {
    static std::map<std::string, std::string> v;
    return v;
}
unsigned long long gVersion = 1; // grows with every change, never goes back

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
} // namespace

void Settings::SetDefault(const std::string& key, const std::string& value) {
    // emplace keeps a value already present, so a late default neither overrides it nor moves the
    // counter.
    if (values().emplace(key, value).second) ++gVersion;
}
void Settings::Set(const std::string& key, const std::string& value) {
    values()[key] = value;
    ++gVersion;
}
unsigned long long Settings::Version() { return gVersion; }
bool Settings::Has(const std::string& key) { return values().count(key) > 0; }
const std::map<std::string, std::string>& Settings::All() { return values(); }
void Settings::Reset() {
    values().clear();
    // Counting on, not restarting at 1, stops a number read before the reset from matching again.
    ++gVersion;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) {
    auto it = values().find(key);
    return it == values().end() ? fallback : it->second;
}

int Settings::GetInt(const std::string& key, int fallback) {
    try {
        size_t used = 0;
        std::string v = Get(key);
        int n = std::stoi(v, &used);
        // "12px" converts to 12 with `used` at 2 of 4, so it gives the fallback; a number too
        // large for int throws and ends there too.
        return used == v.size() ? n : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

double Settings::GetDouble(const std::string& key, double fallback) {
    try {
        size_t used = 0;
        std::string v = Get(key);
        double n = std::stod(v, &used);
        return used == v.size() ? n : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    std::string v = Get(key);
    if (v == "on" || v == "true" || v == "1" || v == "yes") return true;
    if (v == "off" || v == "false" || v == "0" || v == "no") return false;
    return fallback;
}

std::string Settings::Parse(const std::string& text, const std::string& path, Entries& out) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Only the first '=' splits: "a = b=c" gives "a" and "b=c".
        size_t eq = t.find('=');
        if (eq == std::string::npos)
            return path + ":" + std::to_string(number) + ": expected key = value, got \"" + t + "\"";
        out.emplace_back(trim(t.substr(0, eq)), trim(t.substr(eq + 1)));
    }
    return "";
}

std::string Settings::ReadFile(const std::string& path, Entries& out) {
    std::string error;
    auto text = ReadBoundedFile(path, kLargestFile, error);
    if (!text) return error;
    // Parse leaves the entries before a bad line in its list, so a separate one protects `out`.
    Entries read;
    if (error = Parse(*text, path, read); !error.empty()) return error;
    out.insert(out.end(), read.begin(), read.end());
    return "";
}

std::string Settings::LoadFile(const std::string& path) {
    Entries entries;
    std::string error = ReadFile(path, entries);
    if (!error.empty()) return error;
    // For a repeated key the last line wins.
    for (auto& [key, value] : entries) Set(key, value);
    return "";
}

} // namespace engine

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kEngine + 4, [] {
    engine::Settings::Reset();
});
} // namespace
