// The preference store under faults: which files are set aside (and why), which stop the start and
// are left alone, rows that are not ours, values that cannot be stored, locks, lines committed with values.
#include "support/SmallDisk.h"
#include "support/TestWorld.h"

#include "Ppc/file/FileManager.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;
using testing_support::SmallDisk;
using testing_support::TempDir;

namespace {

// Reads the bytes untranslated, so two results can be compared to show that a file was left as it
// was. A path that cannot be opened gives an empty string, not a failure, so two missing files
// would compare equal.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Runs statements over a connection of its own, beside the store if that is open, and creates the
// file if there is none. The ASSERTs leave only this helper: after a failure the calling test
// carries on, marked as failed.
void sql(const std::string& path, const std::string& text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    ASSERT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    sqlite3_close(db);
}

// Matches the mark that Open puts between a file's name and its stamp. A journal set aside along
// with its file carries the same mark and would be counted too, so a count of one holds only where
// no journal went aside. Subfolders are not searched.
std::vector<std::string> brokenCopies(const std::string& folder) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".broken-") != std::string::npos) out.push_back(e.path().string());
    return out;
}

// Gives each test a folder of its own and collects the error lines logged while it runs. The store
// is reached through static calls, so its state outlives a test: TearDown has to close it and put
// the writer back, or the next test would start with what this one left.
class StoreFaults : public ::testing::Test {
protected:
    // Declared before path, whose initializer calls it: members are initialized in the order of
    // their declaration.
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    // Filled by the log callback with Error lines only. Tests that count lines for one step clear
    // it just before that step.
    std::vector<std::string> errors;
    int token = 0;
    void SetUp() override {
        // The callback holds this, so the subscription must end before the fixture is destroyed;
        // the token is what ends it.
        token = Log::Subscribe([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
    }
    void TearDown() override {
        Log::Unsubscribe(token);
        // Comes while dir still exists, since members are destroyed only after TearDown, and after
        // the unsubscribe, so a line logged by the close no longer reaches errors.
        PlayerPrefs::Close();
        // The writers here die with the test: the game's ledger takes the lines again, as it
        // does from its start (a later test in this process appends through it).
        FileManager::Instance().attachLedger();
    }
};

// Open returns true in every case here. What tells them apart is whether a broken copy and one
// error line appear, or the old rows are still there.
TEST_F(StoreFaults, OnlyAFileThatIsNotOursIsSetAside) {
    struct Case {
        const char* name;
        // An empty string means that no SQL is run and a file of zero bytes is made instead.
        std::string setup; // SQL run on the file before the open
        bool setAside;
    } cases[] = {
        {"a zero-byte file", "", true},
        {"our store", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);"
                      "INSERT INTO prefs VALUES ('kept', 0, 9);",
         false},
        {"another program's tables", "CREATE TABLE songs (title TEXT);", true},
        {"a prefs table that is not ours", "CREATE TABLE prefs (name TEXT, colour TEXT);", true},
        {"a ledger table that is not ours",
         "CREATE TABLE prefs (key TEXT, type INTEGER, value); CREATE TABLE ledger (x INTEGER);", true},
    };
    for (auto& c : cases) {
        // A new folder for each case, so the count of broken copies starts at zero.
        TempDir d;
        std::string p = d.file("prefs.sqlite");
        if (!c.setup.empty()) {
            sql(p, c.setup);
        } else {
            std::ofstream(p).close();
        }
        errors.clear();
        EXPECT_TRUE(PlayerPrefs::Open(p)) << c.name;
        EXPECT_EQ(brokenCopies(d.path()).size(), c.setAside ? 1u : 0u) << c.name;
        EXPECT_EQ(errors.size(), c.setAside ? 1u : 0u) << c.name;
        if (std::string(c.name) == "our store") {
            EXPECT_EQ(PlayerPrefs::GetInt("kept"), 9);
        }
        // A save must work in both outcomes: into the fresh store that replaced a foreign file,
        // and into the existing table when the file was kept.
        PlayerPrefs::SetInt("fresh", 1);
        EXPECT_TRUE(PlayerPrefs::Save()) << c.name;
        PlayerPrefs::Close();
    }
}

// Damages a store that is still recognisable by its header, so the first bytes alone cannot reveal
// it.
TEST_F(StoreFaults, ACorruptStoreIsSetAside) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    // 400 values of 200 characters make at least 80,000 bytes, so the 20,000 bytes of junk written
    // below land well inside the file.
    for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("k" + std::to_string(i), std::string(200, 'x'));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    // Moves whatever a journal might hold into the file and empties it. Otherwise good pages in
    // the journal could hide the damage done to the file.
    sql(path, "PRAGMA wal_checkpoint(TRUNCATE);");
    {
        // Scribble over the pages after the header: the file still says it is a database.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // With pages of 4096 bytes this is 100 bytes into the second page. The junk covers offsets
        // 4196 to 24195, which reaches into the sixth page and leaves the first one whole.
        f.seekp(4096 + 100);
        std::string junk(20000, '\x5a');
        f.write(junk.data(), std::streamsize(junk.size()));
    }
    // Succeeds because a new, empty store takes the place of the damaged one; the missing k1 below
    // shows that nothing was carried over.
    EXPECT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(brokenCopies(dir.path()).size(), 1u);
    EXPECT_FALSE(PlayerPrefs::HasKey("k1"));
}

TEST_F(StoreFaults, ALockedStoreIsWaitedForThenLeftUntouched) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("coins", 120);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    // Read after the close, when the journal has been folded in, so these bytes are the whole
    // store.
    std::string before = readAll(path);

    // Another program holds the file in exclusive locking mode with a write under way.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The exclusive mode matters: in WAL mode BEGIN EXCLUSIVE alone would still let others read.
    // Here the open can do neither.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto started = std::chrono::steady_clock::now();
    // The second argument is the longest wait in milliseconds. The check below asks for 0.25 s
    // rather than the full 0.3 s, which leaves some slack for how the wait is timed.
    EXPECT_FALSE(PlayerPrefs::Open(path, 300));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GE(waited, 0.25) << "the lock is waited for";
    EXPECT_NE(PlayerPrefs::OpenError().find("locked"), std::string::npos) << PlayerPrefs::OpenError();
    EXPECT_TRUE(brokenCopies(dir.path()).empty());
    // Nothing was written in the transaction, so after the rollback the file must match the
    // earlier bytes exactly.
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(readAll(path), before);

    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 120) << "progress survives the lock";
}

// The table is declared without NOT NULL, and SQLite then accepts NULL even in a text primary key.
// Eight rows go in: 'coins' and 'name' can be read, and the other six fail for a missing key, a
// value that does not fit its type, an unknown type 9, or a number above 2147483647.
TEST_F(StoreFaults, ARowThatIsNotOursIsSkippedAndLogged) {
    // An older or foreign writer left rows our table would refuse.
    sql(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
              "INSERT INTO prefs VALUES (NULL, 0, 5);"
              "INSERT INTO prefs VALUES ('coins', 0, 7);"
              "INSERT INTO prefs VALUES ('int as text', 0, 'seven');"
              "INSERT INTO prefs VALUES ('float as null', 1, NULL);"
              "INSERT INTO prefs VALUES ('odd type', 9, 1);"
              "INSERT INTO prefs VALUES ('too big', 0, 99999999999);"
              "INSERT INTO prefs VALUES ('blob', 2, x'00ff');"
              "INSERT INTO prefs VALUES ('name', 2, 'Ann');");
    ASSERT_TRUE(PlayerPrefs::Open(path));
    // Bad rows alone do not make the file foreign or damaged, so it stays in place.
    EXPECT_TRUE(brokenCopies(dir.path()).empty());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ann");
    EXPECT_EQ(PlayerPrefs::Entries().size(), 2u);
    // One line reports all six rows together, not one line for each.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("skipped 6 row"), std::string::npos) << errors[0];
    // The looser table is kept as it is and must still take a changed value.
    PlayerPrefs::SetInt("coins", 8);
    EXPECT_TRUE(PlayerPrefs::Save());
}

TEST_F(StoreFaults, ANonFiniteValueIsRefusedAndLaterSavesGoOn) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetFloat("bm_PPC", 1.5f);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Each of the three values is tried twice: on a key that has a value, which must stay 1.5, and
    // on a key that does not exist, which must not come into being.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        errors.clear();
        PlayerPrefs::SetFloat("bm_PPC", bad);
        // A stored NaN would fail here as well, since NaN compares unequal to everything.
        EXPECT_EQ(PlayerPrefs::GetFloat("bm_PPC"), 1.5f);
        EXPECT_EQ(errors.size(), 1u);
        PlayerPrefs::SetFloat("new", bad);
        EXPECT_FALSE(PlayerPrefs::HasKey("new"));
    }
    PlayerPrefs::SetInt("totCore", 30);
    EXPECT_TRUE(PlayerPrefs::Save()) << "a refused value blocks nothing";
    PlayerPrefs::Close();
    // The values so far came from memory; reopening shows that the file holds the same.
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetFloat("bm_PPC"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("totCore"), 30);
}

// Lines ride in the transaction of their values and reach the writer only after the commit.
TEST_F(StoreFaults, LinesAreCommittedWithTheirValuesAndHandedOverAfterAKill) {
    // In both cases the child dies before a writer has returned true, so the store still counts
    // the line as pending and the next open has to hand it over.
    struct Case {
        const char* name;
        bool writeBeforeKill; // the kill comes after the writer took the line
    } cases[] = {{"kill before the line is written", false}, {"kill after the line is written", true}};
    for (auto& c : cases) {
        TempDir d;
        std::string p = d.file("prefs.sqlite");
        // The kill must end a whole process so that no close or destructor runs. The store is
        // closed at this point in each round, which matters because an SQLite connection must not
        // be carried across a fork.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            PlayerPrefs::Open(p);
            bool write = c.writeBeforeKill;
            PlayerPrefs::SetLineWriter([write](const PlayerPrefs::Line&) {
                // Dies inside the writer, after the commit but before the answer. Returning false
                // in the other case tells the store that the line was not taken.
                if (write) raise(SIGKILL);
                return false;
            });
            PlayerPrefs::SetInt("coins", 50);
            PlayerPrefs::QueueLine("t|GM|50", 0);
            PlayerPrefs::Save();
            // Killed without a Close, so the commit has to be recovered from whatever files are on
            // disk.
            raise(SIGKILL);
            // Keeps the child from running on into the parent's checks should the signal not end
            // it.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // The child must have died of a signal; an ordinary exit would mean that the kill was not
        // what ended it.
        ASSERT_TRUE(WIFSIGNALED(status)) << c.name;

        std::vector<std::string> handed;
        // Set before the open, because the open itself hands over the lines left from the last
        // run: handed is checked below with no save in between.
        PlayerPrefs::SetLineWriter([&](const PlayerPrefs::Line& l) {
            handed.push_back(l.text);
            return true;
        });
        ASSERT_TRUE(PlayerPrefs::Open(p)) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 50) << c.name;
        // The whole list is compared, so a line handed over twice would fail as well as one that
        // was lost.
        EXPECT_EQ(handed, std::vector<std::string>{"t|GM|50"}) << c.name;
        EXPECT_TRUE(PlayerPrefs::PendingLines().empty());
        PlayerPrefs::Close(); // with nothing else to save
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // Counts the rows directly in the file, past the store's own view of them. The query gives
        // one row even for an empty table, so the step must return SQLITE_ROW.
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM ledger;", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 0) << "written lines leave the store by the close: " << c.name;
        sqlite3_finalize(st);
        sqlite3_close(db);
        // Emptied so that only what the second open hands over is seen.
        handed.clear();
        ASSERT_TRUE(PlayerPrefs::Open(p));
        EXPECT_TRUE(handed.empty()) << "a line taken once is not handed over again: " << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 50);
        PlayerPrefs::Close();
    }
}

// Follows one line through a refused save and the next good one: it stays queued, and it goes out
// ahead of the line queued after it.
TEST_F(StoreFaults, ARefusedSaveKeepsItsLinesFromTheWriter) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    std::vector<std::string> handed;
    PlayerPrefs::SetLineWriter([&](const PlayerPrefs::Line& l) {
        handed.push_back(l.text);
        return true;
    });
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The store is already open here. In WAL mode this lock stops its writes but not its reads, so
    // it is the save that fails.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::QueueLine("t|GM|10", 0);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(handed.empty()) << "no line for a change the store did not keep";
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The refused value and line are still pending, so the next save commits both lines at once
    // and the writer gets them in the order they were queued.
    PlayerPrefs::SetInt("coins", 15);
    PlayerPrefs::QueueLine("t|GM|5", 10);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(handed, (std::vector<std::string>{"t|GM|10", "t|GM|5"}));
}

// Neither condition says anything about the file's content, so the open must fail with a message
// instead of setting a good store aside or starting a new one.
TEST_F(StoreFaults, AFullDiskOrReadOnlyFolderStopsTheOpenAndLeavesTheFile) {
    struct Case {
        const char* name;
        bool existing; // a store with progress is already there
        bool readOnly;
        // Text that must occur somewhere in OpenError, not the whole message.
        const char* said;
    } cases[] = {
        {"full disk, no store yet", false, false, "full"},
        {"read-only folder with a store", true, true, "read-only"},
    };
    for (auto& c : cases) {
        SmallDisk disk;
        // Without the mount there is no disk to fill. The skip leaves the whole test, not just
        // this case.
        if (!disk.mounted) GTEST_SKIP() << "needs root to mount a small tmpfs";
        std::string p = disk.dir.file("prefs.sqlite");
        std::string before;
        if (c.existing) {
            // The store is made while the disk still accepts writes and closed before its bytes
            // are read, so the later comparison covers the complete file.
            ASSERT_TRUE(PlayerPrefs::Open(p));
            PlayerPrefs::SetInt("TotelLevel", 12);
            ASSERT_TRUE(PlayerPrefs::Save());
            PlayerPrefs::Close();
            before = readAll(p);
        }
        if (c.readOnly) {
            ASSERT_TRUE(disk.readOnly());
        } else {
            disk.fill();
        }
        errors.clear();
        EXPECT_FALSE(PlayerPrefs::Open(p)) << c.name;
        EXPECT_NE(PlayerPrefs::OpenError().find(c.said), std::string::npos) << c.name << ": " << PlayerPrefs::OpenError();
        EXPECT_TRUE(brokenCopies(disk.dir.path()).empty()) << c.name;
        if (c.existing) {
            EXPECT_EQ(readAll(p), before) << c.name;
        }
    }
}

// Shows that a refused save loses nothing: its value and its line wait in memory and go in with
// the next save that works.
TEST_F(StoreFaults, ADiskFullDuringPlayKeepsTheChangesPendingUntilThereIsRoom) {
    SmallDisk disk;
    if (!disk.mounted) GTEST_SKIP() << "needs root to mount a small tmpfs";
    std::string p = disk.dir.file("prefs.sqlite");
    std::vector<std::string> handed;
    PlayerPrefs::SetLineWriter([&](const PlayerPrefs::Line& l) {
        handed.push_back(l.text);
        return true;
    });
    ASSERT_TRUE(PlayerPrefs::Open(p));
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::QueueLine("t|GM|10", 0);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Done only after one good save, so the store is open and in use when the room runs out.
    disk.fill();
    bool refused = false;
    // The WAL may still have room for a page or two: write until the disk says no.
    for (int i = 0; i < 200 && !refused; ++i) {
        PlayerPrefs::SetString("big" + std::to_string(i), std::string(8000, 'b'));
        PlayerPrefs::QueueLine("t|GM|" + std::to_string(i), 0);
        refused = !PlayerPrefs::Save();
    }
    ASSERT_TRUE(refused);
    // Lines of successful saves were handed over at once. If round 3 is the first refused, handed
    // holds the coins line and those of rounds 0 to 2, four in all, and the save after unfill
    // makes it five.
    size_t handedBefore = handed.size();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](auto& l) { return l.find("Could not store preference value") != std::string::npos; }));
    disk.unfill();
    ASSERT_TRUE(PlayerPrefs::Save()) << "the pending changes go in once there is room";
    EXPECT_EQ(handed.size(), handedBefore + 1);
    // Counts the pending value that has just been saved, so the comparison after reopening shows
    // that it reached the file and not only memory.
    auto keys = PlayerPrefs::Entries().size();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(p));
    EXPECT_EQ(PlayerPrefs::Entries().size(), keys);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
}

} // namespace

namespace {

// Looks at the file through a read-only connection, so the check itself cannot change it. A failed
// open or query, or a result without rows, gives an empty string. The first column must not be
// NULL, because its text is assigned as a C string.
std::string firstRow(const std::string& path, const char* query) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, query, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // Comes after the text was copied, since SQLite frees that text with the statement.
        // Finalizing a statement that was never prepared does nothing.
        sqlite3_finalize(st);
    }
    // Needed after a failed open too, as SQLite usually returns a handle even then.
    sqlite3_close(db);
    return out;
}

// A store of our own with enough rows to span many pages.
void fillStore(const std::string& path, int rows) {
    // A failure here ends only this helper; the calling test goes on.
    ASSERT_TRUE(PlayerPrefs::Open(path));
    for (int i = 0; i < rows; ++i) PlayerPrefs::SetString("k" + std::to_string(i), std::string(100, 'a'));
    ASSERT_TRUE(PlayerPrefs::Save());
    // The close folds the journal in, so callers can cut, copy or replace the file as the complete
    // store.
    PlayerPrefs::Close();
}

} // namespace

// Every case starts from a good store of 300 rows, spoils the closed file, and expects Open to
// succeed with a fresh store and a reason that fits the damage.
TEST_F(StoreFaults, AStoreThatCannotBeUsedIsSetAsideAndSaysWhy) {
    struct Case {
        const char* name;
        // Receives the path of a closed store and must leave a file there for Open to judge.
        std::function<void(const std::string&)> spoil;
        const char* reason;
    } cases[] = {
        {"zero bytes", [](const std::string& p) { fs::resize_file(p, 0); }, "empty"},
        {"cut short", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 3); }, "malformed"},
        {"random bytes",
         [](const std::string& p) {
             std::string junk(8192, '\0');
             // A fixed pattern, the same on every run: the first bytes are 13, 151 and 38. They do
             // not match SQLite's file header, so the file is refused as no database at all.
             for (size_t i = 0; i < junk.size(); ++i) junk[i] = char((i * 7919 + 13) % 251);
             std::ofstream(p, std::ios::binary | std::ios::trunc) << junk;
         },
         "not a database"},
        {"another program's database with our table names",
         [](const std::string& p) {
             // Removed first so that the new file has nothing of our store. The table has our
             // exact columns, so only the application id tells it apart; a store with the same
             // table and no id set is accepted in the first test.
             fs::remove(p);
             sql(p, "PRAGMA application_id=1234; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
                    " type INTEGER NOT NULL, value NOT NULL);");
         },
         "another program"},
    };
    for (auto& c : cases) {
        TempDir d;
        std::string p = d.file("prefs.sqlite");
        fillStore(p, 300);
        c.spoil(p);
        ASSERT_TRUE(PlayerPrefs::Open(p)) << c.name;
        // Describes what the latest Open set aside: path, reason and stamp. After an open that set
        // nothing aside the path is empty, as checked further down.
        const auto& aside = PlayerPrefs::SetAside();
        EXPECT_NE(aside.reason.find(c.reason), std::string::npos) << c.name << ": " << aside.reason;
        EXPECT_EQ(aside.path, p + ".broken-" + aside.stamp) << c.name;
        EXPECT_TRUE(fs::exists(aside.path)) << c.name;
        EXPECT_FALSE(PlayerPrefs::HasKey("k1")) << c.name;
        // Saved and read back through a second open, which shows that the replacement is itself
        // recognised as ours and not set aside in turn.
        PlayerPrefs::SetInt("fresh", 1);
        EXPECT_TRUE(PlayerPrefs::Save()) << c.name;
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(p)) << c.name;
        EXPECT_TRUE(PlayerPrefs::SetAside().path.empty()) << "the fresh store is ours: " << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1) << c.name;
        PlayerPrefs::Close();
    }
}

TEST_F(StoreFaults, TwoStoresSetAsideInTheSameSecondKeepBothCopies) {
    // With the clock set to one moment, both opens would give their copies the same stamp. The
    // second must find another name and not overwrite the first copy.
    Clock::Set(DateTime::FromCivil(2026, 5, 1, 12, 0, 0));
    std::string first, second;
    for (std::string* aside : {&first, &second}) {
        // Replaces the fresh store left by the round before with text that is no database. The
        // pointer's value makes the text differ between the two rounds.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a store at all, " << aside;
        ASSERT_TRUE(PlayerPrefs::Open(path));
        *aside = PlayerPrefs::SetAside().path;
        PlayerPrefs::Close();
    }
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
}

// Players may copy just the one file, so a clean close has to leave nothing in the side files.
TEST_F(StoreFaults, TheJournalIsFoldedInAtCloseSoTheFileAloneIsTheWholeStore) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("TotelLevel", 40);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::exists(path + "-wal")) << "the journal is kept while the game runs";
    PlayerPrefs::Close();
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_FALSE(fs::exists(path + "-shm"));
    // A backup of the file alone, taken after the game closed, holds everything.
    TempDir backup;
    // Only the main file is copied; opening it in another folder proves that it needs nothing from
    // beside the original.
    fs::copy_file(path, backup.file("prefs.sqlite"));
    ASSERT_TRUE(PlayerPrefs::Open(backup.file("prefs.sqlite")));
    EXPECT_EQ(PlayerPrefs::GetInt("TotelLevel"), 40);
}

TEST_F(StoreFaults, AFreshStoreIsMovedInWholeInTheJournalsModeAndMarkedAsOurs) {
    // What a kill left of an earlier build is not used: the build starts again.
    std::ofstream(path + ".new", std::ios::binary) << "half a store";
    ASSERT_TRUE(PlayerPrefs::Open(path));
    // The leftover must neither be taken for the store nor stay behind after the open.
    EXPECT_FALSE(fs::exists(path + ".new"));
    // Asked over a second connection: WAL mode is recorded in the file itself, so this shows what
    // was stored and not just a setting of the store's own connection.
    EXPECT_EQ(firstRow(path, "PRAGMA journal_mode;"), "wal");
    // SQLite reports the id in decimal, hence the conversion before comparing.
    EXPECT_EQ(firstRow(path, "PRAGMA application_id;"), std::to_string(0x48784d67));
    // The inner query sorts the names, so the joined text does not depend on the order in which
    // the tables were created.
    EXPECT_EQ(firstRow(path, "SELECT group_concat(name) FROM (SELECT name FROM sqlite_schema WHERE type = 'table'"
                             " ORDER BY name);"),
              "ledger,line_file_end,prefs");
    EXPECT_EQ(firstRow(path, "PRAGMA integrity_check;"), "ok");
}

TEST_F(StoreFaults, AJournalAReaderStillNeedsAtCloseIsKeptAndNothingIsLost) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("TotelLevel", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Another program reading the store holds the journal's first commit: the close cannot fold
    // what came after it.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT value FROM prefs WHERE key = 'TotelLevel';", -1, &st, nullptr),
              SQLITE_OK);
    // One step without a reset or finalize keeps the read transaction open, which pins the reader
    // to the commit where the value is 1.
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // This second commit lies in the journal beyond the reader's point. A checkpoint cannot reset
    // a journal that is still being read, so the close has to leave it on disk.
    PlayerPrefs::SetInt("TotelLevel", 40);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    EXPECT_GT(fs::file_size(path + "-wal"), 0u) << "the journal still holds what the file lacks";
    EXPECT_EQ(sqlite3_column_int(st, 0), 1) << "the reader still sees its own moment";
    // Ends the read only after the close has been checked; finalizing earlier would let the close
    // fold everything in.
    sqlite3_finalize(st);
    sqlite3_close(reader);

    // The 40 comes from the journal left beside the file, which the new open must read along with
    // it.
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("TotelLevel"), 40);
}

// Builds a mismatch from two halves that are each sound: a file from before the new key, and a
// journal page of rows from after it. Read together, a row for 'added' exists with no entry in the
// index.
TEST_F(StoreFaults, AStoreRestoredBesideANewerJournalIsSetAside) {
    fillStore(path, 3); // one page of rows, one page of their index
    TempDir backup;
    fs::copy_file(path, backup.file("prefs.sqlite"));
    // The game plays on and is killed. A new key reaches the file by a checkpoint (its row and
    // its index entry); a later change of a value leaves only the rows' page in the journal.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PlayerPrefs::Open(path);
        PlayerPrefs::SetString("added", "x");
        PlayerPrefs::Save();
        sqlite3* other = nullptr;
        sqlite3_open(path.c_str(), &other);
        // Puts the row and the index entry of 'added' into the file and empties the journal, so
        // the journal's next content is only the change to k0.
        sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        PlayerPrefs::SetString("k0", "changed");
        PlayerPrefs::Save();
        // A close would fold the journal in and remove it; the kill leaves it on disk for the
        // restored file to meet.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // With an empty journal the restored backup would simply be a valid older store, and the test
    // would prove nothing.
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
    // The backup comes back without the journal that now sits beside it.
    fs::copy_file(backup.file("prefs.sqlite"), path, fs::copy_options::overwrite_existing);
    // SQLite's quick check does not compare index content with the table's rows, which is exactly
    // where this damage lies. The open needs a fuller check to notice it.
    ASSERT_EQ(firstRow(path, "PRAGMA quick_check;"), "ok") << "the quick check misses this";

    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_NE(PlayerPrefs::SetAside().reason.find("corrupt"), std::string::npos) << PlayerPrefs::SetAside().reason;
    EXPECT_FALSE(PlayerPrefs::HasKey("added"));
    PlayerPrefs::Close();
    EXPECT_EQ(firstRow(path, "PRAGMA integrity_check;"), "ok");
}

TEST_F(StoreFaults, AWriteLockHeldElsewhereStopsTheOpen) {
    fillStore(path, 3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the write lock only, and others can still read. The open must therefore ask for the
    // right to write, or it would succeed here and every later save would fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(PlayerPrefs::Open(path, 200));
    EXPECT_NE(PlayerPrefs::OpenError().find("locked by another program"), std::string::npos)
        << PlayerPrefs::OpenError();
    EXPECT_TRUE(brokenCopies(dir.path()).empty());
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same file opens normally once the lock is gone, with its rows intact.
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_TRUE(PlayerPrefs::HasKey("k2"));
}

// A single refused save can be a passing lock. Only kLockRefusalsToStop of them in a row set
// LockLost, so the flag is checked as still false before each refusal and as true after the last.
TEST_F(StoreFaults, RepeatedRefusalsForALockDuringPlaySayTheStoreIsLost) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    auto started = std::chrono::steady_clock::now();
    for (int i = 1; i <= PlayerPrefs::kLockRefusalsToStop; ++i) {
        EXPECT_FALSE(PlayerPrefs::LockLost()) << i;
        // A new value each round, so every save has a change to write and really meets the lock.
        PlayerPrefs::SetInt("coins", i);
        EXPECT_FALSE(PlayerPrefs::Save()) << i;
    }
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(PlayerPrefs::LockLost());
    // The same wording as for a lock met at the open, though this store did open.
    EXPECT_NE(PlayerPrefs::OpenError().find("locked by another program"), std::string::npos);
    // Each save used to wait 2 s for the lock, the frame frozen meanwhile.
    EXPECT_LT(waited, 1.5);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The last value of coins is still pending, so this save commits it and clears the state with
    // no further SetInt.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::LockLost()) << "a save that goes through ends the count";
}

// A fault of the file is no lock, and saves it keeps refusing say that the folder cannot be
// written; one save that goes through ends the count.
TEST_F(StoreFaults, SavesRefusedForAnotherReasonThanALockSayTheFolderCannotBeWritten) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    // The prefs table replaced under the store by one that refuses every row.
    sql(path, "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
              " value NOT NULL CHECK (0));");
    // Counted apart from lock refusals: WritesFailing turns true after the last round while
    // LockLost stays false.
    for (int i = 1; i <= PlayerPrefs::kWriteRefusalsToStop; ++i) {
        EXPECT_FALSE(PlayerPrefs::WritesFailing()) << i;
        PlayerPrefs::SetInt("coins", i);
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    EXPECT_FALSE(PlayerPrefs::LockLost());
    EXPECT_TRUE(PlayerPrefs::WritesFailing());
    EXPECT_NE(PlayerPrefs::OpenError().find("the data folder " + dir.path() + "/ cannot be written"), std::string::npos)
        << PlayerPrefs::OpenError();
    // With a table that accepts rows again, the pending value goes in and the count ends.
    sql(path, "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
              " value NOT NULL);");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::WritesFailing());
}

namespace {

// The length of the line file once every committed line is in goes with each commit that
// carries lines, and outlives the process; a commit without lines leaves it.
TEST_F(StoreFaults, EachCommitOfLinesRecordsTheLengthTheLineFileReaches) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetLineFileEnd({}); // the writer stays away: lines wait in the store
    // Returning false keeps both lines in the store, so they can still be counted after the
    // reopen.
    PlayerPrefs::SetLineWriter([](const PlayerPrefs::Line&) { return false; });
    EXPECT_EQ(PlayerPrefs::LineFileEnd(), (PlayerPrefs::LineFileLength{0, 0}));
    // The file is taken to be 100 bytes long with 4 lines in it.
    PlayerPrefs::SetLineFileEnd({100, 4});
    PlayerPrefs::SetInt("totCore", 5);
    // The second argument is where the line starts. This one has 6 characters and a newline, 7
    // bytes, so the next starts at 107; that one takes 12 and a newline, 13 bytes, and ends at
    // 120.
    PlayerPrefs::QueueLine("t|GM|5", 100);
    PlayerPrefs::QueueLine("t|Daily|$1.5", 107);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("novice_guide", 3); // no line
    ASSERT_TRUE(PlayerPrefs::Save());
    // 120 bytes and 4 + 2 = 6 lines. The save of novice_guide carried no line, so it must not have
    // changed this.
    const PlayerPrefs::LineFileLength want{100 + 7 + 13, 6};
    EXPECT_EQ(PlayerPrefs::LineFileEnd(), want);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::LineFileEnd(), want);
    EXPECT_EQ(PlayerPrefs::PendingLines().size(), 2u);

    // Text where a number belongs: the next open must set the file aside and not take the length
    // as 0.
    sql(path, "UPDATE line_file_end SET bytes = 'many';");
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_FALSE(PlayerPrefs::SetAside().path.empty()) << "a record that cannot be read is a damaged store";
}

} // namespace

namespace {

// A file set aside keeps its journal as it was: the checks fold none of it into the file, and
// the journal goes aside with it, byte for byte.
TEST_F(StoreFaults, AFileSetAsideKeepsItsJournalUnchanged) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    int keep = 1;
    // SQLite would normally fold the journal in and delete it when the last connection closes.
    // This setting keeps the journal file and the next one stops the fold, so a filled journal
    // survives the close.
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Automatic checkpoints are off as well, or the 500 rows could reach the file before the
    // close.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE songs (title TEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                           " INSERT INTO songs SELECT 'song ' || i FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Taken after the builder's connection is closed and before the store looks at the file, so
    // any byte changed later comes from the open.
    const std::string file = readAll(path), journal = readAll(path + "-wal");
    ASSERT_GT(journal.size(), 4096u) << "the rows are in the journal only";

    ASSERT_TRUE(PlayerPrefs::Open(path));
    const std::string aside = PlayerPrefs::SetAside().path;
    ASSERT_FALSE(aside.empty());
    // Compared inside EXPECT_TRUE, so a failure prints the message and not thousands of raw bytes.
    EXPECT_TRUE(readAll(aside) == file) << "the file as it was";
    EXPECT_TRUE(readAll(aside + "-wal") == journal) << "its journal as it was";
}

} // namespace

namespace {

// A balance row that cannot be read as its kind is damage, never a balance read as 0 and
// written over: the file goes aside. Other rows that are not ours are only skipped.
TEST_F(StoreFaults, ABalanceThatCannotBeReadIsADamagedStore) {
    struct Case {
        const char* name;
        // Key, type and value as SQL text. The numbers sit at the edges: 2147483647 is the largest
        // int and must be read, one more must not, and 1e39 lies above the largest float, about
        // 3.4e38.
        const char* row;
        bool setAside;
    } cases[] = {
        {"coins stored as text", "('totCore', 2, '1000')", true},
        {"coins of an integer type holding text", "('totCore', 0, 'x')", true},
        {"coins past the largest int", "('totCore', 0, 2147483648)", true},
        {"cash past the largest float", "('bm_PPC', 1, 1e39)", true},
        {"cash stored as a whole number", "('bm_PPC', 0, 12)", true},
        {"coins that read", "('totCore', 0, 2147483647)", false},
        {"a row without a key", "(NULL, 0, 5)", false},
    };
    // Names the balance keys, each with a value whose C++ type gives the kind expected: an int for
    // totCore, a float for bm_PPC. A whole number 12 under bm_PPC is therefore damage. It has to
    // be set before Open, which does the checking.
    PlayerPrefs::SetVitalKeys({{"totCore", 0}, {"bm_PPC", 0.0f}});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        std::string file = d.file("prefs.sqlite");
        sql(file, std::string("CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
                              "INSERT INTO prefs VALUES ") + c.row + ";");
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(!PlayerPrefs::SetAside().path.empty(), c.setAside) << PlayerPrefs::SetAside().reason;
        if (c.setAside) {
            EXPECT_NE(PlayerPrefs::SetAside().reason.find("cannot be read"), std::string::npos);
        }
        PlayerPrefs::Close();
    }
    // The keys outlive this test, so they are cleared; otherwise later opens in the same process
    // would judge rows by them.
    PlayerPrefs::SetVitalKeys({});
}

} // namespace

namespace {

// A save that finds its file unlinked or its folder replaced commits nothing more, says so
// and writes no line: nothing goes beside the files of whatever took the folder's place.
TEST_F(StoreFaults, AStoreUnlinkedOrAFolderReplacedStopsTheSaves) {
    for (bool replaceFolder : {false, true}) {
        SCOPED_TRACE(replaceFolder ? "the folder replaced" : "the file unlinked");
        TempDir d;
        // The store lies one level below the temporary folder, so its own folder can be renamed
        // and a new one put in its place.
        const std::string folder = d.file("data"), file = folder + "/prefs.sqlite";
        fs::create_directories(folder);
        std::vector<std::string> written;
        PlayerPrefs::SetLineWriter([&](const PlayerPrefs::Line& l) {
            written.push_back(l.text);
            return true;
        });
        ASSERT_TRUE(PlayerPrefs::Open(file));
        PlayerPrefs::SetInt("totCore", 1);
        // Commits 1 with no line queued, so written must still be empty at the end.
        ASSERT_TRUE(PlayerPrefs::Save());
        if (replaceFolder) {
            // The open handle follows the renamed folder, while the path now leads to a new, empty
            // one. A commit would still succeed, but not at the path the store was opened by.
            fs::rename(folder, d.file("moved"));
            fs::create_directories(folder); // a second copy's folder, say
        } else {
            // On POSIX systems an open file lives on without a name, so a commit could report
            // success for data that vanishes at the close.
            fs::remove(file);
        }
        PlayerPrefs::SetInt("totCore", 2);
        PlayerPrefs::QueueLine("t|GM|1", 0);
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(PlayerPrefs::StoreGone());
        EXPECT_NE(PlayerPrefs::OpenError().find("was removed or replaced while the game was running"), std::string::npos)
            << PlayerPrefs::OpenError();
        // The line belongs to a change that was not committed, so the writer must not see it.
        EXPECT_TRUE(written.empty());
        PlayerPrefs::Close();
        // Checks only the replaced folder; after a plain unlink, files may remain in the original
        // one.
        EXPECT_TRUE(fs::is_empty(folder) || !replaceFolder) << "nothing was written into the new folder";
        if (replaceFolder) {
            // The moved store has the last value saved before the move, 1 and not 2, and a new
            // Open clears StoreGone.
            ASSERT_TRUE(PlayerPrefs::Open(d.file("moved/prefs.sqlite")));
            EXPECT_EQ(PlayerPrefs::GetInt("totCore"), 1);
            EXPECT_FALSE(PlayerPrefs::StoreGone());
            PlayerPrefs::Close();
        }
    }
}

} // namespace
