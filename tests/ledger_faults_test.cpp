// The ledger under faults: a torn last line, a kill between the balance and its line, a refused
// save that the player is told about and that goes in with the next one.
#include "support/ShellFixture.h"
#include "support/TestWorld.h"

#include "Ppc/PpcManager.h"
#include "Ppc/file/FileManager.h"
#include "engine/PlayerPrefs.h"
#include "engine/Graphic.h"
#include "engine/Log.h"

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;
using testing_support::ReadLines;
using testing_support::ShellFixture;
using testing_support::WorldFixture;

namespace {

// Faults are staged on the real ledger file and store of the test world. Its clock stands at
// 2026/03/01 12:00:00, which is why the expected lines share one time.
class LedgerFaults : public WorldFixture {
protected:
    FileManager& files = FileManager::Instance();
    void TearDown() override {
        // Attached again before the base class tears down, since a test here may have closed and
        // reopened the store.
        files.attachLedger();
        WorldFixture::TearDown();
    }
};

// A piece of a line (a full disk, a kill mid-write) never becomes a line: at start it is cut off
// before the store's own lines go in, and a piece found later is cut off before the next line.
TEST_F(LedgerFaults, ALastLineWithoutItsEndIsCutOffAndLogged) {
    for (bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "at start" : "before the next line");
        fs::remove(files.getFileLocalPath());
        PpcManager::Instance().AddGems(1, PPCCoinFrom::GM); // the file is held from here on
        {
            std::ofstream out(files.getFileLocalPath(), std::ios::binary | std::ios::trunc);
            out << "2026/03/01 11:00:00|Daily|$15\n2026/03/01 11:00:01|TreasureBox|$4."; // cut short
        }
        std::vector<std::string> logged;
        int token = Log::Subscribe([&](LogLevel, const std::string& line) { logged.push_back(line); });
        if (atStart) {
            files.attachLedger();
            EXPECT_EQ(ReadLines(files.getFileLocalPath()), std::vector<std::string>{"2026/03/01 11:00:00|Daily|$15"});
        }
        PpcManager::Instance().AddGems(50, PPCCoinFrom::GM);
        Log::Unsubscribe(token);
        EXPECT_EQ(ReadLines(files.getFileLocalPath()),
                  (std::vector<std::string>{"2026/03/01 11:00:00|Daily|$15", "2026/03/01 12:00:00|GM|50"}));
        bool told = false;
        for (auto& l : logged) told |= l.find("2026/03/01 11:00:01|TreasureBox|$4.") != std::string::npos;
        EXPECT_TRUE(told) << "the piece cut off is logged";
    }
}

// A kill right after the commit, before or after the text append: after the restart the
// ledger holds the change exactly once.
TEST_F(LedgerFaults, AKillBetweenTheBalanceAndItsLineLosesNoLineAndDoublesNone) {
    // false kills before the text reaches the file, so the restart must add the line. true kills
    // after it, before the writer can report back, so the restart must see that the line is
    // already there.
    for (bool appendFirst : {false, true}) {
        fs::remove(files.getFileLocalPath());
        PlayerPrefs::DeleteAll();
        // Each pass starts from an empty file and an empty store on disk, so the totals below are
        // the same for both.
        PlayerPrefs::Save();
        PpcManager::Instance().AddGems(7, PPCCoinFrom::GM); // an earlier, settled change
        // The child works on a copy of this process's memory, so the writer it installs and its
        // death leave the parent's objects as they were.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            PlayerPrefs::SetLineWriter([&](const PlayerPrefs::Line& l) {
                if (appendFirst) {
                    // The inner block closes the stream, which flushes the line to the file before
                    // the kill. Left open, the text could die in the stream's buffer.
                    std::ofstream out(files.getFileLocalPath(), std::ios::app | std::ios::binary);
                    out << l.text << '\n';
                }
                // SIGKILL cannot be caught, so no destructor or exit handler gets to tidy up. The
                // return below is there only for the compiler.
                raise(SIGKILL);
                return false;
            });
            // The same text twice in one second: only the position tells them apart.
            PpcManager::Instance().AddGems(7, PPCCoinFrom::GM);
            // Reached only if the writer was not called. The child then ends normally and the
            // WIFSIGNALED check in the parent fails.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string store = PlayerPrefs::Path();
        // The parent's memory knows only the first 7 coins; the child's change is in the store on
        // disk. Reopening reads it as a restarted game would: 7 + 7 = 14.
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(store));
        files.attachLedger(); // what the start does
        EXPECT_EQ(PpcManager::Instance().GetTotalGems(), 14) << appendFirst;
        auto lines = ReadLines(files.getFileLocalPath());
        EXPECT_EQ(lines, std::vector<std::string>(2, "2026/03/01 12:00:00|GM|7")) << appendFirst;
    }
}

TEST_F(LedgerFaults, ALineTheFileRefusedIsAppendedWithTheNextChange) {
    std::string ledger = files.getFileLocalPath();
    fs::create_directories(ledger); // a folder where the file should be: every append fails
    PpcManager::Instance().AddGems(50, PPCCoinFrom::GM);
    EXPECT_EQ(PlayerPrefs::PendingLines().size(), 1u) << "kept in the store";
    // Works because the folder is empty; the path is then free for a real file.
    fs::remove(ledger);
    // A cash change this time: the waiting coin line must still go in first, so the ledger keeps
    // the order of the changes.
    PpcManager::Instance().savePPC(1.5f, PPCCoinFrom::Daily);
    EXPECT_EQ(ReadLines(ledger),
              (std::vector<std::string>{"2026/03/01 12:00:00|GM|50", "2026/03/01 12:00:00|Daily|$1.5"}));
    EXPECT_TRUE(PlayerPrefs::PendingLines().empty());
}

// The descriptors this process holds on `path`.
std::vector<int> openOn(const std::string& path) {
    std::vector<int> fds;
    std::error_code ec;
    // The links there hold resolved absolute paths, so the wanted path is resolved the same way
    // before comparing.
    std::string want = fs::canonical(path, ec).string();
    for (auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        // Linux adds " (deleted)" to the link of a file that was removed or replaced, so a
        // descriptor left on the old file does not match.
        if (fs::read_symlink(e.path(), linkError).string() == want) fds.push_back(std::stoi(e.path().filename()));
    }
    return fds;
}

// One open file from line to line; a file that someone else replaced, cut or removed in
// between is followed, never written behind its back.
TEST_F(LedgerFaults, TheFileStaysOpenFromLineToLineAndFollowsWhatOthersDoToIt) {
    std::string ledger = files.getFileLocalPath();
    auto& ppc = PpcManager::Instance();
    ppc.AddGems(1, PPCCoinFrom::GM);
    auto held = openOn(ledger);
    ASSERT_EQ(held.size(), 1u) << "kept open after its line";
    ppc.AddGems(2, PPCCoinFrom::GM);
    EXPECT_EQ(openOn(ledger), held) << "the same descriptor, not a new one per line";
    EXPECT_EQ(ReadLines(ledger), (std::vector<std::string>{"2026/03/01 12:00:00|GM|1", "2026/03/01 12:00:00|GM|2"}));

    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> after;
    } cases[] = {
        {"replaced by a new file",
         [&] {
             std::ofstream(ledger + ".new", std::ios::binary) << "2026/02/01 10:00:00|Daily|$15\n";
             fs::rename(ledger + ".new", ledger);
         },
         {"2026/02/01 10:00:00|Daily|$15", "2026/03/01 12:00:00|GM|3"}},
        {"cut short mid-line in place",
         [&] { std::ofstream(ledger, std::ios::binary) << "2026/02/01 10:00:00|Daily|$15\n2026/02/01 10:0"; },
         {"2026/02/01 10:00:00|Daily|$15", "2026/03/01 12:00:00|GM|3"}},
        {"removed", [&] { fs::remove(ledger); }, {"2026/03/01 12:00:00|GM|3"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        ppc.AddGems(3, PPCCoinFrom::GM);
        EXPECT_EQ(ReadLines(ledger), c.after);
        EXPECT_EQ(openOn(ledger).size(), 1u);
        EXPECT_TRUE(PlayerPrefs::PendingLines().empty());
    }
}

class SaveRefusedInPlay : public ShellFixture {};

TEST_F(SaveRefusedInPlay, ThePlayerIsToldAndTheChangeGoesInWithTheNextSave) {
    build();
    auto& ppc = PpcManager::Instance();
    ppc.AddGems(10, PPCCoinFrom::GM);
    std::string ledger = FileManager::Instance().getFileLocalPath();
    ASSERT_EQ(ReadLines(ledger).size(), 1u);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(PlayerPrefs::Path().c_str(), &other), SQLITE_OK);
    // A second connection holds the exclusive lock, so the game's next save is refused as busy.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    ppc.AddGems(20, PPCCoinFrom::GM);
    GameObject* tip = root->Find("GameTip");
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_EQ(tip->Find("TipText")->GetComponent<Text>()->text, PpcManager::kNotSavedTip);
    EXPECT_EQ(ReadLines(ledger).size(), 1u) << "no line for a change the store did not keep";
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // This save carries the refused 20 along with the new 5, and their lines follow in the order
    // the changes were made.
    ppc.AddGems(5, PPCCoinFrom::GM);
    EXPECT_EQ(ReadLines(ledger), (std::vector<std::string>{"2026/03/01 12:00:00|GM|10", "2026/03/01 12:00:00|GM|20",
                                                           "2026/03/01 12:00:00|GM|5"}));
    std::string store = PlayerPrefs::Path();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(store));
    // Read from the reopened store, so 10 + 20 + 5 is what reached the disk and not just what was
    // in memory.
    EXPECT_EQ(ppc.GetTotalGems(), 35);
}

} // namespace

namespace {

// Coins stop at the ends of their kind instead of wrapping round; the line records what was
// added, so the ledger still sums to the balance.
TEST_F(LedgerFaults, CoinsStopAtTheLargestBalanceAndTheLineSaysWhatWasAdded) {
    std::vector<std::string> errors;
    int token = Log::Subscribe([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    struct Case {
        int start, add, after;
        const char* line;
    } cases[] = {
        {2147483647 - 5, 100, 2147483647, "2026/03/01 12:00:00|GM|5"},
        {2147483647, 1, 2147483647, "2026/03/01 12:00:00|GM|0"},
        {-2147483647 - 1 + 3, -10, -2147483647 - 1, "2026/03/01 12:00:00|GM|-3"},
    };
    for (auto& c : cases) {
        fs::remove(files.getFileLocalPath());
        errors.clear();
        PlayerPrefs::SetInt("totCore", c.start);
        PpcManager::Instance().AddGems(c.add, PPCCoinFrom::GM);
        EXPECT_EQ(PpcManager::Instance().GetTotalGems(), c.after) << c.start << " + " << c.add;
        EXPECT_EQ(ReadLines(files.getFileLocalPath()), std::vector<std::string>{c.line});
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("would pass the largest balance"), std::string::npos) << errors[0];
    }
    Log::Unsubscribe(token);
}

} // namespace
