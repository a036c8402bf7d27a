// The preference store: typed values, one transaction per Save, durability and broken files.
#include "support/ProcessState.h"
#include "support/TestWorld.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using testing_support::TempDir;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    void SetUp() override { testing_support::ResetProcessState(); }
    void TearDown() override { testing_support::ResetProcessState(); }
};

TEST_F(PrefsTest, TypedValuesReadBackExactlyAfterReopening) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    const float awkward = 0.1f + 0.2f; // not a short decimal: must come back bit for bit
    PlayerPrefs::SetInt("i", -42);
    PlayerPrefs::SetFloat("f", awkward);
    PlayerPrefs::SetString("s", "héllo | world");
    PlayerPrefs::SetInt("gone", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("i"), -42);
    float f = PlayerPrefs::GetFloat("f");
    EXPECT_EQ(std::memcmp(&f, &awkward, sizeof f), 0);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "héllo | world");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("s", 5), 5) << "a value of another type reads as the fallback";
}

// Runs `body` in a child process that is then killed with SIGKILL, never closing the store.
void runAndKill(const std::function<void()>& body) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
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
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().find("prefs.sqlite.broken-") == 0 &&
            e.path().string().find("-wal") == std::string::npos && e.path().string().find("-shm") == std::string::npos)
            aside = e.path().string();
    ASSERT_FALSE(aside.empty());
    std::ifstream kept(aside);
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(text, "these are somebody's settings, not a database");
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
    PlayerPrefs::SetInt("a", 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    Log::Unsubscribe(token);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Could not store preference value"), std::string::npos);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(PlayerPrefs::Save()) << "the change is still pending and commits later";
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

} // namespace
