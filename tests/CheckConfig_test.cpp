// hexmerge --check-config, run as the payout tuner runs it.
#include "Ppc/file/Config.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using nlohmann::json;
using testing_support::TempDir;

namespace {

// What one run of the program leaves behind: its exit status, the parsed standard output and the
// text of standard error.
struct CheckRun {
    int status = -1;
    json model;
    std::string errors;
};

// Runs the real binary as a child process on documents written to a temporary directory. gtest
// builds a new fixture for each test, so file names can repeat between tests.
class CheckConfig : public ::testing::Test {
protected:
    // Binary mode keeps the line ends as given. The stream closes on return, so the text is on
    // disk before the caller hands the path to the program.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream out(dir.file(name), std::ios::binary);
        out << text;
        return dir.file(name);
    }
    // Standard output is captured in `out`, while the shell sends standard error to a file that is
    // read back afterwards, so the two stay apart. The single quotes let a path hold spaces, but
    // not a single quote.
    CheckRun check(const std::string& path) {
        CheckRun run;
        std::string out;
        std::string errFile = dir.file("stderr.txt");
        run.status = testing_support::RunCommand(
            std::string(HEXMERGE_BINARY) + " --check-config '" + path + "' 2>'" + errFile + "'", out);
        // nlohmann's parse throws on empty or trailing text, and the exception fails the test
        // before the caller can look at the status or the errors.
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
    // Only what the game truly does not read is said of it.
    std::istringstream lines(run.errors);
    // Each line is checked by itself, so a single other warning or error among the no-effect ones
    // fails the test. No lines at all would pass too.
    for (std::string line; std::getline(lines, line);)
        EXPECT_NE(line.find("warning (no-effect): "), std::string::npos) << line;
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
    // Both sides are parsed from text, so the program has to print 6.6 itself. The float widened
    // to double would come out near 6.5999999 and compare unequal.
    EXPECT_EQ(m["bonusSpins"][1], json::parse(R"({"num":2,"bvalue":6.6,"style":"PPC","probability":10})"));
    EXPECT_EQ(m["dailyPpcs"][6], json::parse(R"({"num":7,"coin":0,"ppc":50,"style":"PPC"})"));
    // The type must be present as null, since an absent key makes the objects unequal. The order
    // of the keys does not count.
    EXPECT_EQ(m["exchanges"][0], json::parse(R"({"num":1,"dollor":100,"coin":295500,"type":null})"));
    EXPECT_EQ(m["rules"][5], json::parse(R"({"curPpcMin":200,"curPpcMax":100000,"outPpcMin":0.1,"outPpcMax":2,
                                            "video":1,"resultPpc":0})"));
    ASSERT_EQ(m["exchangeNews"].size(), 5u);
    EXPECT_EQ(m["exchangeNews"][4],
              json::parse(R"({"index":4,"dollor":600,"videoNum":300,"downDayNum":3,"recordTime":null})"));
}

TEST_F(CheckConfig, FaultyDocumentPrintsWhatWasAppliedAndTheError) {
    // The empty exchangeBoxGapTime is the fault. The two values before it are applied, while the
    // stars after it are not, so starPpcs stays empty although its section holds a star.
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

// `text` with the first `from` replaced by `to`.
std::string edited(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced, so renaming a pair of tags takes two calls. When `from` is
    // missing the expectation fails the test and the text comes back unchanged, because replace
    // throws on a position past the end.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Broken and suspicious documents: every error and warning says where, as FILE:LINE:COLUMN.
TEST_F(CheckConfig, EachErrorAndWarningIsNamedWithItsLineAndColumn) {
    const std::string base = Config::XML;
    const std::string day3 = "<day><dnum>3</dnum><ppc>15</ppc></day>", day7 = "<day><dnum>7</dnum><ppc>50</ppc></day>";
    struct Case {
        const char* name;
        std::string text;
        int status;
        std::string expected; // ":LINE:COLUMN: " and the words the line holds
    };
    // Gives the place of the first `what`, with lines and columns counted from 1. In "ab\n cd",
    // "cd" is at offset 4 with one line break before it, and its line starts at 3, which gives
    // ":2:2: ". `what` has to occur in the text.
    auto lineOf = [&](const std::string& text, const std::string& what) {
        size_t at = text.find(what), line = 1 + std::count(text.begin(), text.begin() + long(at), '\n');
        // On the first line rfind gives npos, and adding 1 wraps it to 0, the start of that line.
        // Offset 0 is handled apart because at - 1 would wrap and search the whole text.
        size_t column = at - (at == 0 ? 0 : text.rfind('\n', at - 1) + 1) + 1;
        return ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
    };
    // Both tags are renamed so that the document stays well-formed and the section is merely
    // unknown.
    const std::string misspeltSection = edited(edited(base, "<daily>", "<dailly>"), "</daily>", "</dailly>");
    const std::string misspeltField = edited(base, day3, "<day><dnum>3</dnum><pcc>15</pcc></day>");
    const std::string zeroPrize = edited(base, "<grade><num>20</num><dollor>20</dollor>", "<grade><num>20</num><dollor>0</dollor>");
    const std::string noDay7 = edited(base, day7, "");
    const std::string day9 = edited(base, day7, day7 + "<day><dnum>9</dnum><ppc>5</ppc></day>");
    const std::string star1 = "<star><num>1</num><min>0.01</min><max>0.5</max></star>";
    const std::string strayItem = edited(base, star1, "<sttar><num>1</num><min>0.01</min><max>0.5</max></sttar>");
    const std::string notANumber = edited(base, "<chestBoxGapTime>60", "<chestBoxGapTime>6x0");
    const std::string badField = edited(base, day3, "<day><dnum>3</dnum><coin>lots</coin></day>");
    const std::string unclosed = edited(base, "</treasureBox>", "");
    // Warnings leave the status at 0 and errors make it 1. The misspelt field is listed twice
    // because one edit brings two warnings: the unknown pcc, and day 3, which has lost its prize.
    const Case cases[] = {
        {"misspelt section", misspeltSection, 0, lineOf(misspeltSection, "<dailly>") + "warning (unknown-section): <dailly>"},
        {"misspelt field", misspeltField, 0, lineOf(misspeltField, "<pcc>") + "warning (unknown-field): <pcc>"},
        {"the day it leaves empty", misspeltField, 0, lineOf(misspeltField, "<day><dnum>3") + "warning (zero-prize): day 3 pays nothing"},
        {"zero prize", zeroPrize, 0, lineOf(zeroPrize, "<grade><num>20") + "warning (zero-prize): grade 20 pays nothing"},
        {"missing day", noDay7, 0, lineOf(noDay7, "<daily>") + "warning (missing-day): day 7 is missing"},
        {"extra day", day9, 0, lineOf(day9, "<day><dnum>9") + "warning (extra-day): day 9 is never reached"},
        {"stray item", strayItem, 0, lineOf(strayItem, "<sttar>") + "warning (unknown-field): <sttar> in <stars>"},
        {"section without effect", base, 0, lineOf(base, "<ladderRule>") + "warning (no-effect): <ladderRule> has no effect"},
        {"not a number", notANumber, 1, lineOf(notANumber, "<chestBoxGapTime>") + "parseConfigXml Err:\"6x0\" is not a whole number"},
        {"a field's value", badField, 1, lineOf(badField, "<coin>lots") + "parseConfigXml Err:\"lots\" is not a whole number"},
    };
    for (const Case& c : cases) {
        const std::string path = write("case.xml", c.text);
        CheckRun run = check(path);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.errors;
        // The expected text is joined straight to the path, so file, line, column and words must
        // appear in one unbroken piece. Other warnings may stand around it.
        EXPECT_NE(run.errors.find("hexmerge: " + path + c.expected), std::string::npos)
            << c.name << ": " << c.expected << "\n" << run.errors;
    }
    // A malformed document's error has a place too: the line where the parser saw the fault.
    CheckRun run = check(write("unclosed.xml", unclosed));
    EXPECT_EQ(run.status, 1);
    const std::string closing = lineOf(unclosed, "</config>");
    // Only the line is compared, not the column: find(':', 1) skips the leading colon, so ":40:1:
    // " would be cut to ":40:". The closing config tag is where the parser meets a treasureBox
    // that is still open.
    EXPECT_NE(run.errors.find("unclosed.xml" + closing.substr(0, closing.find(':', 1) + 1)), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(": parseConfigXml Err:malformed XML"), std::string::npos) << run.errors;
}

// The built-in document comes out as the program holds it, and checks clean; `simulate`
// refuses a broken document with the check's own words before anyone plays.
TEST_F(CheckConfig, TheBuiltInDocumentExportsAndABrokenOneIsRefusedBySimulate) {
    std::string out;
    ASSERT_EQ(testing_support::RunCommand(std::string(HEXMERGE_BINARY) + " --export-config '" + dir.file("built-in.xml") + "'", out), 0);
    std::ifstream in(dir.file("built-in.xml"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), Config::XML);
    EXPECT_EQ(check(dir.file("built-in.xml")).status, 0);

    const std::string broken = write("broken.xml", edited(Config::XML, "<chestBoxGapTime>60", "<chestBoxGapTime>6x0"));
    const std::string said = check(broken).errors;
    // Only the first line is kept, and the assertion after it makes sure that this is the error
    // and not a warning.
    const std::string errorLine = said.substr(0, said.find('\n'));
    ASSERT_NE(errorLine.find("parseConfigXml Err:"), std::string::npos) << said;
    const int status = testing_support::RunCommand(std::string(HEXMERGE_BINARY) + " simulate --stages 2 --players 1 --config '" +
                                                       broken + "' --out '" + dir.file("run") + "' 2>&1",
                                                   out);
    // A refusal by simulate is status 2, whereas --check-config ends with 1 for such a document.
    EXPECT_EQ(status, 2) << out;
    // Cutting off the 10 characters of "hexmerge: " leaves the place and the reason, which
    // simulate must repeat after its own prefix.
    EXPECT_NE(out.find("hexmerge simulate: " + errorLine.substr(std::string("hexmerge: ").size())), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("run/stages.csv"))) << "nobody played it";
}

TEST_F(CheckConfig, MissingFileIsAnError) {
    // A model is printed even without a file. It holds the initial values, with BonusSpinDayTimes
    // at 10 and not the 0 of the built-in document, so that document is not used in its place.
    CheckRun run = check(dir.file("absent.xml"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.model["whiteBag"], false);
    EXPECT_EQ(run.model["BonusSpinDayTimes"], 10);
    EXPECT_NE(run.errors.find("absent.xml"), std::string::npos) << run.errors;
}

} // namespace
