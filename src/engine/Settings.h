#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The program's settings: names with text values, given defaults first, then a
// settings file, then the command line.
class Settings {
public:
    static void SetDefault(const std::string& key, const std::string& value);
    static void Set(const std::string& key, const std::string& value);
    static bool Has(const std::string& key);
    static std::string Get(const std::string& key, const std::string& fallback = "");
    static int GetInt(const std::string& key, int fallback);
    static double GetDouble(const std::string& key, double fallback);
    // "on", "true", "1" and "yes" are true; "off", "false", "0" and "no" are false.
    static bool GetBool(const std::string& key, bool fallback);
    static const std::map<std::string, std::string>& All();
    static void Reset();
    // Changes with every change of a value, so that a reader asked often may keep what it read.
    static unsigned long long Version();

    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Reads "key = value" lines of `text` ('#' starts a comment) into `out`, in order; `path`
    // names the text in errors. Returns an error text, empty on success.
    static std::string Parse(const std::string& text, const std::string& path, Entries& out);
    // The same from a file, read whole first: on an error `out` is left as it was.
    static std::string ReadFile(const std::string& path, Entries& out);
    // ReadFile, then every value set in order.
    static std::string LoadFile(const std::string& path);
    static constexpr long long kLargestFile = 1 << 20; // a settings file is a few lines
};

} // namespace engine
