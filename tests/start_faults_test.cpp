// Starts that must stop with a clear message, and a store the game must read whatever it holds.
#include "support/TestWorld.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

using testing_support::RunCommand;
using testing_support::TempDir;

namespace {

std::string game(const std::string& dataDir, const std::string& extra = "") {
    return std::string(HEXMERGE_BINARY) + " --headless --frames 2 --network off --data-dir '" + dataDir + "' " + extra +
           " 2>&1";
}

TEST(StartFaults, ASecondCopyOnTheSameDataFolderRefusesToStart) {
    TempDir dir;
    // The first copy's lock, held the way the game holds it.
    int fd = ::open(dir.file("hexmerge.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    std::string out;
    int status = RunCommand(game(dir.path()), out);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("another copy of the game"), std::string::npos) << out;
    EXPECT_NE(out.find(dir.path()), std::string::npos) << "names the folder: " << out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("prefs.sqlite"))) << "the second copy touched no store";
    ::close(fd);
    EXPECT_EQ(RunCommand(game(dir.path()), out), 0) << out;
}

TEST(StartFaults, AReadOnlyDataFolderSaysSoAndStops) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a read-only tmpfs";
    TempDir dir;
    if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "cannot mount a tmpfs";
    std::string out;
    EXPECT_EQ(RunCommand(game(dir.path()), out), 0) << out;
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
    EXPECT_NE(out.find("\"inviteCode\": \"A\xEF\xBF\xBD" "B\""), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(dir.file("prefs.sqlite"))) << "the store was not set aside";
}

} // namespace
