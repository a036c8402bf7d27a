/*
 * Runs the built game as a separate headless process and judges it by what it leaves in its data
 * folder: the plugin's call record and the game's log. Each case gets a fresh temporary folder, so
 * entries of one run cannot be counted in the next.
 */
#include "support/PluginRecord.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::Entries;
using testing_support::ReadLines;
using testing_support::ReadPluginRecord;
using testing_support::RunCommand;
using testing_support::TempDir;

namespace {

// The last "refreshIsOpen ..." line of the run's log.
std::string lastRefresh(const std::string& folder) {
    // Later matches overwrite earlier ones, and a log without such a line gives an empty string.
    std::string last;
    for (auto& line : ReadLines(folder + "/hexmerge.log"))
        if (line.find("refreshIsOpen ") != std::string::npos) last = line;
    return last;
}

TEST(PluginEndToEnd, AHeadlessRunReportsTheVersionsAndTheSwitch) {
    struct Case {
        std::string extra;
        std::string turnOn;
        std::string refresh;
    };
    for (auto& tc : std::vector<Case>{{"", "1", "I refreshIsOpen True"},
                                      {" --set plugin.switch=false", "0", "I refreshIsOpen False"}}) {
        SCOPED_TRACE("options:" + tc.extra);
        TempDir data;
        std::string out;
        // The quotes keep a folder path with spaces in one piece, and the error stream is dropped
        // so that only standard output is captured.
        std::string command = std::string(HEXMERGE_BINARY) + " --headless --frames 120 --data-dir '" + data.path() +
                              "'" + tc.extra + " 2>/dev/null";
        ASSERT_EQ(RunCommand(command, out), 0);
        auto record = ReadPluginRecord(data.path());

        auto versions = Entries(record, "call", "logEventNormal");
        ASSERT_EQ(versions.size(), 2u);
        for (auto& v : versions) {
            EXPECT_EQ(v["arguments"][0], "quillon_lib_ver");
            // The second argument is itself JSON stored as a string, so it needs a parse of its
            // own.
            auto data = nlohmann::json::parse(v["arguments"][1].get<std::string>());
            EXPECT_TRUE(data.contains("name"));
            EXPECT_TRUE(data.contains("value"));
        }

        auto status = Entries(record, "call", "logEventStatus");
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status[0]["arguments"], nlohmann::json::array({"PayPal_turn_on", tc.turnOn}));
        EXPECT_EQ(lastRefresh(data.path()), tc.refresh);
    }
}

} // namespace
