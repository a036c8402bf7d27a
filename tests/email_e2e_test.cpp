// A redemption from end to end: the real binary, headless, an input script that taps and types,
// and a loopback server standing in for the feedback service.
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <csignal>
#include <fstream>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testing_support::LoopbackServer;
using testing_support::ReadLines;
using testing_support::RunCommand;
using testing_support::TempDir;

namespace {

// One row of the table test: what to seed in the store, what the script taps, and which texts must
// come out. Rows are filled by position, so an optional member belongs at the end with a default,
// as page has.
struct Redemption {
    const char* what;
    const char* balanceKey;
    int type; // of the stored value: 0 int, 1 float
    // Goes unquoted into the INSERT, so it has to read as an SQL number, such as 200.0 or 295500.
    const char* balance;
    const char* open;  // the catalogue button
    float x, y;        // the item's redeem button once the catalogue is open
    const char* subject;
    const char* record; // the legacy list entry after the time
    const char* ledger; // the ledger line's source and amount
    const char* page = nullptr; // a page of the catalogue to open first, by its button
};

// The game runs as a child process while the service lives in this one. Its handler runs on the
// server's thread, so bodies and keys are guarded by mutex; hold is atomic because the handler
// polls it outside the lock.
class EmailEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        server.routes().Post("/api/feedback", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The lock ends with this block, before the wait below. Otherwise postsSoFar would
                // block for as long as an answer is held, and the kill test could not see the post
                // arrive.
                std::lock_guard lock(mutex);
                bodies.push_back(req.body);
                keys.push_back(req.get_header_value("Idempotency-Key"));
            }
            // At most 2000 waits of 5 ms, about 10 seconds, so a test that leaves hold set can't
            // keep the server's thread for good.
            for (int i = 0; hold && i < 2000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content("{}", "application/json");
        });
        server.Start();
    }
    void TearDown() override { server.Stop(); }

    // Runs the game to its end and returns stdout and stderr together. The start time is fixed so
    // that stamps can be compared. A bad exit status is recorded as a failure, but the caller
    // still gets the output.
    std::string run(const TempDir& dir, const std::string& args) {
        std::string out;
        int status = RunCommand(std::string(HEXMERGE_BINARY) + " --headless --network on --now \"2024/03/01 10:00:00\"" +
                                    " --data-dir " + dir.file("data") + " " + args + " 2>&1",
                                out);
        EXPECT_EQ(status, 0) << out;
        return out;
    }
    static nlohmann::json prefsOf(const std::string& out) {
        // The dump has to be the last thing printed. The last brace that opens a line is taken as
        // its start, and start + 1 steps over the line break; nested braces are expected further
        // in. Without such a line the first brace is used.
        size_t start = out.rfind("\n{");
        return nlohmann::json::parse(out.substr(start == std::string::npos ? out.find('{') : start + 1));
    }

    // Puts a balance and a finished guide into a new store.
    void prepareStore(const TempDir& dir, const std::string& balanceSql) {
        // The game itself creates the store and its prefs table in this short run; the INSERT
        // below needs both.
        run(dir, "--frames 2");
        std::string ignored;
        // The SQL stands inside double quotes on a shell command line, so balanceSql may hold
        // single quotes but no double ones. A failed assertion leaves this helper, not the calling
        // test.
        ASSERT_EQ(RunCommand("sqlite3 " + dir.file("data/prefs.sqlite") +
                                 " \"INSERT OR REPLACE INTO prefs VALUES ('novice_guide', 0, 10); " + balanceSql + "\"",
                             ignored),
                  0);
    }
    size_t postsSoFar() {
        // Taken here, so a caller must not hold mutex already: a std::mutex can't be locked twice
        // by one thread.
        std::lock_guard lock(mutex);
        return bodies.size();
    }

    LoopbackServer server;
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::vector<std::string> keys; // the Idempotency-Key of each post
    std::atomic<bool> hold{false}; // the service keeps its answer while this holds
};

TEST_F(EmailEndToEnd, ACashTierAndAGiftCardAreRequestedStoredDebitedAndReported) {
    const Redemption cases[] = {
        {"cash tier", "bm_PPC", 1, "200.0", "showExchangeNew1", 565, 340, "PpcExchangeRecord", "|PayPal $200",
         "|Exchange|$-200"},
        {"gift card", "totCore", 0, "295500", "showExchangePanel", 200, 522, "CoinsExchangeRecord", "|Amazon $100",
         "|Exchange|-295500"},
        // The first card of the one-by-one list, chosen through its recycling list's renderer.
        {"gift card one by one", "totCore", 0, "295500", "showExchangePanel", 360, 628, "CoinsExchangeRecord",
         "|Amazon $100", "|Exchange|-295500", "showCardBrowser"},
    };
    for (const Redemption& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard lock(mutex);
            bodies.clear();
        }
        TempDir dir;
        run(dir, "--frames 2");
        // For the cash row the second statement ends in VALUES ('bm_PPC', 1, 200.0): key, type
        // code, value. In the first, 0 is the code for an int and 10 the value.
        std::string sql = "INSERT OR REPLACE INTO prefs VALUES ('novice_guide', 0, 10); "
                          "INSERT OR REPLACE INTO prefs VALUES ('" +
                          std::string(c.balanceKey) + "', " + std::to_string(c.type) + ", " + c.balance + ");";
        std::string ignored;
        ASSERT_EQ(RunCommand("sqlite3 " + dir.file("data/prefs.sqlite") + " \"" + sql + "\"", ignored), 0);
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before the game reads it. The second submitRedeem, 0.05 seconds after
        // the first, is the double tap that must still yield one request.
        std::ofstream(dir.file("redeem.txt")) << "at 0.9 press close\n" // the sign-in calendar of a first launch
                                              << "at 1 press " << c.open << "\n"
                                              << (c.page ? "at 1.2 press " + std::string(c.page) + "\n" : "")
                                              << "at 1.5 tap " << c.x << " " << c.y << "\n"
                                              << "at 2 type inputFieldEmail player.one@example.com\n"
                                              << "at 2.5 type inputFieldConfirmEmail player.one@example.com\n"
                                              << "at 3 press submitRedeem\n"
                                              << "at 3.05 press submitRedeem\n"
                                              << "at 4 quit\n";
        std::string out = run(dir, "--set endpoint.feedback=" + server.base() + " --script " + dir.file("redeem.txt") +
                                       " --dump-prefs");
        auto prefs = prefsOf(out);
        EXPECT_EQ(prefs["k_uemail"], "player.one@example.com");
        std::string list = prefs.value("k_exchange_record", "");
        // The last digit of the seconds is left open, because the game's clock moves on from
        // 10:00:00 while the script plays.
        EXPECT_EQ(list.rfind("2024/03/01 10:00:0", 0), 0u) << list;
        // A stamp such as 2024/03/01 10:00:03 has 19 characters. Comparing everything after it
        // also catches a second entry in the list.
        EXPECT_EQ(list.substr(19), c.record) << "one request";
        auto ledger = ReadLines(dir.file("data/SaveFiles/ppcRecord.txt"));
        ASSERT_EQ(ledger.size(), 1u);
        EXPECT_NE(ledger[0].find(c.ledger), std::string::npos) << ledger[0];
        // The stamp, count and order keys belong to cash tiers. A gift card takes coins and must
        // leave the tier's stamp unset.
        if (std::string(c.balanceKey) == "bm_PPC") {
            EXPECT_FLOAT_EQ(prefs["bm_PPC"].get<float>(), 0);
            EXPECT_EQ(prefs["k_exc_nw_recrd0"], list.substr(0, 19));
            EXPECT_EQ(prefs["k_exe_nw_recrd_tims_0"], 1);
            EXPECT_EQ(prefs["k_exc_order_indx"], "0");
        } else {
            EXPECT_EQ(prefs["totCore"], 0);
            EXPECT_FALSE(prefs.contains("k_exc_nw_recrd0"));
        }
        std::lock_guard lock(mutex);
        ASSERT_EQ(bodies.size(), 1u) << out;
        auto record = nlohmann::json::parse(bodies[0]);
        EXPECT_EQ(record["subject"], c.subject);
        EXPECT_EQ(record["content"], c.subject);
        EXPECT_EQ(record["email"], "player.one@example.com");
        // The install's private key stays in the store: not in the dump, not in the log.
        EXPECT_TRUE(prefs.contains("k_install_id"));
        EXPECT_FALSE(prefs.contains("k_install_key")) << "dumped";
        std::string secret;
        ASSERT_EQ(RunCommand("sqlite3 " + dir.file("data/prefs.sqlite") +
                                 " \"SELECT value FROM prefs WHERE key = 'k_install_key'\"",
                             secret),
                  0);
        // sqlite3 ends the row with a line break. Left in, the searches below would look for the
        // key plus that break and could miss a printed key.
        secret = secret.substr(0, secret.find('\n'));
        ASSERT_GT(secret.size(), 40u) << "the key is kept";
        EXPECT_EQ(out.find(secret), std::string::npos) << "printed";
        std::ifstream logFile(dir.file("data/hexmerge.log"));
        std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
        // A log that could not be opened would read as empty text, and the search after this would
        // then pass without proving anything.
        EXPECT_FALSE(log.empty());
        EXPECT_EQ(log.find(secret), std::string::npos) << "logged";
    }
}

// Two processes use one data folder in turn: the first dies with its post unanswered, the second
// finds the request in the store. The service then has two equal posts, but the player has one
// debit, one list entry and one ledger line.
TEST_F(EmailEndToEnd, AKillWhileThePostIsAwayLeavesItToTheNextStartWhichSendsItWithTheSameKey) {
    TempDir dir;
    prepareStore(dir, "INSERT OR REPLACE INTO prefs VALUES ('bm_PPC', 1, 200.0);");
    std::ofstream(dir.file("redeem.txt")) << "at 0.9 press close\n"
                                          << "at 1 press showExchangeNew1\n"
                                          << "at 1.5 tap 565 340\n"
                                          << "at 2 type inputFieldEmail abc@example.com\n"
                                          << "at 2.5 type inputFieldConfirmEmail abc@example.com\n"
                                          << "at 3 press submitRedeem\n"
                                          << "at 600 quit\n";
    // The service has the post and holds its answer; the game is killed meanwhile.
    hold = true;
    // With exec the shell turns into the game, so the pid from fork is the game's and SIGKILL hits
    // it, not just a shell around it. The string is built before the fork because the child of a
    // threaded process should not allocate memory.
    std::string command = std::string("exec ") + HEXMERGE_BINARY + " --headless --network on --now \"2024/03/01 10:00:00\"" +
                          " --data-dir " + dir.file("data") + " --set endpoint.feedback=" + server.base() +
                          " --script " + dir.file("redeem.txt") + " >/dev/null 2>&1";
    pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached if execl fails. _exit leaves without running the test program's exit handlers or
        // flushing its copied output buffers a second time.
        _exit(127);
    }
    bool posted = testing_support::PumpUntil([this] { return postsSoFar() > 0; }, [] {});
    kill(game, SIGKILL);
    int status = 0;
    // Reaps the killed game before the next run opens the same data folder, so two processes don't
    // have the store open together.
    waitpid(game, &status, 0);
    // Released before the assertion that may return early, so that stopping the server need not
    // wait for a held answer. The next start's post also has to be answered at once.
    hold = false;
    ASSERT_TRUE(posted) << "the post never came";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed, not ended";

    // The next start sends it again, under the same key: the service can tell it is the same.
    std::string out = run(dir, "--set endpoint.feedback=" + server.base() + " --frames 600 --dump-prefs");
    auto prefs = prefsOf(out);
    // Locked after run has returned: the handler needs the mutex to record the second post.
    std::lock_guard lock(mutex);
    ASSERT_EQ(bodies.size(), 2u) << out;
    EXPECT_EQ(keys[0].size(), 32u);
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_EQ(bodies[1], bodies[0]);
    int kept = 0;
    for (auto& [key, value] : prefs.items()) {
        if (key.rfind("k_exc_outbox.", 0) != 0) continue;
        ++kept;
        // Taken: kept only to ask the desk about, never sent again.
        EXPECT_EQ(value.get<std::string>().substr(0, 9), "v1 0 0 2\n") << key;
    }
    EXPECT_EQ(kept, 1);
    EXPECT_FLOAT_EQ(prefs["bm_PPC"].get<float>(), 0) << "debited once";
    EXPECT_EQ(prefs.value("k_exchange_record", "").substr(19), "|PayPal $200");
    EXPECT_EQ(ReadLines(dir.file("data/SaveFiles/ppcRecord.txt")).size(), 1u);
}

TEST_F(EmailEndToEnd, ATypedLineIsTheRestOfTheScriptLine) {
    TempDir dir;
    run(dir, "--frames 2");
    std::string ignored;
    ASSERT_EQ(RunCommand("sqlite3 " + dir.file("data/prefs.sqlite") +
                             " \"INSERT OR REPLACE INTO prefs VALUES ('novice_guide', 0, 10); "
                             "INSERT OR REPLACE INTO prefs VALUES ('bm_PPC', 1, 250.0);\"",
                         ignored),
              0);
    // A '#' and letters beyond ASCII are typed as written, and the line's end is the text's end.
    std::ofstream(dir.file("type.txt")) << "at 0.9 press close\n" // the sign-in calendar
                                        << "at 1 press showExchangeNew1\n"
                                        << "at 1.5 tap 565 340\n"
                                        << "at 2 type inputFieldEmail zo\u00EB.x#1@example.com\n"
                                        << "at 2.5 type inputFieldConfirmEmail zo\u00EB.x#1@example.com\n"
                                        << "at 3 press submitRedeem\n"
                                        << "at 3.5 quit\n";
    std::string out = run(dir, "--script " + dir.file("type.txt") + " --dump-prefs");
    auto prefs = prefsOf(out);
    EXPECT_EQ(prefs["k_uemail"], "zo\u00EB.x#1@example.com");
    // 250 less the $200 tier leaves 50, so the address was accepted and the submit went through.
    EXPECT_FLOAT_EQ(prefs["bm_PPC"].get<float>(), 50);
    auto log = ReadLines(dir.file("data/hexmerge.log"));
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](auto& l) { return l.find("no active text field") != std::string::npos; }));
}

} // namespace

namespace {

TEST(EmailScript, ATypeLineWithoutTextStopsTheProgramBeforeItStarts) {
    TempDir dir;
    std::ofstream(dir.file("bad.txt")) << "at 1 press showExchangeNew1\nat 2 type inputFieldEmail\n";
    std::string out;
    int status = RunCommand(std::string(HEXMERGE_BINARY) + " --headless --data-dir " + dir.file("data") + " --script " +
                                dir.file("bad.txt") + " 2>&1",
                            out);
    EXPECT_NE(status, 0);
    // The message gives file, line number and the line itself; the type command without text is
    // the second line of the script.
    EXPECT_NE(out.find("bad.txt:2: at 2 type inputFieldEmail"), std::string::npos) << out;
}

} // namespace
