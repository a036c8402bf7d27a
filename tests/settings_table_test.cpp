// The one table of settings against the page that documents it, the code that reads it and the
// player who misspells a key.
#include "app/SettingsTable.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using testing_support::RunCommand;
using testing_support::TempDir;

namespace {

// Binary mode keeps the bytes as they are, without newline translation. A file that cannot be
// opened gives an empty string, which callers then notice as a missing marker or missing keys.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The table that follows `marker` on the page, up to its first line that is not a row.
std::string pageTable(const std::string& page, const std::string& marker) {
    size_t at = page.find(marker);
    // A missing marker gives a sentence in place of a table, so the comparison fails with the
    // reason in its output.
    if (at == std::string::npos) return "(no \"" + marker + "\" on the page)";
    // The extra 1 skips the line break after the marker; otherwise the first line read would be
    // empty and end the table at once.
    std::istringstream in(page.substr(at + marker.size() + 1));
    std::string out, line;
    while (std::getline(in, line) && line.rfind("|", 0) == 0) out += line + "\n";
    return out;
}

// Every key the code reads: a literal given to Settings, or a k...Setting constant.
std::set<std::string> keysTheCodeReads() {
    // Finds the key in calls such as Settings::GetBool("motion"), even when the argument is on the
    // next line, since \s also matches line breaks. A key put together at run time is not found.
    const std::regex literal(R"re(Settings::(?:Get|GetInt|GetDouble|GetBool|Has|Set|SetDefault)\(\s*"([^"]+)")re");
    // Only white space may stand between the constant's name and the equals sign, so an array
    // declared with brackets after its name would not match.
    const std::regex constant(R"re(k\w*Setting\s*=\s*"([^"]+)")re");
    std::set<std::string> keys;
    for (auto& entry : std::filesystem::recursive_directory_iterator(std::string(HEXMERGE_SOURCE_DIR) + "/src")) {
        auto path = entry.path().string();
        if (path.find("/src/desk/") != std::string::npos) continue; // the desk has settings of its own
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        std::string text = readAll(path);
        // Capture group 1 is the bare key, and the set folds repeated uses into one. The text has
        // to be a named variable because the iterators point into it.
        for (auto* re : {&literal, &constant})
            for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it) keys.insert((*it)[1]);
    }
    return keys;
}

TEST(SettingsTable, ThePageShowsTheTableAsItStands) {
    const std::string page = readAll(std::string(HEXMERGE_SOURCE_DIR) + "/docs/settings.md");
    // The comparison is exact, so a change in spacing or row order fails as surely as a changed
    // value.
    for (auto [marker, section] : {std::pair{"<!-- the player's settings: SettingsTable.cpp -->", SettingInfo::Section::kPlayer},
                                   std::pair{"<!-- the packaged endpoints: SettingsTable.cpp -->", SettingInfo::Section::kPackaged}})
        EXPECT_EQ(pageTable(page, marker), SettingsPageTable(section))
            << "docs/settings.md differs from src/app/SettingsTable.cpp after " << marker
            << ": put the table above in the page";
}

TEST(SettingsTable, EverySettingTheCodeReadsIsARowAndEveryRowIsRead) {
    const auto keys = keysTheCodeReads();
    // With no keys found, the first loop below would pass without checking anything, so the test
    // stops here.
    ASSERT_GT(keys.size(), 10u) << "the scan of src/ found almost nothing: is HEXMERGE_SOURCE_DIR right?";
    for (auto& key : keys)
        EXPECT_NE(FindSetting(key), nullptr)
            << "the code reads the setting " << key << ": add its row to src/app/SettingsTable.cpp and the page";
    for (auto& s : SettingsTable())
        EXPECT_EQ(keys.count(s.key), 1u) << "no code reads the setting " << s.key << ": drop its row";
}

TEST(SettingsTable, AnUnknownKeyIsToldWithTheNearestKnownOne) {
    // An empty warning marks a known key. The others cover swapped letters, a wrong capital, a
    // missing last letter, and keys with no near match, which get the pointer to the help text.
    struct Case {
        std::string key, warning;
    } cases[] = {
        {"motion", ""},
        {"endpoint.deskKey", ""},
        {"motoin", "unknown setting motoin; did you mean motion?"},
        {"window.widht", "unknown setting window.widht; did you mean window.width?"},
        {"Mute", "unknown setting Mute; did you mean mute?"},
        {"feedback.retrySecond", "unknown setting feedback.retrySecond; did you mean feedback.retrySeconds?"},
        {"colour", "unknown setting colour; hexmerge --help lists them all"},
        {"", "unknown setting ; hexmerge --help lists them all"},
    };
    for (auto& c : cases) EXPECT_EQ(UnknownSettingWarning(c.key), c.warning) << c.key;
}

TEST(SettingsTable, TheGameWarnsOfAMisspeltKeyFromTheCommandLineAndTheFile) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(dir.file("settings.conf")) << "vibraton = off\n";
    std::string out;
    // Standard error is merged into the captured output so that warnings are seen on either
    // stream. The quotes keep a data path with spaces as one argument.
    RunCommand(std::string(HEXMERGE_BINARY) + " --headless --frames 2 --network off --data-dir '" + dir.path() +
                   "' --set motoin=off --set motion=off 2>&1",
               out);
    EXPECT_NE(out.find("--set: unknown setting motoin; did you mean motion?"), std::string::npos) << out;
    EXPECT_NE(out.find("settings.conf: unknown setting vibraton; did you mean vibration?"), std::string::npos) << out;
    // The correctly spelt motion=off must draw no warning. The message about motoin does not trip
    // this check, because there motion follows "did you mean".
    EXPECT_EQ(out.find("unknown setting motion"), std::string::npos) << out;
}

TEST(SettingsTable, HelpListsEverySetting) {
    std::string out;
    ASSERT_EQ(RunCommand(std::string(HEXMERGE_BINARY) + " --help 2>&1", out), 0) << out;
    // The leading spaces and the trailing " (" bound the key, so a longer key that merely contains
    // it does not count as its entry.
    for (auto& s : SettingsTable()) EXPECT_NE(out.find("  " + s.key + " ("), std::string::npos) << s.key;
}

} // namespace
