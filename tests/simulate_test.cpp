// `hexmerge simulate` plays the real game in worker processes: its figures must be the
// players' own ledgers, the same seed must play the same games, and a richer document
// must move the figures the way it should.
#include "support/Ledger.h"
#include "support/TestWorld.h"

#include "app/SimulateOptions.h"
#include "app/SimulationSummary.h"
#include "app/StageRecord.h"
#include "Ppc/file/Config.h"
#include "engine/PngFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>

using testing_support::ReadLines;
using testing_support::RunCommand;
using testing_support::TempDir;

namespace {

long cents(double dollars) { return std::lround(dollars * 100); }

// Under the address sanitizer every stage costs several times as much: the long runs play fewer
// players there, each checked the same way (the plain build plays them all).
#ifdef __SANITIZE_ADDRESS__
constexpr int kSanitized = 1;
#else
constexpr int kSanitized = 0;
#endif

std::string simulate(const std::string& args, int& status) {
    std::string out;
    status = RunCommand(std::string(HEXMERGE_BINARY) + " simulate " + args + " 2>&1", out);
    return out;
}

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

std::string readText(const std::string& path) {
    std::string text;
    for (auto& line : ReadLines(path)) text += line + "\n";
    return text;
}

TEST(Simulate, TwoHundredStagesOfEightPlayersAddUpToTheirLedgers) {
    TempDir dir;
    int status = 0;
    const int players = kSanitized ? 3 : 8;
    std::string out = simulate("--stages 200 --players " + std::to_string(players) +
        " --seed 5 --redeem-share 1 --keep --out " + dir.file("run"), status);
    ASSERT_EQ(status, 0) << out;

    auto records = ReadStageRecords(dir.file("run/stages.csv"));
    ASSERT_EQ(records.size(), players * 200u) << "a line per player and stage";
    EXPECT_EQ(ReadLines(dir.file("run/stages.csv")).front(), StageRecord::CsvHeader());
    auto summary = readJson(dir.file("run/summary.json"));
    ASSERT_FALSE(summary.is_discarded());
    ASSERT_EQ(summary["run"]["folders"].size(), static_cast<size_t>(players));

    long coins = 0;
    double cash = 0; // paid less debited
    std::map<int, const StageRecord*> last;
    for (const StageRecord& r : records) last[r.player] = &r;
    for (int p = 1; p <= players; ++p) {
        std::string folder = summary["run"]["folders"][p - 1];
        auto ledger = testing_support::ReadLedger(folder + "/SaveFiles/ppcRecord.txt");
        ASSERT_GT(ledger.lines, 200) << folder;
        coins += ledger.coins;
        cash += ledger.cashPaid;
        ASSERT_TRUE(last.count(p));
        EXPECT_EQ(last[p]->coinBalance, ledger.coins) << "player " << p << ": the balance after the last stage";
        EXPECT_EQ(cents(last[p]->cashBalance), cents(ledger.cash)) << "player " << p;
    }
    const auto& totals = summary["summary"];
    EXPECT_EQ(totals["stages"], players * 200);
    EXPECT_EQ(totals["coinsPaid"].get<long>() - totals["coinsRedeemed"].get<long>(), coins);
    EXPECT_EQ(cents(totals["cashPaid"].get<double>() - totals["cashRedeemed"].get<double>()), cents(cash));
    long csvCoins = 0;
    double csvCash = 0, redeemed = 0;
    for (const StageRecord& r : records) csvCoins += r.Coins() - r.coinsRedeemed, csvCash += r.Cash() - r.cashRedeemed, redeemed += r.cashRedeemed;
    EXPECT_EQ(csvCoins, coins);
    EXPECT_EQ(cents(csvCash), cents(cash));
    // Every player who reached $200 asked for it: the request went through the catalogue and the
    // e-mail popup, was stored and debited.
    EXPECT_GE(cents(redeemed), cents(200.0 * players)) << out;
    for (int p = 1; p <= players; ++p) {
        const std::string folder = summary["run"]["folders"][p - 1];
        std::string prefs;
        ASSERT_EQ(RunCommand("sqlite3 " + folder + "/prefs.sqlite \"SELECT value FROM prefs WHERE key='k_uemail'\"", prefs), 0);
        EXPECT_EQ(prefs, "player" + std::to_string(p) + "@example.com\n") << "the address typed into the popup";
    }

    // A stage lasts about the default minute of game time.
    std::vector<double> seconds;
    for (const StageRecord& r : records) seconds.push_back(r.gameSeconds);
    EXPECT_NEAR(Percentile(seconds, 0.5), 60, 15);
    EXPECT_NEAR(totals["gameSecondsPerStage"].get<double>(), 60, 10);

    // When each tier could be asked for: by the balance alone, so the $200 tier opens with the
    // first $200; its video bar fills afterwards, from the videos asked for since.
    const auto& cashOut = totals["cashOut"];
    ASSERT_EQ(cashOut.size(), 6u) << cashOut.dump(2);
    EXPECT_EQ(cashOut[0]["name"], "$200");
    EXPECT_EQ(cashOut[0]["videos"], 100);
    ASSERT_TRUE(cashOut[0]["stage"]["median"].is_number()) << cashOut.dump(2);
    EXPECT_EQ(cashOut[0]["stage"]["median"], totals["stagesToCash"]["median"]) << "the balance alone opens it";
    EXPECT_EQ(cashOut[0]["requested"]["reached"], players) << "every player asked for it";
    ASSERT_TRUE(cashOut[0]["videoBarFull"]["stage"]["median"].is_number()) << cashOut.dump(2);
    EXPECT_GT(cashOut[0]["videoBarFull"]["stage"]["median"].get<double>(), cashOut[0]["stage"]["median"].get<double>());
    // The bar as the game keeps it: every video asked for is the first requested tier's, up to
    // its count, and the next requested tier's after that.
    for (int p = 1; p <= players; ++p) {
        const std::string folder = summary["run"]["folders"][p - 1];
        std::string order, times;
        ASSERT_EQ(RunCommand("sqlite3 " + folder + "/prefs.sqlite \"SELECT value FROM prefs WHERE key='k_exc_order_indx'\"", order), 0);
        ASSERT_EQ(RunCommand("sqlite3 " + folder + "/prefs.sqlite \"SELECT value FROM prefs WHERE key='K_video_tims'\"", times), 0);
        ASSERT_FALSE(order.empty()) << "player " << p << " requested a tier";
        const int first = order[0] - '0', videos = std::stoi(times), need = 100 + 50 * first;
        EXPECT_EQ(last[p]->tierBar[size_t(first)], std::min(videos, need)) << "player " << p << ", order " << order;
        EXPECT_EQ(last[p]->tierStatus[size_t(first)], 1) << "Processing: 200 stages of a minute are hours, not days";
    }
    EXPECT_EQ(cashOut[5]["name"], "gift card");
    EXPECT_GT(totals["costPerPlayer"].get<double>(), 0);

    EXPECT_GT(totals["videosWatched"].get<int>(), 0) << "the cash popups asked for videos and the bot watched them";

    // The table, for each band that was played.
    EXPECT_NE(out.find("stages to reach $200:"), std::string::npos) << out;
    EXPECT_NE(out.find("stages to reach 295500 coins:"), std::string::npos) << out;
    for (const char* band : {"1-10 ", "11-25 ", "26-50 ", "51-100 ", "101-200 "})
        EXPECT_NE(out.find(std::string("  ") + band), std::string::npos) << band << "\n" << out;

    // The charts are pictures with something drawn on them.
    for (const char* chart : {"cash_balance.png", "payouts_by_source.png", "videos_per_stage.png"}) {
        auto png = engine::PngFile::Load(dir.file(std::string("run/") + chart));
        ASSERT_TRUE(png) << chart;
        EXPECT_GE(png->width, 800) << chart;
        size_t inked = 0;
        for (uint32_t px : png->pixels) inked += (px & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_GT(inked, png->pixels.size() / 50) << chart << " is nearly blank";
    }
}

// One player held still (the workers' test hook) gets stuck at its third stage: the run says so
// on a line of its own, keeps that player's folder, rows and a picture of the moment, and still
// writes the others' figures; its exit status tells that not every player finished.
TEST(Simulate, AStalledPlayerIsReportedAndKeptWhileTheOthersAreWritten) {
    TempDir dir;
    std::string out;
    const int status = RunCommand("HEXMERGE_TEST_STALL=2:3 " + std::string(HEXMERGE_BINARY) +
                                      " simulate --stages 6 --players 3 --seed 4 --out " + dir.file("run") + " 2>&1",
                                  out);
    EXPECT_EQ(status, 3) << out;

    std::map<int, int> rows;
    for (const StageRecord& r : ReadStageRecords(dir.file("run/stages.csv"))) ++rows[r.player];
    EXPECT_EQ(rows, (std::map<int, int>{{1, 6}, {2, 2}, {3, 6}})) << "every player up to where it stopped, numbered as its folder";
    auto summary = readJson(dir.file("run/summary.json"));
    ASSERT_FALSE(summary.is_discarded()) << out;
    EXPECT_EQ(summary["summary"]["players"], 3);
    EXPECT_EQ(summary["summary"]["unfinished"], nlohmann::json::array({"player 2 at stage 3"}));
    EXPECT_NE(out.find("3 players (2 finished; up to where they stopped: player 2 at stage 3)"), std::string::npos) << out;
    ASSERT_EQ(summary["unfinished"].size(), 1u) << summary.dump(2);
    const auto& stall = summary["unfinished"][0];
    EXPECT_EQ(stall["player"], 2);
    EXPECT_EQ(stall["stage"], 3);
    EXPECT_EQ(stall["folder"], dir.file("run/players/p002"));
    EXPECT_TRUE(engine::PngFile::Load(dir.file("run/cash_balance.png"))) << "the charts of the others";

    // Its folder, its own two stages and the screen as it stood.
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("run/players/p002/SaveFiles")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("run/players/p001"))) << "only the stuck player's folder without --keep";
    auto own = ReadStageRecords(dir.file("run/players/p002/stages.csv"));
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own.back().stage, 2);
    ASSERT_EQ(stall["screenshot"], dir.file("run/players/p002/stall.png"));
    auto png = engine::PngFile::Load(dir.file("run/players/p002/stall.png"));
    ASSERT_TRUE(png);
    std::map<uint32_t, int> colours;
    for (uint32_t px : png->pixels) ++colours[px & 0xFFFFFF];
    EXPECT_GT(colours.size(), 20u) << "the screen was drawn";

    // Said on lines of their own, the player numbered as its folder.
    bool progressLine = false, finalLine = false;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        progressLine |= l.rfind("player 2 stalled: stuck for ", 0) == 0 && l.find("stage 3") != std::string::npos &&
                        l.find("; on top: ") != std::string::npos;
        finalLine |= l.rfind("hexmerge simulate: player 2 of the built-in document stalled: ", 0) == 0 &&
                     l.find("run/players/p002/stall.png") != std::string::npos;
    }
    EXPECT_TRUE(progressLine) << out;
    EXPECT_TRUE(finalLine) << out;
    EXPECT_NE(out.find("1 of 3 players did not finish"), std::string::npos) << out;

    // The report: its tables as tables, and the stuck screen in it.
    const std::string report = readText(dir.file("run/report.html"));
    EXPECT_NE(report.find("<tr><th>stages</th><th>players</th>"), std::string::npos);
    EXPECT_NE(report.find("<img class=\"stall\" alt=\"" + dir.file("run/players/p002/stall.png") + "\" src=\"data:image/png;base64,"),
              std::string::npos);
}

// Seed 7's sixth player wins its stages in two or three long chains. Its stages still take a
// minute: the pauses before those moves carry the time, not the taps through the menus, which
// once made a look at the gift cards outlast the stall watch.
TEST(Simulate, APlayerOfFewLongChainsBrowsesTheMenusWithoutBeingTakenForStuck) {
    TempDir dir;
    std::string out;
    const int status = RunCommand(std::string(HEXMERGE_BINARY) + " simulate --worker 5 --folder " + dir.file("p") +
                                      " --seed 7 --stages 40 2>&1",
                                  out);
    ASSERT_EQ(status, 0) << out.substr(out.size() > 600 ? out.size() - 600 : 0);
    std::vector<StageRecord> rows;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);)
        if (auto r = StageRecord::FromCsv(l)) rows.push_back(*r);
    ASSERT_EQ(rows.size(), 40u);
    double seconds = 0;
    for (const StageRecord& r : rows) seconds += r.gameSeconds;
    EXPECT_NEAR(seconds / 40, 60, 6) << "the stage time asked for, within a tenth";
}

// summary.json without its `run` member (times and places), as comparisons read it.
std::string withoutRun(const std::string& path) {
    auto j = readJson(path);
    j.erase("run");
    return j.dump(1);
}

// A study planned in three shards, played shard by shard (one of them stopped by SIGTERM halfway
// and started again) and merged, writes what a whole run of the same options writes.
TEST(Simulate, PlanWorkerAndMergeWriteWhatAWholeRunWrites) {
    TempDir dir;
    const std::string options = " --stages " + std::string(kSanitized ? "15" : "40") + " --players 5 --seed 3 --no-charts";
    int status = 0;
    std::string out = simulate(options + " --out " + dir.file("whole"), status);
    ASSERT_EQ(status, 0) << out;
    out = simulate("plan --study " + dir.file("S") + " --shards 3" + options, status);
    ASSERT_EQ(status, 0) << out;
    auto study = readJson(dir.file("S/study.json"));
    EXPECT_EQ(study["shards"], 3);
    EXPECT_EQ(study["sides"][0]["sha256"].get<std::string>().size(), 64u) << "the document is named by its hash";

    // Shard 0 stopped while its second player plays (held still, so the stop comes first): what
    // finished stays, the rest goes on later.
    std::string said;
    const std::string shard0 = "HEXMERGE_TEST_STALL=4:2 " + std::string(HEXMERGE_BINARY) + " simulate worker --study " +
                               dir.file("S") + " --shard 0 --jobs 1";
    const int stopped = RunCommand("( " + shard0 + " 2>&1 & p=$!; while [ ! -e " + dir.file("S/players/run/p001.json") +
                                       " ]; do sleep 0.05; done; kill -TERM $p; wait $p )",
                                   said);
    EXPECT_EQ(stopped, 143) << said;
    EXPECT_NE(said.find("stopped by SIGTERM; 1 of 2 players of this shard finished"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::exists(dir.file("S/players/run/p001.csv")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("S/players/run/p004.json"))) << "the player stopped is played again";
    for (int shard : {0, 1, 2}) {
        out = simulate("worker --study " + dir.file("S") + " --shard " + std::to_string(shard), status);
        ASSERT_EQ(status, 0) << out;
    }
    out = simulate("merge --study " + dir.file("S") + " --out " + dir.file("merged"), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(readText(dir.file("merged/stages.csv")), readText(dir.file("whole/stages.csv")));
    EXPECT_EQ(withoutRun(dir.file("merged/summary.json")), withoutRun(dir.file("whole/summary.json")));
    EXPECT_EQ(readText(dir.file("merged/report.html")), readText(dir.file("whole/report.html")));
    EXPECT_TRUE(readJson(dir.file("merged/summary.json")).contains("run"));
}

TEST(Simulate, TheSameSeedPlaysTheSameGames) {
    TempDir dir;
    int status = 0;
    const int stages = kSanitized ? 15 : 40;
    const std::string args = "--stages " + std::to_string(stages) + " --players 3 --no-charts --out ";
    std::string out = simulate("--seed 9 " + args + dir.file("a"), status);
    ASSERT_EQ(status, 0) << out;
    out = simulate("--seed 9 --jobs 1 " + args + dir.file("b"), status);
    ASSERT_EQ(status, 0) << out;
    out = simulate("--seed 10 " + args + dir.file("c"), status);
    ASSERT_EQ(status, 0) << out;
    std::string a = readText(dir.file("a/stages.csv"));
    EXPECT_GT(ReadLines(dir.file("a/stages.csv")).size(), stages * 3u * 5 / 6);
    EXPECT_EQ(a, readText(dir.file("b/stages.csv"))) << "one job or many, the same seed gives the same lines";
    EXPECT_NE(a, readText(dir.file("c/stages.csv"))) << "another seed, other players";
}

// `text` with every number between `open` and `close` doubled ("2~4" doubles both ends);
// `found` counts the places.
std::string doubledBetween(const std::string& text, const std::string& open, const std::string& close, int& found) {
    auto twice = [](const std::string& v) { return std::to_string(2 * std::stod(v)); };
    std::string out;
    size_t at = 0;
    found = 0;
    for (size_t b; (b = text.find(open, at)) != std::string::npos; ++found) {
        const size_t from = b + open.size(), e = text.find(close, from);
        if (e == std::string::npos) break;
        const std::string inner = text.substr(from, e - from);
        const size_t tilde = inner.find('~');
        out += text.substr(at, from - at);
        out += tilde == std::string::npos ? twice(inner) : twice(inner.substr(0, tilde)) + "~" + twice(inner.substr(tilde + 1));
        at = e;
    }
    return out + text.substr(at);
}

// Every payout of the document's ladder table doubled. The game pays merges by the ladder of
// videos watched (the table is used only by a model without that flag), so the right answer is
// that nothing moves: the same seeds play the same payouts and the table says so.
TEST(Simulate, DoubledLadderTableLeavesTheStagesToTwoHundredDollarsWhereTheyWere) {
    TempDir dir;
    int rules = 0;
    const std::string result = doubledBetween(Config::XML, "<outPpc>", "</outPpc>", rules);
    ASSERT_EQ(rules, 6) << "the built-in ladder has six rules";
    std::ofstream(dir.file("doubled.xml")) << result;

    int status = 0;
    std::string out = simulate("--stages 30 --players 4 --seed 3 --no-charts --keep --compare " + dir.file("doubled.xml") +
                                   " --out " + dir.file("run"),
                               status);
    ASSERT_EQ(status, 0) << out;
    // The other side really played the doubled document, as its cached download.
    EXPECT_EQ(readText(dir.file("run/compare/players/p001/SaveFiles/config_num.xml")), readText(dir.file("doubled.xml")));
    auto summary = readJson(dir.file("run/summary.json"));
    ASSERT_TRUE(summary.contains("compare")) << out;
    auto plain = summary["summary"]["stagesToCash"], rich = summary["compare"]["summary"]["stagesToCash"];
    ASSERT_TRUE(plain["median"].is_number()) << "the built-in document reaches $200 within 30 stages\n" << out;
    EXPECT_EQ(rich["median"], plain["median"]) << out;
    EXPECT_EQ(summary["compare"]["summary"]["cashPaid"], summary["summary"]["cashPaid"]);
    EXPECT_EQ(readText(dir.file("run/compare/stages.csv")), readText(dir.file("run/stages.csv")));
    // The comparison's row: "stages to reach $200: A -> B (+N stages)".
    std::string row;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);)
        if (l.find("stages to reach $200: ") != std::string::npos && l.find(" -> ") != std::string::npos) row = l;
    const size_t open = row.rfind('('), close = row.find(" stages)", open == std::string::npos ? 0 : open);
    ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << out;
    EXPECT_EQ(row.substr(open + 1, close - open - 1), "+0") << out;
    // And the run says why: no rule reads that table.
    EXPECT_NE(out.find("\n<ladderRule> changed, and it moves nothing: "), std::string::npos) << out;
    EXPECT_NE(out.find("\n<stars> the same in both, and it moves nothing: "), std::string::npos) << out;
    EXPECT_NE(out.find("\n<probability> of <bonus> feeds nothing: "), std::string::npos) << out;
    EXPECT_NE(out.find("\nboth documents played identically; they differ in <ladderRule>\n"), std::string::npos) << out;
    ASSERT_TRUE(summary["differences"]["unreadSections"].is_array());
    for (const auto& row : summary["differences"]["tables"][0]["rows"]) {
        EXPECT_EQ(row["change"], 0) << row.dump();
        EXPECT_EQ(row["noiseBand"], 0) << row.dump();
    }
}

// The calendar's cash prizes doubled, over days of play: what the document does drive moves.
TEST(Simulate, DoubledCalendarPrizesPayMoreAndBringTwoHundredDollarsNoLater) {
    TempDir dir;
    std::string doc = Config::XML;
    size_t from = doc.find("<daily>"), to = doc.find("</daily>");
    ASSERT_NE(from, std::string::npos);
    int prizes = 0;
    doc.replace(from, to - from, doubledBetween(doc.substr(from, to - from), "<ppc>", "</ppc>", prizes));
    ASSERT_GT(prizes, 0);
    std::ofstream(dir.file("daily.xml")) << doc;

    int status = 0;
    std::string out = simulate("--days 7 --pace 4 --players 8 --seed 3 --no-charts --compare " + dir.file("daily.xml") +
                                   " --out " + dir.file("run"),
                               status);
    ASSERT_EQ(status, 0) << out;
    auto dailyCash = [](const std::string& csv) {
        double sum = 0;
        for (const StageRecord& r : ReadStageRecords(csv)) sum += r.cash[size_t(PPCCoinFrom::Daily)];
        return sum;
    };
    double calendar = dailyCash(dir.file("run/stages.csv"));
    EXPECT_GT(calendar, 0) << "the calendar paid cash over the week\n" << out;
    EXPECT_GT(dailyCash(dir.file("run/compare/stages.csv")), calendar) << out;
    auto summary = readJson(dir.file("run/summary.json"));
    double plain = summary["summary"]["cashPaid"], rich = summary["compare"]["summary"]["cashPaid"];
    EXPECT_GT(rich, plain) << out;
    EXPECT_LE(summary["compare"]["summary"]["stagesToCash"]["median"].get<double>(),
              summary["summary"]["stagesToCash"]["median"].get<double>())
        << out;

    // By source: a week of the calendar pays each player up to $15 + $15 + $25 + $50 more (a day
    // the bot closes the calendar pays nothing), clear of the noise; what the calendar does not
    // pay moves, if at all, within about its noise (the chest pays by game time, which the
    // calendar's popups take their share of; eight players give a wide band).
    const auto& tables = summary["differences"]["tables"];
    ASSERT_EQ(tables[0]["title"], "cash by source") << tables.dump(2);
    bool calendarSeen = false;
    for (const auto& row : tables[0]["rows"]) {
        if (row["what"] == "Calendar") {
            calendarSeen = true;
            EXPECT_GT(row["change"].get<double>(), 15) << row.dump();
            EXPECT_LE(row["after"].get<double>(), 2 * 105) << row.dump();
            EXPECT_TRUE(row["aboveNoise"].get<bool>()) << row.dump();
        } else {
            EXPECT_LE(std::abs(row["change"].get<double>()), 2 * row["noiseBand"].get<double>()) << row.dump() << "\n" << out;
        }
    }
    EXPECT_TRUE(calendarSeen) << out;
    EXPECT_EQ(tables[2]["title"], "cash by day");
    EXPECT_EQ(tables[2]["rows"].size(), 7u);
    EXPECT_EQ(summary["differences"]["players"], 8);
    EXPECT_EQ(summary["differences"]["dropped"], 0);
    EXPECT_NE(out.find("  Calendar "), std::string::npos) << out;
}

// The same document on both sides, one player stuck on the second: it is left out of the
// pairs (it would count as a loss there), and what is left plays identically.
TEST(Simulate, ACompareLeavesOutAPlayerStalledOnOneSide) {
    TempDir dir;
    std::ofstream(dir.file("same.xml")) << Config::XML;
    std::string out;
    const int status = RunCommand("HEXMERGE_TEST_STALL=2:3:same.xml " + std::string(HEXMERGE_BINARY) +
                                      " simulate --stages 6 --players 3 --seed 4 --no-charts --compare " + dir.file("same.xml") +
                                      " --out " + dir.file("run") + " 2>&1",
                                  out);
    EXPECT_EQ(status, 3) << out;
    auto summary = readJson(dir.file("run/summary.json"));
    ASSERT_FALSE(summary.is_discarded()) << out;
    const auto& d = summary["differences"];
    EXPECT_EQ(d["players"], 2);
    EXPECT_EQ(d["dropped"], 1);
    int rows = 0;
    for (const auto& table : d["tables"])
        for (const auto& row : table["rows"]) {
            ++rows;
            EXPECT_EQ(row["change"], 0) << table["title"] << ": " << row.dump();
        }
    EXPECT_GT(rows, 5);
    EXPECT_NE(out.find("paired: 2 players who finished on both sides; 1 left out"), std::string::npos) << out;
}

// The calendar's coin days doubled: the coins a player was paid move, by the calendar and on its
// coin days, while its cash does not.
TEST(Simulate, ACoinsOnlyChangeIsShownByItsSource) {
    TempDir dir;
    std::string doc = Config::XML;
    size_t from = doc.find("<daily>"), to = doc.find("</daily>");
    int prizes = 0;
    doc.replace(from, to - from, doubledBetween(doc.substr(from, to - from), "<coin>", "</coin>", prizes));
    ASSERT_EQ(prizes, 3);
    for (const char* whole : {"10000", "16000", "24000"}) // coins are whole numbers
        doc.replace(doc.find(std::string(whole) + ".000000"), std::strlen(whole) + 7, whole);
    std::ofstream(dir.file("coins.xml")) << doc;
    int status = 0;
    std::string out = simulate("--days 7 --pace 4 --players 4 --seed 3 --compare " + dir.file("coins.xml") +
                                   " --out " + dir.file("run"),
                               status);
    ASSERT_EQ(status, 0) << out;
    auto summary = readJson(dir.file("run/summary.json"));
    auto row = [&](const std::string& table, const std::string& what) {
        for (const auto& t : summary["differences"]["tables"])
            if (t["title"] == table)
                for (const auto& r : t["rows"])
                    if (r["what"] == what) return r;
        return nlohmann::json();
    };
    const auto coins = row("coins by source", "Calendar");
    ASSERT_FALSE(coins.is_null()) << out;
    EXPECT_GT(coins["change"].get<double>(), 5000) << "at least the second day's 5000 more";
    EXPECT_TRUE(coins["aboveNoise"].get<bool>());
    const auto cash = row("cash by source", "Calendar");
    ASSERT_FALSE(cash.is_null()) << out;
    EXPECT_EQ(cash["change"], 0) << cash.dump();
    EXPECT_GT(row("coins by day", "day 2")["change"].get<double>(), 0);
    EXPECT_NE(out.find("\n  coins by source, a player's on average"), std::string::npos) << out;
    // The differences drawn, both panels on one scale, and in the report.
    auto png = engine::PngFile::Load(dir.file("run/differences.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->height, 2 * 560);
    EXPECT_NE(readText(dir.file("run/report.html")).find("alt=\"differences.png\""), std::string::npos);
}

TEST(Simulate, ABrokenCommandLineOrAMissingDocumentStopsBeforePlay) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--stages", "0"}, "--stages needs a whole number from 1"},
        {{"--players", "many"}, "--players needs a whole number"},
        {{"--days"}, "--days needs a value"},
        {{"--colour", "red"}, "unknown simulate option \"--colour\""},
        {{"--out="}, "--out needs a folder"},
        {{"--worker", "1"}, "--worker needs --folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SimulateOptions::Parse(c.args, error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    auto days = SimulateOptions::Parse({"--days", "3", "--pace=7", "--players", "2"}, error);
    ASSERT_TRUE(days) << error;
    EXPECT_EQ(days->StagesPerPlayer(), 21) << "days at a pace decide the stages";
    EXPECT_NE(days->PlayerSeed(0), days->PlayerSeed(1));

    TempDir dir;
    int status = 0;
    std::string out = simulate("--config " + dir.file("none.xml") + " --out " + dir.file("run"), status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("no reward document"), std::string::npos) << out;
}

// A week at a pace: the day column moves on after each day's stages.
TEST(Simulate, DaysOfPlayAtAPace) {
    TempDir dir;
    int status = 0;
    std::string out = simulate("--days 3 --pace 4 --players 2 --no-charts --out " + dir.file("run"), status);
    ASSERT_EQ(status, 0) << out;
    auto records = ReadStageRecords(dir.file("run/stages.csv"));
    ASSERT_EQ(records.size(), 2u * 12);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(records[i].day, int(i / 4) + 1) << "stage " << records[i].stage;
}

// The game's rules: a tier can be requested once the balance covers it; its video bar is what
// the game showed after each stage; it reads Succeed by the days since the request. The gift
// card opens with its coins. What is left to request is what the balance still covers.
TEST(SimulationSummary, TheCashOutTableFollowsTheBalanceTheBarAndTheDays) {
    std::vector<StageRecord> records;
    // Player 1: $200 from stage 2, requested at stage 3, its bar full at stage 5, Succeed at
    // stage 6. Player 2: $200 only at stage 5, requested then, the bar never full. Player 3
    // never has $200.
    const int cashAt[] = {2, 5, 0};
    for (int p = 0; p < 3; ++p)
        for (int s = 1; s <= 6; ++s) {
            StageRecord r;
            r.player = p + 1;
            r.stage = s;
            r.day = (s + 1) / 2;
            const bool covered = cashAt[p] && s >= cashAt[p];
            const bool requested = (p == 0 && s >= 3) || (p == 1 && s >= 5);
            r.cashBalance = requested ? 50 : covered ? 250 : 20;
            if (requested) {
                r.tierStatus[0] = p == 0 && s == 6 ? 3 : 1;
                r.tierBar[0] = p == 0 ? std::min(100, 40 * (s - 2)) : 10;
            }
            r.coinBalance = p == 0 && s >= 6 ? SimulationSummary::kCoinTarget : 0;
            records.push_back(r);
        }
    auto s = SimulationSummary::Of(records);
    ASSERT_EQ(s.tiers.size(), 6u);
    const auto& first = s.tiers[0];
    EXPECT_EQ(first.name, "$200");
    EXPECT_EQ(first.stage.reached, 2);
    ASSERT_TRUE(first.stage.p10 && first.stage.median);
    EXPECT_DOUBLE_EQ(*first.stage.p10, 2.6) << "between the first (stage 2) and the second (stage 5)";
    EXPECT_EQ(*first.stage.median, 5);
    EXPECT_FALSE(first.stage.p90) << "the third player never got there";
    EXPECT_EQ(first.requestedStage.reached, 2);
    EXPECT_EQ(first.barStage.reached, 1);
    EXPECT_EQ(first.barStage.players, 3);
    EXPECT_EQ(first.succeedStage.reached, 1);
    const auto alone = SimulationSummary::Of(std::vector<StageRecord>(records.begin(), records.begin() + 6)); // player 1
    ASSERT_TRUE(alone.tiers[0].barStage.median && alone.tiers[0].succeedDay.median);
    EXPECT_EQ(*alone.tiers[0].barStage.median, 5) << "the stage after which the game showed the bar full";
    EXPECT_EQ(*alone.tiers[0].succeedDay.median, 3);
    EXPECT_EQ(s.tiers[1].stage.reached, 0) << "$300 is never covered";
    EXPECT_EQ(s.tiers[5].name, "gift card");
    EXPECT_EQ(s.tiers[5].stage.reached, 1);
    const auto j = s.ToJson();
    EXPECT_NEAR(j["cashOut"][0]["share"].get<double>(), 2.0 / 3, 1e-9);

    // The cost: requests, and what the end balances could still ask for: player 1 a gift card,
    // the others nothing ($50 and $20 cover no tier).
    EXPECT_DOUBLE_EQ(s.atMost, 100.0 / 3);
    StageRecord rich;
    rich.cashBalance = 750; // $200 + $500 together, or $300 + $400: the most is $700
    EXPECT_DOUBLE_EQ(SimulationSummary::RequestableAtMost(rich), 700);
    rich.tierStatus[0] = 1; // $200 already requested: $300 + $400
    EXPECT_DOUBLE_EQ(SimulationSummary::RequestableAtMost(rich), 700);
    rich.tierStatus[1] = 1;
    EXPECT_DOUBLE_EQ(SimulationSummary::RequestableAtMost(rich), 600) << "$600 alone, or $400 and nothing that fits";
}

TEST(SimulationSummary, BandsPercentilesAndStagesToATarget) {
    EXPECT_EQ(Percentile({}, 0.5), 0);
    EXPECT_EQ(Percentile({4, 1, 3, 2}, 0.5), 2.5);
    EXPECT_NEAR(Percentile({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9), 9.1, 1e-9);

    // Three players: one reaches $200 on its 3rd stage, one on its 12th, one never.
    std::vector<StageRecord> records;
    const std::vector<int> reachAt = {3, 12, 0};
    for (int p = 0; p < 3; ++p)
        for (int s = 1; s <= 14; ++s) {
            StageRecord r;
            r.player = p;
            r.stage = s;
            r.cash[int(PPCCoinFrom::RewardContinuousConsumption)] = s <= 10 ? 1 : 3;
            r.coins[int(PPCCoinFrom::MenuComplete)] = 100 * p;
            r.videosWatched = s % 2;
            r.cashBalance = reachAt[p] && s >= reachAt[p] ? 200 : 50;
            r.coinBalance = 1000L * s;
            records.push_back(r);
        }
    auto s = SimulationSummary::Of(records);
    EXPECT_EQ(s.players, 3);
    EXPECT_EQ(s.stages, 42);
    ASSERT_EQ(s.bands.size(), 2u);
    EXPECT_EQ(s.bands[0].first, 1);
    EXPECT_EQ(s.bands[0].last, 10);
    EXPECT_EQ(s.bands[1].first, 11);
    EXPECT_EQ(s.bands[1].last, 14) << "the last band ends where play ended";
    EXPECT_EQ(s.bands[0].cashMedian, 1);
    EXPECT_EQ(s.bands[1].cashMedian, 3);
    EXPECT_EQ(s.bands[0].coinsMedian, 100);
    EXPECT_EQ(s.bands[0].coinsP90, 200);
    EXPECT_DOUBLE_EQ(s.bands[0].videosWatched, 0.5);
    EXPECT_EQ(s.toCash.reached, 2);
    ASSERT_TRUE(s.toCash.median);
    EXPECT_EQ(*s.toCash.median, 12) << "the middle player";
    EXPECT_FALSE(s.toCash.p90) << "the top tenth never got there";
    EXPECT_EQ(s.toCoins.reached, 0);
    EXPECT_FALSE(s.toCoins.median);
    EXPECT_EQ(s.coinsPaid, 14 * 300);
    EXPECT_DOUBLE_EQ(s.cashPaid, 3 * (10 * 1 + 4 * 3));
}

} // namespace
