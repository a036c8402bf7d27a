#pragma once
#include <string>
#include <variant>
#include <vector>

namespace engine {

// Typed int, float and string values by key. Writes stay in memory until Save(),
// which commits them together in one transaction (SQLite, WAL, synchronous=FULL):
// once Save() has returned true, a crash or kill loses nothing.
class PlayerPrefs {
public:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    // Opens the store file, creating it. A file that is not a valid store is kept
    // beside it under a time-stamped name and a fresh store is started.
    // Returns false only when no store could be opened at all (values then live in memory).
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();
    static std::string Path();

    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Commits every change since the last Save(). False (and an error line) when the store refused.
    static bool Save();

    // Every key in key order, as the program sees it now.
    static std::vector<Entry> Entries();
};

} // namespace engine
