// hexmerge --check-config, run as the payout tuner runs it.
#include "Ppc/file/Config.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using nlohmann::json;
using testing_support::TempDir;

namespace {

struct CheckRun {
    int status = -1;
    json model;
    std::string errors;
};

class CheckConfig : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream out(dir.file(name), std::ios::binary);
        out << text;
        return dir.file(name);
    }
    CheckRun check(const std::string& path) {
        CheckRun run;
        std::string out;
        std::string errFile = dir.file("stderr.txt");
        run.status = testing_support::RunCommand(
            std::string(HEXMERGE_BINARY) + " --check-config '" + path + "' 2>'" + errFile + "'", out);
        run.model = json::parse(out); // one JSON object, nothing else on stdout
        std::ifstream err(errFile);
        std::stringstream text;
        text << err.rdbuf();
        run.errors = text.str();
        return run;
    }
    TempDir dir;
};

TEST_F(CheckConfig, BuiltInDocumentGivesTheFallbackModel) {
    CheckRun run = check(write("builtin.xml", Config::XML));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    const json& m = run.model;
    EXPECT_EQ(m["whiteBag"], true);
    EXPECT_EQ(m["chestBoxGapTime"], 60);
    EXPECT_EQ(m["chestExchangeBoxGapTime"], 60);
    EXPECT_EQ(m["BonusSpinDayTimes"], 0);
    EXPECT_EQ(m["isParseConfigFinish"], true);
    EXPECT_EQ(m["isUseVideoNum"], true);
    EXPECT_EQ(m["KEY_TREASURE_BOX"], "TreasureBox_n");
    EXPECT_EQ(m["CONFIG_FILE"], "config_num");
    EXPECT_EQ(m["starPpcs"].size(), 3u);
    EXPECT_EQ(m["dailyPpcs"].size(), 7u);
    EXPECT_EQ(m["treasureBoxes"].size(), 12u);
    EXPECT_EQ(m["rewardGoods"].size(), 4u);
    EXPECT_EQ(m["exchanges"].size(), 8u);
    EXPECT_EQ(m["rules"].size(), 6u);
    ASSERT_EQ(m["bonusSpins"].size(), 8u);
    EXPECT_EQ(m["bonusSpins"][1], json::parse(R"({"num":2,"bvalue":6.6,"style":"PPC","probability":10})"));
    EXPECT_EQ(m["dailyPpcs"][6], json::parse(R"({"num":7,"coin":0,"ppc":50,"style":"PPC"})"));
    EXPECT_EQ(m["exchanges"][0], json::parse(R"({"num":1,"dollor":100,"coin":295500,"type":null})"));
    EXPECT_EQ(m["rules"][5], json::parse(R"({"curPpcMin":200,"curPpcMax":100000,"outPpcMin":0.1,"outPpcMax":2,
                                            "video":1,"resultPpc":0})"));
    ASSERT_EQ(m["exchangeNews"].size(), 5u);
    EXPECT_EQ(m["exchangeNews"][4],
              json::parse(R"({"index":4,"dollor":600,"videoNum":300,"downDayNum":3,"recordTime":null})"));
}

TEST_F(CheckConfig, FaultyDocumentPrintsWhatWasAppliedAndTheError) {
    CheckRun run = check(write("faulty.xml", "<config version=\"2\"><whiteBag>1</whiteBag><chestBoxGapTime>30"
                                             "</chestBoxGapTime><exchangeBoxGapTime></exchangeBoxGapTime><stars><star>"
                                             "<num>1</num></star></stars></config>"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.model["whiteBag"], true);
    EXPECT_EQ(run.model["chestBoxGapTime"], 30);
    EXPECT_EQ(run.model["chestExchangeBoxGapTime"], 0);
    EXPECT_TRUE(run.model["starPpcs"].empty());
    EXPECT_NE(run.errors.find("parseConfigXml Err:"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("config/exchangeBoxGapTime"), std::string::npos) << run.errors;
}

TEST_F(CheckConfig, MissingFileIsAnError) {
    CheckRun run = check(dir.file("absent.xml"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.model["whiteBag"], false);
    EXPECT_EQ(run.model["BonusSpinDayTimes"], 10);
    EXPECT_NE(run.errors.find("absent.xml"), std::string::npos) << run.errors;
}

} // namespace
