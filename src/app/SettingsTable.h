#pragma once
#include <string>
#include <vector>

// Every setting the program reads, with its type, default and meaning: the defaults set at the
// start, `--help`'s list and the tables of docs/settings.md all come from here. A new setting is
// one row in SettingsTable.cpp (the settings test fails until the page shows it too).
struct SettingInfo {
    enum class Section { kPlayer, kPackaged }; // kPackaged: an endpoint.* the package gives
    std::string key;
    std::string type;         // what the value is: "on/off", "whole number", "text", ...
    std::string value;        // the default set at the start; for `computed` what the page shows
    std::string help;         // Markdown, as the page shows it
    bool computed = false;    // the program works the default out at the start (a folder)
    bool none = false;        // no default is set: the reader's own fallback stands
    Section section = Section::kPlayer;
};

const std::vector<SettingInfo>& SettingsTable();
const SettingInfo* FindSetting(const std::string& key);

// Sets every default the table fixes; the computed ones (the data folder, the resources) the
// caller has set before.
void SetSettingDefaults();

// Empty for a setting of the table; otherwise the warning, with the nearest known key when one is
// close: "unknown setting motoin; did you mean motion?".
std::string UnknownSettingWarning(const std::string& key);

// The tables of docs/settings.md, as the page holds them.
std::string SettingsPageTable(SettingInfo::Section section);
// The list `--help` prints.
std::string SettingsUsage();
