// The real binary, headless, driven by input scripts.
#include "support/TestWorld.h"

#include "engine/Format.h"
#include "engine/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using testing_support::ReadLines;
using testing_support::RunCommand;
using testing_support::TempDir;

namespace {

// Runs the built game as a separate process with a temporary data directory, then judges it by
// exit status, printed output, dumped preferences and the ledger, log and plugin files it leaves
// behind. A test usually writes a timed input script, launches through hexmerge() and reads those
// files afterwards. Where a run needs a prior state, the test fills prefs.sqlite itself and closes
// it before the launch. The seed and the start time are passed on the command line where the
// outcome depends on them.
struct Outcome {
    int status;
    std::string out;
};

// Error output is merged into out, so messages printed on either stream can be searched. The
// arguments go into the command as they are; a value with a space, such as the one for --now, must
// bring its own quotes.
Outcome hexmerge(const std::string& args) {
    Outcome r;
    r.status = RunCommand(std::string(HEXMERGE_BINARY) + " " + args + " 2>&1", r.out);
    return r;
}

// The unnamed stream is destroyed at the end of its statement, so the text is on disk before the
// path is returned. Writing the same name again replaces the old content.
std::string write(const TempDir& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name)) << text;
    return dir.file(name);
}

// The JSON object that --dump-prefs prints last.
nlohmann::json prefsOf(const std::string& out) {
    // Looks for the last line that begins with a brace and steps over its newline; if there is
    // none, the first brace in the output is used. The parser rejects trailing text, so the dump
    // has to be the final output.
    size_t start = out.rfind("\n{");
    return nlohmann::json::parse(out.substr(start == std::string::npos ? out.find('{') : start + 1));
}

// The first line holding `part`, or end().
std::vector<std::string>::const_iterator lineWith(const std::vector<std::string>& lines, const std::string& part) {
    // The iterator points into the caller's vector, which must outlive it. Tests compare two such
    // iterators to check which line came first.
    return std::find_if(lines.begin(), lines.end(), [&](auto& l) { return l.find(part) != std::string::npos; });
}

bool hasLine(const std::vector<std::string>& lines, const std::string& part) { return lineWith(lines, part) != lines.end(); }

TEST(EndToEnd, FirstStageMergesTheFourEightsAndContinuesToStageTwo) {
    TempDir dir;
    // The gaps between commands leave time for the merge and for the screens to appear; a press
    // needs its button active at that moment.
    std::string script = write(dir, "stage1.txt",
                               "# the four level-8 tiles of the first board, ending on the bottom one\n"
                               "at 1.5 drag-cells 2 3 3 2 3 1 3 0\n"
                               "# the end screen's reward first, turned down; then the way on\n"
                               "at 4.5 press btnClose\n"
                               "at 5.5 press btnContinue\n"
                               "at 7.5 quit\n");
    Outcome r = hexmerge("--headless --seed 7 --data-dir " + dir.file("data") + " --script " + script + " --dump-prefs");
    ASSERT_EQ(r.status, 0) << r.out;
    auto prefs = prefsOf(r.out);
    EXPECT_EQ(prefs["TotelLevel"], 2);
    EXPECT_EQ(prefs["totCore"], 1024);
    auto ledger = ReadLines(dir.file("data/SaveFiles/ppcRecord.txt"));
    // One line, from the merge: turning the reward down adds nothing to the ledger.
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_NE(ledger[0].find("|RewardContinuousConsumption|1024"), std::string::npos);
    auto log = ReadLines(dir.file("data/hexmerge.log"));
    auto at = [&](const std::string& part) { return lineWith(log, part); };
    ASSERT_NE(at("HexGameMode ResetBoard stage:1"), log.end());
    ASSERT_NE(at("GameUIManager end screen"), log.end());
    ASSERT_NE(at("HexGameMode ResetBoard stage:2"), log.end()) << "btnContinue loads the next stage";
    // Both iterators refer to the first match in the same log, so a smaller one means an earlier
    // line.
    EXPECT_LT(at("GameUIManager end screen"), at("HexGameMode ResetBoard stage:2"));
}

// Same seed and same drag as the stage-one test, so the merge again credits 1024 and whatever lies
// beyond it comes from the reward.
TEST(EndToEnd, TheEndScreenPaysCashOrCoinsByTheSwitchThenContinues) {
    struct Case {
        const char* plugin;
        const char* collect;
        bool cash;
    } cases[] = {{"true", "btnGetbonus", true}, {"false", "btnCollect", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.plugin);
        TempDir dir;
        std::string script = write(dir, "reward.txt",
                                   "at 1.5 drag-cells 2 3 3 2 3 1 3 0\n"
                                   "at 4.5 press " + std::string(c.collect) + "\n"
                                   "at 6.5 press btnContinue\n"
                                   "at 8.5 quit\n");
        Outcome r = hexmerge("--headless --seed 7 --set plugin.switch=" + std::string(c.plugin) + " --data-dir " +
                             dir.file("data") + " --script " + script + " --dump-prefs");
        ASSERT_EQ(r.status, 0) << r.out;
        auto prefs = prefsOf(r.out);
        EXPECT_EQ(prefs["TotelLevel"], 2);
        auto ledger = ReadLines(dir.file("data/SaveFiles/ppcRecord.txt"));
        ASSERT_EQ(ledger.size(), 2u);
        // A dollar sign straight after the last separator marks a cash amount; coins are written
        // as a bare number. The line is wrapped in a one-element list to reuse hasLine.
        EXPECT_EQ(hasLine({ledger[1]}, "|RewardContinuousConsumption|$"), c.cash) << ledger[1];
        auto plugin = ReadLines(dir.file("data/plugin.jsonl"));
        EXPECT_EQ(hasLine(plugin, "\"PayPal_impression\""), c.cash);
        EXPECT_EQ(hasLine(plugin, "\"PayPal_reward_success\""), c.cash);
        if (c.cash) {
            EXPECT_GT(prefs["bm_PPC"].get<double>(), 0);
            EXPECT_EQ(prefs["totCore"], 1024);
        } else {
            // The cash key must be absent, not merely 0: no cash was ever stored on this path.
            EXPECT_FALSE(prefs.contains("bm_PPC"));
            // Takes off the merge's 1024 to leave the reward alone, which has to fall between 100
            // and 998.
            int coins = prefs["totCore"].get<int>() - 1024;
            EXPECT_GE(coins, 100);
            EXPECT_LE(coins, 998);
        }
    }
}

// A merge whose chain holds a ppc icon pays cash through the popup, the flight and the counter.
TEST(EndToEnd, AnIconMergeOpensTheCashPopupAndCollectingCreditsTheBalance) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("data"));
    engine::PlayerPrefs::Open(dir.file("data/prefs.sqlite")); // start on the second teaching board
    engine::PlayerPrefs::SetInt("TotelLevel", 2);
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    // Closed before the launch, because the game opens the same file from its own process.
    engine::PlayerPrefs::Close();
    // Two 7s merge first; the tile refilled above carries the icon (with this seed a 7, beside
    // another 7); the second merge collects it.
    std::string script = write(dir, "pay.txt",
                               "at 1 press close\n" // the sign-in calendar
                               "at 1.5 drag-cells 1 4 1 3\n"
                               "at 3.5 drag-cells 1 4 2 4\n"
                               "at 6 press btnGetbonus\n"
                               "at 9 quit\n");
    // The drags fit only the board that seed 3 deals; another seed would put other tiles in those
    // cells.
    Outcome r = hexmerge("--headless --seed 3 --data-dir " + dir.file("data") + " --script " + script + " --dump-prefs");
    ASSERT_EQ(r.status, 0) << r.out;
    auto prefs = prefsOf(r.out);
    ASSERT_TRUE(prefs.contains("bm_PPC")) << r.out;
    double paid = prefs["bm_PPC"].get<double>();
    EXPECT_GT(paid, 0);
    auto ledger = ReadLines(dir.file("data/SaveFiles/ppcRecord.txt"));
    ASSERT_EQ(ledger.size(), 3u) << "two coin merges, one cash payout";
    // The preference is read back as a double but the ledger holds the shortest text of a float.
    // Without the narrowing, a stored 0.1f would print as 0.10000000149 and so on, and never match
    // "$0.1".
    EXPECT_NE(ledger[2].find("|RewardContinuousConsumption|$" + engine::Format::Shortest(float(paid))), std::string::npos)
        << ledger[2];
    auto plugin = ReadLines(dir.file("data/plugin.jsonl"));
    auto at = [&](const std::string& part) { return lineWith(plugin, part); };
    ASSERT_NE(at("\"PayPal_impression\""), plugin.end()) << "the cash popup was shown";
    ASSERT_NE(at("\"PayPal_reward_success\""), plugin.end());
    // The popup has to be reported as shown before its payout is reported as a success.
    EXPECT_LT(at("\"PayPal_impression\""), at("\"PayPal_reward_success\""));
}

// A $200 request stamped 2024/03/01 10:00:00, seen in the cash catalogue as the days pass.
TEST(EndToEnd, TheCashCatalogueShowsARequestsStatusByTheDate) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("data"));
    engine::PlayerPrefs::Open(dir.file("data/prefs.sqlite"));
    engine::PlayerPrefs::SetString("k_exc_nw_recrd0", "2024/03/01 10:00:00");
    engine::PlayerPrefs::SetInt("k_exe_nw_recrd_tims_0", 1);
    engine::PlayerPrefs::SetInt("novice_guide", 10); // past the guide
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    engine::PlayerPrefs::Close();
    struct Case {
        const char* now; // the clock when the script starts and the catalogue opens
        std::string script;
        int status; // stored once the run is over
        std::vector<std::string> lines;
    } cases[] = {
        // Opened at 09:59:59 (a second in: Cash out follows the switch the plugin reports on
        // the first frame): Processing, a second to go; at 10:00:00 the step to Pending, whose countdown
        // popup the status button then opens (its close button is there to press).
        // The step comes at 10:00:00 sharp, the five days' countdown whole.
        {"2024/03/04 09:59:58",
         "at 1 press showExchangeNew1\n"
         "at 1.3 drag 360 1000 360 900 360 800\n" // the list scrolls; a drag over a button is no tap
         "at 1.9 shot " + dir.file("cash.png") + "\n"
         "at 2.5 press redeemExchange\n"
         "at 3 press closeExchangeDownCountTimePop\n"
         "at 3.5 quit\n",
         2,
         {"index:0 time:2024/03/01 10:00:00 days:2 status:1 video:0 0 target:2024/03/04 10:00:00 countdown:00:00:01",
          "index:0 time:2024/03/01 10:00:00 days:3 status:2 video:0 0 target:2024/03/09 10:00:00 countdown:120:00:00"}},
        {"2024/03/09 10:00:01", "at 0.05 press showExchangeNew1\nat 1.5 quit\n", 3,
         {"index:0 time:2024/03/01 10:00:00 days:8 status:3 video:0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        std::string script = write(dir, "cash.txt", c.script);
        size_t before = ReadLines(dir.file("data/hexmerge.log")).size(); // the log carries on across runs
        Outcome r = hexmerge("--headless --set debug=on --now \"" + std::string(c.now) + "\" --data-dir " + dir.file("data") +
                             " --script " + script + " --dump-prefs");
        ASSERT_EQ(r.status, 0) << r.out;
        auto prefs = prefsOf(r.out);
        EXPECT_EQ(prefs["k_exe_nw_recrd_tims_0"], c.status);
        EXPECT_EQ(prefs["k_exc_nw_recrd0"], "2024/03/01 10:00:00");
        auto log = ReadLines(dir.file("data/hexmerge.log"));
        log.erase(log.begin(), log.begin() + std::ptrdiff_t(std::min(before, log.size())));
        std::vector<std::string> shown;
        for (auto& l : log)
            if (size_t at = l.find("ExchangeItemNew "); at != std::string::npos) shown.push_back(l.substr(at + 16));
        ASSERT_EQ(shown.size(), c.lines.size()) << r.out;
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], c.lines[i]);
        EXPECT_FALSE(hasLine(log, "no active button")) << "every press found its button";
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("cash.png")));
    // The step to Pending was taken once, by tier 0.
    engine::PlayerPrefs::Open(dir.file("data/prefs.sqlite"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("k_exc_order_indx", ""), "0");
    engine::PlayerPrefs::Close();
}

TEST(EndToEnd, OnTheFirstBoardALockedChainMergesNothing) {
    TempDir dir;
    // Two level-0 neighbours in column 0: equal, but locked on the teaching board.
    std::string script = write(dir, "locked.txt", "at 1.5 drag-cells 0 0 1 0\nat 3 quit\n");
    Outcome r = hexmerge("--headless --data-dir " + dir.file("data") + " --script " + script + " --dump-prefs");
    ASSERT_EQ(r.status, 0) << r.out;
    auto prefs = prefsOf(r.out);
    // Neither key exists, so the drag stored no score and no level.
    EXPECT_FALSE(prefs.contains("totCore"));
    EXPECT_FALSE(prefs.contains("TotelLevel"));
}

TEST(EndToEnd, ScreenshotWritesAPictureOfTheScreen) {
    TempDir dir;
    Outcome r = hexmerge("--headless --frames 60 --screenshot " + dir.file("shot.png") + " --data-dir " + dir.file("d"));
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream png(dir.file("shot.png"), std::ios::binary);
    // 24 bytes reach just past the picture's size: an 8-byte signature, the first chunk's length
    // and name at 4 bytes each, then width at 16 and height at 20.
    char header[24] = {};
    png.read(header, sizeof header);
    // A missing or shorter file leaves the stream failed, so this covers both.
    ASSERT_TRUE(png) << "no picture written";
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    // PNG integers are big-endian. The cast to uint8_t comes first because char may be signed: 720
    // is 0x02D0, and its 0xD0 byte would otherwise widen to 0xFFFFFFD0.
    auto be32 = [&](int at) {
        return (uint32_t(uint8_t(header[at])) << 24) | (uint32_t(uint8_t(header[at + 1])) << 16) |
               (uint32_t(uint8_t(header[at + 2])) << 8) | uint8_t(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 720u);
    EXPECT_EQ(be32(20), 1280u);
}

TEST(EndToEnd, BadScriptsAndOptionsStopBeforeTheFirstFrame) {
    TempDir dir;
    struct Case {
        std::string line, expect;
    } cases[] = {
        {"at 1 tap 100", "bad.txt:2: at 1 tap 100: tap needs X Y"},
        {"at x tap 1 2", "bad.txt:2: at x tap 1 2:"},
        {"at 1 dance", "bad.txt:2: at 1 dance: unknown command"},
        {"at 1 drag 1 2 three 4", "\"three\" is not a number"},
    };
    for (auto& c : cases) {
        std::string script = write(dir, "bad.txt", "at 0.5 key back  # fine\n" + c.line + "\n");
        Outcome r = hexmerge("--headless --data-dir " + dir.file("data") + " --script " + script);
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_NE(r.out.find(c.expect), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("ResetBoard"), std::string::npos) << "no frame ran";
    }
    // Faulty options end with the same status 2 as faulty scripts, and the message names the
    // option or file concerned.
    Outcome r = hexmerge("--headless --frames nine");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--frames"), std::string::npos);
    r = hexmerge("--headless --bogus");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("unknown option \"--bogus\""), std::string::npos);
    r = hexmerge("--headless --script " + dir.file("missing.txt"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("missing.txt"), std::string::npos);
}

TEST(EndToEnd, TheBackKeyQuitsTheGameScreen) {
    TempDir dir;
    // The script has no quit command; the back key is its one way to end the run, and the large
    // frame count merely bounds it.
    std::string script = write(dir, "back.txt", "at 1 key back\n");
    Outcome r = hexmerge("--headless --frames 100000 --data-dir " + dir.file("data") + " --script " + script);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(hasLine(ReadLines(dir.file("data/hexmerge.log")), "ResetBoard stage:1"));
}

} // namespace

// A player who draws the next chain while the last one settles: on this stage-6 board the
// second drag comes 0.45 s after the first, long before the board has landed.
TEST(EndToEnd, ASecondDragWhileTheBoardSettlesIsPlayedOrRefusedByWhetherItsTilesMoved) {
    struct Case {
        const char* what;
        const char* second;
        int coins;
    } cases[] = {{"two sevens the first merge leaves standing", "2 3 2 4", 512},
                 {"two sevens the first merge's fall moves", "0 2 0 3", 256}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::filesystem::create_directories(dir.file("data"));
        engine::PlayerPrefs::Open(dir.file("data/prefs.sqlite"));
        engine::PlayerPrefs::SetInt("TotelLevel", 6);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        engine::PlayerPrefs::Close();
        // Column 0 is all sevens with this seed, and so are rows 3 and 4 of column 2.
        std::string script = write(dir, "quick.txt",
                                   "at 1 press close\n" // the sign-in calendar
                                   "at 2.0 drag-cells 0 0 0 1\n"
                                   "at 2.45 drag-cells " + std::string(c.second) + "\n"
                                   "at 4 quit\n");
        Outcome r = hexmerge("--headless --seed 7 --data-dir " + dir.file("data") + " --script " + script + " --dump-prefs");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(prefsOf(r.out)["totCore"], c.coins);
        EXPECT_EQ(ReadLines(dir.file("data/SaveFiles/ppcRecord.txt")).size(), size_t(c.coins / 256));
    }
}
