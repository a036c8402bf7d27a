// The preference store: typed values, one transaction per Save, durability and broken files.
#include "support/ProcessState.h"
#include "support/StoreOnDisk.h"
#include "support/TestWorld.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"


#include <sqlite3.h>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using testing_support::TempDir;

namespace {

// Runs the preference store against a real SQLite file in a temporary directory and judges it from
// outside: by what PlayerPrefs reads back, by what the file itself holds and by what reaches the
// log. The store is reached through static calls, so the fixture resets the process state around
// each test to keep one test's store out of the next. A set value can be read at once but reaches
// the file only with a commit, made by Save, by SaveNow or by the end of the outermost batch.
// Refusals are provoked by a second SQLite connection that holds the lock.
class PrefsTest : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay below dir: members are initialised in declaration order, and this one calls
    // dir.file.
    std::string path = dir.file("prefs.sqlite");
    void SetUp() override { testing_support::ResetProcessState(); }
    void TearDown() override { testing_support::ResetProcessState(); }
};

// The tests take -1 to mean that the key is not in the file, so none of them may store -1 and
// check it this way.
int onDisk(const std::string& path, const std::string& key) { return testing_support::StoredIntOnDisk(path, key); }

TEST_F(PrefsTest, TypedValuesReadBackExactlyAfterReopening) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    const float awkward = 0.1f + 0.2f; // not a short decimal: must come back bit for bit
    PlayerPrefs::SetInt("i", -42);
    PlayerPrefs::SetFloat("f", awkward);
    PlayerPrefs::SetString("s", "héllo | world");
    PlayerPrefs::SetInt("gone", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Deleted only after a save has stored it, so the second save has to remove a stored value and
    // not merely drop a pending one.
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("i"), -42);
    float f = PlayerPrefs::GetFloat("f");
    // Compares the bytes, because a tolerance would hide a float that had been rounded through
    // text.
    EXPECT_EQ(std::memcmp(&f, &awkward, sizeof f), 0);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "héllo | world");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("s", 5), 5) << "a value of another type reads as the fallback";
}

// Runs `body` in a child process that is then killed with SIGKILL, never closing the store.
void runAndKill(const std::function<void()>& body) {
    // The child works on a copy of this process's memory, so whatever it does to the store can
    // reach the parent only through the file.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to flush or
        // close the store. The _exit below matters only if raise fails; the child then ends
        // normally and the WIFSIGNALED check fails.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    // Waits for the child's death before the caller opens the same file, so the two never use it
    // at the same time.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_F(PrefsTest, SavedValuesSurviveAKillAndUnsavedOnesDoNot) {
    runAndKill([&] {
        PlayerPrefs::Open(path);
        PlayerPrefs::SetInt("saved", 1);
        PlayerPrefs::Save();
        PlayerPrefs::SetInt("unsaved", 2);
    });
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PrefsTest, AFileThatIsNoStoreIsKeptAsideAndAFreshStoreStarts) {
    {
        // The inner block closes the stream, which puts the text on disk before Open looks at the
        // file.
        std::ofstream out(path);
        out << "these are somebody's settings, not a database";
    }
    std::vector<std::string> lines;
    int token = Log::Subscribe([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) lines.push_back(line);
    });
    EXPECT_TRUE(PlayerPrefs::Open(path));
    Log::Unsubscribe(token);
    PlayerPrefs::SetInt("fresh", 3);
    EXPECT_TRUE(PlayerPrefs::Save());

    std::string aside;
    // The name's ending after "broken-" is not known here, so the directory is searched by prefix.
    // Names with -wal or -shm are SQLite's side files and would not hold the original text.
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().find("prefs.sqlite.broken-") == 0 &&
            e.path().string().find("-wal") == std::string::npos && e.path().string().find("-shm") == std::string::npos)
            aside = e.path().string();
    ASSERT_FALSE(aside.empty());
    std::ifstream kept(aside);
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(text, "these are somebody's settings, not a database");
    // Exactly one error is expected, and it has to name the file that was kept, so that its owner
    // can find it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(aside), std::string::npos) << lines[0];
}

TEST_F(PrefsTest, ARefusedSaveSaysSoAndKeepsTheChangesPending) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // A second connection holds the write lock, so our commit cannot happen.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<std::string> lines;
    int token = Log::Subscribe([&](LogLevel, const std::string& line) { lines.push_back(line); });
    // Has to differ from the committed 1: setting the same value again leaves nothing to write,
    // and the save would have nothing to be refused.
    PlayerPrefs::SetInt("a", 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    Log::Unsubscribe(token);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Could not store preference value"), std::string::npos);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(PlayerPrefs::Save()) << "the change is still pending and commits later";
    PlayerPrefs::Close();
    // Reopened so that the 2 has to come from the file and not from the values held in memory.
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

// Saves inside a batch wait for its end and make one commit there; nothing reaches the file
// before. A value set to what it is already costs no commit at all.
TEST_F(PrefsTest, SavesInsideABatchMakeOneCommitAtItsEnd) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Later checks count from this number, so the commits made up to here do not matter.
    auto commits = PlayerPrefs::Commits();

    PlayerPrefs::BeginBatch();
    PlayerPrefs::SetInt("a", 2);
    // Inside a batch true does not mean stored: the file still holds 1 for "a" until the outermost
    // EndBatch.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::BeginBatch(); // a nested one ends without committing
    PlayerPrefs::SetInt("b", 3);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::EndBatch());
    EXPECT_EQ(onDisk(path, "a"), 1);
    EXPECT_EQ(onDisk(path, "b"), -1);
    EXPECT_EQ(PlayerPrefs::Commits(), commits);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 3) << "the program reads its own writes meanwhile";
    EXPECT_TRUE(PlayerPrefs::EndBatch());
    EXPECT_EQ(onDisk(path, "a"), 2);
    EXPECT_EQ(onDisk(path, "b"), 3);
    EXPECT_EQ(PlayerPrefs::Commits(), commits + 1);

    PlayerPrefs::BeginBatch();
    PlayerPrefs::SetInt("a", 4);
    PlayerPrefs::Save();
    // SaveNow commits although the batch is still open. That is the second commit since the
    // baseline, and the EndBatch after it adds none.
    EXPECT_TRUE(PlayerPrefs::SaveNow()) << "the app going to the background";
    EXPECT_EQ(onDisk(path, "a"), 4);
    EXPECT_TRUE(PlayerPrefs::EndBatch());
    EXPECT_EQ(PlayerPrefs::Commits(), commits + 2) << "nothing was left for the batch's end";

    // "a" already is 4 in the file, so only the new "s" gives this save something to commit.
    PlayerPrefs::SetInt("a", 4);
    PlayerPrefs::SetString("s", "x");
    PlayerPrefs::SetString("s", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
    auto settled = PlayerPrefs::Commits();
    PlayerPrefs::SetInt("a", 4);
    PlayerPrefs::SetString("s", "x");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::Commits(), settled) << "values as they were: nothing to write";
    PlayerPrefs::SetFloat("f", 0.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    // 0.0f == -0.0f is true, so a store that compared floats with == would skip this write and the
    // count would stop at settled + 1.
    PlayerPrefs::SetFloat("f", -0.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::Commits(), settled + 2) << "-0 is another float";
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    // The fallback is positive, so a missing key would fail here too.
    EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("f", 1)));
}

// The commit at a batch's end can be refused like any other: it says so, and its changes wait
// for the next save.
TEST_F(PrefsTest, ARefusedCommitAtABatchsEndKeepsItsChanges) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    PlayerPrefs::BeginBatch();
    PlayerPrefs::SetInt("a", 7);
    PlayerPrefs::Save();
    // Locked only after the Save inside the batch, so the refusal can come from nowhere but
    // EndBatch.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(PlayerPrefs::EndBatch());
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(onDisk(path, "a"), -1);
    // The batch is over even though its commit was refused: this Save writes the 7 at once instead
    // of waiting for another EndBatch.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(onDisk(path, "a"), 7);
}

} // namespace
