// The plugin's record turns over as the log does, and the simulator's reader of it follows the
// turn-over: every line is read once, in order.
#include "support/TestWorld.h"

#include "VelarixNS/PluginJournal.h"
#include "app/FileTail.h"
#include "engine/Application.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace fs = std::filesystem;
using testing_support::ReadLines;
using testing_support::TempDir;
using VelarixNS::PluginJournal;

namespace {

TEST(PluginJournal, TurnsOverAsTheLogDoesAndTheSimulatorsReaderFollows) {
    TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path());
    PluginJournal::SetFileBytesForTest(4000);
    PluginJournal journal;
    FileTail tail(PluginJournal::Path());
    std::vector<int> read;
    auto look = [&] {
        for (const std::string& line : tail.NewLines()) read.push_back(nlohmann::json::parse(line)["arguments"][0]);
    };
    const int calls = 400; // about 20,000 bytes: past four turn-overs
    for (int i = 0; i < calls; ++i) {
        journal.Append(PluginJournal::kDirectionCall, "logEvent", nlohmann::json::array({i}));
        if (i % 7 == 0) look(); // the simulator looks once a stage, between turn-overs
    }
    look();
    std::vector<int> want(calls);
    for (int i = 0; i < calls; ++i) want[std::size_t(i)] = i;
    EXPECT_EQ(read, want) << "each line once, in order";

    const std::string path = PluginJournal::Path();
    EXPECT_LT(fs::file_size(path), 4000u);
    EXPECT_LT(fs::file_size(path + ".1"), 4000u + 200);
    EXPECT_TRUE(fs::exists(path + ".2"));
    EXPECT_FALSE(fs::exists(path + ".3")) << "the oldest drops out";
    EXPECT_EQ(nlohmann::json::parse(ReadLines(path).back())["arguments"][0], calls - 1);
}

} // namespace
