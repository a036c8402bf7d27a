// Starts that must stop with a clear message, and a store the game must read whatever it holds.
#include "support/TestWorld.h"

#include "Ppc/file/PpcProperties.h"

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::ReadLines;
using testing_support::RunCommand;
using testing_support::TempDir;

namespace {

// Starts the game in the background, its output into `out`; the process id comes back.
pid_t spawn(const std::string& args, const std::string& out) {
    // The shell's `exec` makes the game take over the shell's process, so the returned id is the
    // game's own: a SIGKILL reaches the game and not a shell around it, and waitFor reads the
    // game's exit code.
    std::string command = "exec " + std::string(HEXMERGE_BINARY) + " " + args + " >'" + out + "' 2>&1";
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. `_exit` skips the exit handlers and stream flushes copied
        // from the test process, which would otherwise run a second time here; 127 is the shell's
        // own code for a command that could not be run.
        _exit(127);
    }
    return pid;
}

// Waits for the process to end, up to `seconds`; its exit code, or -1 when it had to be killed.
int waitFor(pid_t pid, double seconds) {
    // The steady clock keeps the deadline right even if the system time is changed during the
    // wait.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs, so the loop ends as soon as the
    // child has been reaped and `status` is filled.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            // This second wait blocks until the killed child is gone, so no zombie is left and its
            // locks are released before the caller goes on.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A death by signal also gives -1, so a crash cannot pass for one of the exit codes the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives the bytes unchanged, for exact comparison; a file that cannot be opened reads as an empty
// string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Builds a run that ends by itself after two frames, with stderr joined to the output so that
// messages can be searched. `extra` comes last: several tests repeat --frames or --network there
// to replace the values set here.
std::string game(const std::string& dataDir, const std::string& extra = "") {
    return std::string(HEXMERGE_BINARY) + " --headless --frames 2 --network off --data-dir '" + dataDir + "' " + extra +
           " 2>&1";
}

TEST(StartFaults, ASecondCopyOnTheSameDataFolderRefusesToStart) {
    TempDir dir;
    // The first copy's lock, held the way the game holds it.
    int fd = ::open(dir.file("hexmerge.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes a lock that is already taken fail the test at once instead of hanging it.
    // flock ties the lock to this opening of the file, so the game's own opening of the same file
    // conflicts with it.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    std::string out;
    int status = RunCommand(game(dir.path()), out);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("another copy of the game"), std::string::npos) << out;
    EXPECT_NE(out.find(dir.path()), std::string::npos) << "names the folder: " << out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("prefs.sqlite"))) << "the second copy touched no store";
    ::close(fd);
    // The lock file is still on disk but nobody holds its lock now: the lock decides, not the
    // presence of the file.
    EXPECT_EQ(RunCommand(game(dir.path()), out), 0) << out;
}

// A read-only mount is used because root, which the mount needs, would pass straight through
// permission bits on an ordinary folder.
TEST(StartFaults, AReadOnlyDataFolderSaysSoAndStops) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a read-only tmpfs";
    TempDir dir;
    if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "cannot mount a tmpfs";
    std::string out;
    // The first run fills the folder while it can still be written, so the second one meets an
    // existing store that it cannot write to, not an empty folder.
    EXPECT_EQ(RunCommand(game(dir.path()), out), 0) << out;
    // MS_REMOUNT changes the flags of the mount in place; the files the first run left there stay.
    ASSERT_EQ(::mount("tmpfs", dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
    int status = RunCommand(game(dir.path()), out);
    ::umount2(dir.path().c_str(), MNT_DETACH);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("read-only"), std::string::npos) << out;
}

TEST(StartFaults, RowsThatAreNotOursAndBadTextDoNotStopTheStartOrTheDump) {
    TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("prefs.sqlite").c_str(), &db), SQLITE_OK);
    // SQLite accepts NULL in a primary key that is not an INTEGER one, so the first row is valid
    // to the database though it names no setting. The last row holds the bytes 41 ff 42 as text,
    // and ff cannot occur in UTF-8.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
                           "INSERT INTO prefs VALUES (NULL, 0, 5);"
                           "INSERT INTO prefs VALUES ('totCore', 0, 77);"
                           "INSERT INTO prefs VALUES ('inviteCode', 2, CAST(x'41ff42' AS TEXT));",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::string out;
    EXPECT_EQ(RunCommand(game(dir.path(), "--dump-prefs"), out), 0) << out;
    EXPECT_NE(out.find("\"totCore\": 77"), std::string::npos) << out;
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, standing where the ff byte
    // was. The literal is split before "B" because B is also a hex digit and would be read as part
    // of the \xBD escape.
    EXPECT_NE(out.find("\"inviteCode\": \"A\xEF\xBF\xBD" "B\""), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(dir.file("prefs.sqlite"))) << "the store was not set aside";
}

TEST(StartFaults, AStoreThatCannotBeReadGoesAsideWithItsLedgerAndThePlayerIsTold) {
    TempDir dir;
    std::string out;
    // A normal run first, so that the folder holds a real store, which is then overwritten with
    // bytes that are no SQLite file.
    ASSERT_EQ(RunCommand(game(dir.path(), "--set seed=3"), out), 0) << out;
    fs::create_directories(dir.file("SaveFiles"));
    std::ofstream(dir.file("SaveFiles/ppcRecord.txt")) << "2026/01/02 10:00:00|Daily|$1.5\n";
    std::ofstream(dir.file("prefs.sqlite"), std::ios::binary | std::ios::trunc) << std::string(5000, '\x17');

    ASSERT_EQ(RunCommand(game(dir.path()), out), 0) << out;
    const std::string named = "prefs.sqlite.broken-";
    size_t at = out.find(named);
    ASSERT_NE(at, std::string::npos) << out;
    at += named.size();
    // Takes the run of digits and hyphens after the name: from "broken-12-34 and" it would take
    // "12-34". The checks below look for the ledger under the same stamp, so the two files set
    // aside can be matched to each other.
    const std::string stamp = out.substr(at, out.find_first_not_of("0123456789-", at) - at);
    EXPECT_NE(out.find("Your progress could not be read"), std::string::npos) << out;
    EXPECT_NE(out.find(dir.file("SaveFiles/ppcRecord.txt.broken-" + stamp)), std::string::npos)
        << "names where the old ledger is: " << out;
    EXPECT_EQ(readAll(dir.file("SaveFiles/ppcRecord.txt.broken-" + stamp)), "2026/01/02 10:00:00|Daily|$1.5\n");
    EXPECT_FALSE(fs::exists(dir.file("SaveFiles/ppcRecord.txt"))) << "no old payouts over a new balance";
    // The unreadable store is moved byte for byte, not repaired or emptied.
    EXPECT_EQ(readAll(dir.file("prefs.sqlite.broken-" + stamp)), std::string(5000, '\x17'));
    // The log file has it too, for a window that closed before it was read.
    bool logged = false;
    for (auto& line : ReadLines(dir.file("hexmerge.log"))) logged |= line.find("could not be read") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(StartFaults, ADeletedLockFileDoesNotLetASecondCopyIn) {
    TempDir dir;
    // The frame count is far beyond what the test lasts, so the first game is still running when
    // the second one starts; it is ended by the kill below.
    pid_t first = spawn("--headless --frames 100000000 --network off --data-dir '" + dir.path() + "'",
                        dir.file("first.txt"));
    // Waits at most 500 x 20 ms, ten seconds, for the store to appear, the sign that the first
    // copy has got past its start.
    for (int i = 0; i < 500 && !fs::exists(dir.file("prefs.sqlite")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(dir.file("hexmerge.lock")));
    // Removing the name leaves the first game's lock on the now nameless file. A second game that
    // creates a new hexmerge.lock can lock that one freely, so the lock on this file alone cannot
    // keep it out.
    fs::remove(dir.file("hexmerge.lock"));
    std::string out;
    int status = RunCommand(game(dir.path()), out);
    // The first game is ended before the checks, so a failing one does not leave it running in the
    // background.
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("another copy of the game"), std::string::npos) << out;
}

TEST(StartFaults, ADataFolderTheSystemRefusesStopsWithAMessage) {
    TempDir dir;
    // Each link points to the other, so resolving either never arrives at a folder and the system
    // gives up with an error. A link may be made before its target exists, which is why the first
    // call works.
    fs::create_symlink(dir.file("loop-b"), dir.file("loop-a"));
    fs::create_symlink(dir.file("loop-a"), dir.file("loop-b"));
    std::ofstream(dir.file("plain-file")) << "x";
    // Each added part is short, so only the total length, past Linux's limit of 4,096 bytes, is
    // what the system refuses.
    std::string deep = dir.path();
    while (deep.size() < 4200) deep += "/folder";
    struct Case {
        const char* name;
        std::string folder;
    } cases[] = {
        {"a name over 255 bytes", dir.file(std::string(300, 'n'))},
        {"a path over 4,096 bytes", deep},
        {"a loop of links", dir.file("loop-a/data")},
        {"a file where the folder should be", dir.file("plain-file")},
        {"a folder below a file", dir.file("plain-file/data")},
    };
    for (auto& c : cases) {
        std::string out;
        // All five cases must end the same way: status 1 and a message that speaks of the data
        // folder, whichever error the system gave.
        EXPECT_EQ(RunCommand(game(c.folder), out), 1) << c.name << ": " << out;
        EXPECT_NE(out.find("data folder"), std::string::npos) << c.name << ": " << out;
    }
}

TEST(StartFaults, OutsideFilesThatNeverEndOrAreNoFilesAreRefused) {
    TempDir dir;
    // Nobody writes to this pipe, so an ordinary open for reading would block for ever, while
    // /dev/zero opens at once but has no end.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    struct Case {
        const char* name;
        std::string command;
        // The two options differ: a refused --check-config ends with 1, a refused --settings with
        // 2.
        int status;
        const char* said;
    } cases[] = {
        {"--check-config of a device", std::string(HEXMERGE_BINARY) + " --check-config /dev/zero 2>&1", 1,
         "not a regular file"},
        {"--check-config of a pipe", std::string(HEXMERGE_BINARY) + " --check-config " + dir.file("pipe") + " 2>&1", 1,
         "not a regular file"},
        {"--settings of a device", game(dir.file("data"), "--settings /dev/zero"), 2, "not a regular file"},
        {"--settings of a pipe", game(dir.file("data"), "--settings " + dir.file("pipe")), 2, "not a regular file"},
    };
    for (auto& c : cases) {
        std::string out;
        // `timeout` ends a hung game after 60 seconds with status 124, which matches no expected
        // status, so a hang shows as a failure of its case.
        EXPECT_EQ(RunCommand("timeout 60 " + c.command, out), c.status) << c.name << ": " << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << c.name << ": " << out;
    }
    // A pipe as the cached reward document: the start goes on with the built-in one.
    fs::create_directories(dir.file("data/SaveFiles"));
    // The name comes from the game's own CONFIG_FILE, so the pipe lies where the game looks for
    // the cached document even if that name changes.
    std::string cached = dir.file("data/SaveFiles/" + PpcProperties::Instance().CONFIG_FILE + ".xml");
    ASSERT_EQ(::mkfifo(cached.c_str(), 0644), 0);
    std::string out;
    // Unlike the files given on the command line, this one does not stop the start: the status is
    // 0, yet the refusal is still reported.
    EXPECT_EQ(RunCommand("timeout 60 " + game(dir.file("data")), out), 0) << out;
    EXPECT_NE(out.find("not a regular file"), std::string::npos) << out;
}

TEST(StartFaults, AWriteLockTakenDuringPlayStopsTheGameInsteadOfFreezingIt) {
    TempDir dir;
    pid_t pid = spawn("--headless --bot --seed 5 --frames 100000000 --network off --data-dir '" + dir.path() + "'",
                      dir.file("out.txt"));
    // Once the bot has played a while, another program takes the store's write lock.
    for (int i = 0; i < 500 && !fs::exists(dir.file("SaveFiles/ppcRecord.txt")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("prefs.sqlite").c_str(), &other), SQLITE_OK);
    // The game may be in the middle of a write itself; SQLite then retries for up to five seconds
    // instead of failing the next statement at once.
    sqlite3_busy_timeout(other, 5000);
    // BEGIN IMMEDIATE takes the write lock straight away without changing anything. Other
    // connections may still read, but none can write until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is held for the whole wait, so the game has to give up by itself; if it froze,
    // waitFor would kill it and return -1, not 1.
    int status = waitFor(pid, 120);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    std::string out = readAll(dir.file("out.txt"));
    // Shows the last 3,000 characters only. The size is tested first because subtracting from a
    // smaller unsigned size would wrap round.
    EXPECT_EQ(status, 1) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_NE(out.find("locked by another program"), std::string::npos);
    EXPECT_NE(out.find("start the game again"), std::string::npos);
}

} // namespace

namespace {

// Looks through all depths of the folder and compares the file name alone, not the path above it.
// With the error code, a folder that cannot be opened gives an empty list instead of an exception.
std::vector<std::string> named(const std::string& folder, const std::string& part) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path().string());
    return out;
}

// Read without starting the game, whose start is what is tested.
std::string storedCoins(const std::string& folder) {
    sqlite3* db = nullptr;
    std::string coins;
    if (sqlite3_open((folder + "/prefs.sqlite").c_str(), &db) == SQLITE_OK) {
        // The key is the primary key, so at most one row comes back. A missing row or a NULL value
        // leaves the string empty, which the caller asserts against.
        sqlite3_exec(
            db, "SELECT value FROM prefs WHERE key = 'totCore';",
            [](void* out, int, char** v, char**) {
                *static_cast<std::string*>(out) = v[0] ? v[0] : "";
                // Any other value would make sqlite3_exec abort the query.
                return 0;
            },
            &coins, nullptr);
    }
    // Closed after a failed open as well, since SQLite usually hands back a handle even then;
    // closing a null one does nothing.
    sqlite3_close(db);
    return coins;
}

// A ledger of another length than the store wrote is never played on in silence: a copy of
// each is kept, the player is told, the store's balances stay, and the next start is quiet.
TEST(StartFaults, ALedgerThatDoesNotMatchItsStoreIsToldAndBothAreKept) {
    struct Case {
        const char* what;
        // Brings the store and the ledger out of step after the second play; `backup` is the store
        // as it was after the first.
        std::function<void(TempDir&, const std::string& backup)> change;
    } cases[] = {
        {"a store restored from an older backup",
         [](TempDir& dir, const std::string& backup) { fs::copy_file(backup, dir.file("prefs.sqlite"),
                                                                     fs::copy_options::overwrite_existing); }},
        {"a ledger cut by a line",
         [](TempDir& dir, const std::string&) {
             std::string ledger = dir.file("SaveFiles/ppcRecord.txt");
             std::string text = readAll(ledger);
             // Starting at size - 2 passes over the final newline and finds the one before the
             // last line. For "a\nb\n" that is index 1, so the erase from 2 leaves "a\n"; with a
             // single line rfind gives npos, npos + 1 is 0, and everything goes.
             text.erase(text.rfind('\n', text.size() - 2) + 1);
             std::ofstream(ledger, std::ios::binary | std::ios::trunc) << text;
         }},
        {"a ledger added to",
         [](TempDir& dir, const std::string&) {
             std::ofstream(dir.file("SaveFiles/ppcRecord.txt"), std::ios::app) << "2026/01/01 00:00:00|GM|$500\n";
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string out;
        const std::string play = "--bot --frames 3000 --set seed=4 --network on";
        ASSERT_EQ(RunCommand(game(dir.path(), play), out), 0) << out;
        EXPECT_EQ(out.find("does not match"), std::string::npos) << "a clean start is quiet: " << out;
        // Taken between the two plays, so that putting it back later pairs an older store with the
        // ledger of both plays.
        fs::copy_file(dir.file("prefs.sqlite"), dir.file("backup.sqlite"));
        ASSERT_EQ(RunCommand(game(dir.path(), play), out), 0) << out;
        c.change(dir, dir.file("backup.sqlite"));
        // Read after the change, because the first case replaces the store: what must survive the
        // next start is the balance that start finds.
        const std::string coins = storedCoins(dir.path());
        ASSERT_FALSE(coins.empty());

        ASSERT_EQ(RunCommand(game(dir.path()), out), 0) << out;
        EXPECT_NE(out.find("The balance history does not match your saved progress"), std::string::npos) << out;
        auto stores = named(dir.path(), "prefs.sqlite.unmatched-");
        auto ledgers = named(dir.path(), "ppcRecord.txt.unmatched-");
        ASSERT_EQ(stores.size(), 1u) << out;
        ASSERT_EQ(ledgers.size(), 1u) << out;
        EXPECT_NE(out.find(stores[0]), std::string::npos) << "says where: " << out;
        EXPECT_EQ(storedCoins(dir.path()), coins) << "the store's balance stays";
        // The start that reported the mismatch must also have settled it, or the player would be
        // told again at every start.
        ASSERT_EQ(RunCommand(game(dir.path()), out), 0) << out;
        EXPECT_EQ(out.find("does not match"), std::string::npos) << "told once: " << out;
    }
}

} // namespace

namespace {

TEST(StartFaults, ABalanceStoredAsTextSetsTheStoreAsideAndIsTold) {
    TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("prefs.sqlite").c_str(), &db), SQLITE_OK);
    // Elsewhere in these tests totCore is stored with type 0 and a number. Here it has type 2 and
    // a text, and although '1000' would convert to a number, the game is expected to set the whole
    // store aside, the sound TotelLevel row included.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
                           "INSERT INTO prefs VALUES ('totCore', 2, '1000'), ('TotelLevel', 0, 9);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::string out;
    ASSERT_EQ(RunCommand(game(dir.path()), out), 0) << out;
    EXPECT_NE(out.find("its value of \"totCore\" cannot be read"), std::string::npos) << out;
    EXPECT_EQ(named(dir.path(), "prefs.sqlite.broken-").size(), 1u) << out;
}

} // namespace

namespace {

// A named pipe where the game writes a file is refused by name, never waited on for ever:
// the files of the data folder let the game play on, the files asked for on the command line
// end the run with status 1.
TEST(StartFaults, APipeForAnyFileIsRefusedByNameAndNothingHangs) {
    struct Case {
        const char* what;
        const char* pipe; // in the data folder
        // DIR stands for the data folder, whose path is not known until the loop makes it.
        std::string extra;
        int status;
        const char* said;
    } cases[] = {
        {"the log", "hexmerge.log", "", 0, "cannot open the log file"},
        {"the plugin's record", "plugin.jsonl", "", 0, "cannot append to"},
        {"the ledger", "SaveFiles/ppcRecord.txt", "--bot --frames 3000 --network on", 0, "appendLineData ERR"},
        {"a screenshot", "shot.png", "--screenshot DIR/shot.png", 1, "cannot save the screenshot"},
        {"a script's shot", "shot.png", "--script DIR/shot.txt --frames 60", 1, "cannot save the screenshot"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // mkfifo makes no parent folders, so the ledger's pipe needs this one in place first.
        fs::create_directories(dir.file("SaveFiles"));
        ASSERT_EQ(::mkfifo(dir.file(c.pipe).c_str(), 0644), 0);
        // Written for every case but used only by the last, whose --script names it.
        std::ofstream(dir.file("shot.txt")) << "at 0.1 shot " << dir.file("shot.png") << "\nat 0.2 quit\n";
        std::string extra = c.extra;
        // Replaces the first DIR alone, which is enough while no case uses it twice.
        if (auto at = extra.find("DIR"); at != std::string::npos) extra.replace(at, 3, dir.path());
        std::string out;
        EXPECT_EQ(RunCommand("timeout 60 " + game(dir.path(), extra), out), c.status) << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        EXPECT_NE(out.find(dir.file(c.pipe)), std::string::npos) << "names it: " << out;
        EXPECT_NE(out.find("not a regular file"), std::string::npos) << out;
    }
    // Exporting the configuration takes no data folder, so it is run outside the table with a
    // command of its own.
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("config.xml").c_str(), 0644), 0);
    std::string out;
    EXPECT_EQ(RunCommand("timeout 60 " + std::string(HEXMERGE_BINARY) + " --export-config " + dir.file("config.xml") +
                             " 2>&1",
                         out),
              1);
    EXPECT_NE(out.find(dir.file("config.xml") + ": it is not a regular file"), std::string::npos) << out;
}

} // namespace

namespace {

// The data folder moved away while the bot plays: the game stops at its next save with a
// message, and makes no new folder in its place.
TEST(StartFaults, ADataFolderRemovedWhilePlayingStopsTheGame) {
    TempDir dir;
    // A folder below the temporary one, so it can be renamed within the same file system while
    // out.txt, which lies beside it, keeps its path.
    const std::string data = dir.file("data");
    pid_t pid = spawn("--headless --bot --frames 100000000 --network on --data-dir '" + data + "'", dir.file("out.txt"));
    // Up to 3,000 x 10 ms, thirty seconds, for the first ledger line; from then on the game is
    // known to be saving into the folder.
    for (int i = 0; i < 3000 && !fs::exists(data + "/SaveFiles/ppcRecord.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(data + "/SaveFiles/ppcRecord.txt")) << readAll(dir.file("out.txt"));
    // Files already open move along with the folder, so writes through them would go on
    // succeeding; the game has to notice that the path itself no longer leads there.
    fs::rename(data, dir.file("moved"));
    EXPECT_EQ(waitFor(pid, 60), 1);
    const std::string out = readAll(dir.file("out.txt"));
    EXPECT_NE(out.find("hexmerge: the data folder " + data + "/ was removed or replaced"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(data)) << "no folder made anew in its place";
}

} // namespace

namespace {

// What a start that cannot go on says: what is wrong, with its name, and what to do.
TEST(StartFaults, AStartThatCannotGoOnSaysWhatIsWrongAndWhatToDo) {
    struct Case {
        const char* what;
        // Null when the case is about the command line alone.
        const char* folder; // made in the data folder before the start
        std::string extra;
        int status;
        const char* said;
    } cases[] = {
        {"a network mode that is none", nullptr, "--network banana", 2, "--network takes auto, on or off, not \"banana\""},
        {"a lock file that is a folder", "hexmerge.lock", "", 1, "hexmerge.lock\" is not a regular file"},
        {"a journal index that is a folder", "prefs.sqlite-shm", "", 1, "prefs.sqlite-shm is not a regular file"},
        {"a journal that is a folder", "prefs.sqlite-wal", "", 1, "prefs.sqlite-wal is not a regular file"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string out;
        // Without this run the folder cases would test a first start, not one with a store that
        // could be lost.
        ASSERT_EQ(RunCommand(game(dir.path()), out), 0) << out; // a store with its progress
        if (c.folder) {
            // The run above leaves a lock file, and a folder cannot be made over a plain file. For
            // a journal file that is not there, remove does nothing and reports no error.
            fs::remove(dir.file(c.folder));
            fs::create_directories(dir.file(c.folder));
        }
        EXPECT_EQ(RunCommand("timeout 60 " + game(dir.path(), c.extra), out), c.status) << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        // SQLite's own wording for a store it cannot write, "attempt to write a readonly
        // database", would hide the real cause, so it must not appear.
        EXPECT_EQ(out.find("readonly"), std::string::npos) << out;
    }
}

} // namespace
