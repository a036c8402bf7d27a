// The data folder and the ledger file.
#include "support/TestWorld.h"

#include "Ppc/PpcManager.h"
#include "Ppc/file/FileManager.h"
#include "Ppc/file/FileTool.h"
#include "engine/Application.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using testing_support::ReadLines;
using testing_support::WorldFixture;

namespace {

// Checks the data folder and the ledger file against real files under the fixture's own directory.
// Some tests write the ledger's text by hand; others credit an amount through PpcManager, so that
// the line is appended the way the game does it. The result is then read back as a list of models,
// through the line index or as raw lines. Failures show only as text in the fixture's logLines, so
// a test that must see just its own messages clears them first.
class FileManagerTest : public WorldFixture {
protected:
    FileManager& files = FileManager::Instance();
    // Replaces the whole ledger. Binary mode keeps the bytes as given, which the cases with "\r\n"
    // and with an unended last line depend on.
    void writeLedger(const std::string& text) {
        std::ofstream out(files.getFileLocalPath(), std::ios::binary);
        out << text;
    }
    bool logged(const std::string& part) {
        return std::any_of(logLines.begin(), logLines.end(), [&](auto& l) { return l.find(part) != std::string::npos; });
    }
};

TEST_F(FileManagerTest, DataFolderIsCreatedOnFirstUse) {
    std::string expected = dir->path() + "/SaveFiles/";
    // This has to come before the first getter, because asking for the path is what creates the
    // folder.
    EXPECT_FALSE(fs::exists(expected));
    EXPECT_EQ(files.getFilePersistentDataPath(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(files.getFilePersistentDataPath("config_num", ".xml"), expected + "config_num.xml");
    EXPECT_EQ(files.getFilePersistentOrResourceDataPath("config_num", ".xml"), expected + "config_num.xml");
    EXPECT_EQ(files.getFileLocalPath(), expected + "ppcRecord.txt");
    EXPECT_EQ(files.getFileCachePath(), dir->path() + "/cache/SaveFiles/");
}

TEST_F(FileManagerTest, AFirstDailyCreditCreatesTheLedgerWithOneLine) {
    PpcManager::Instance().savePPC(15, PPCCoinFrom::Daily);
    auto models = files.LoadFileForPpcCoinModel();
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].time, "2026/03/01 12:00:00");
    EXPECT_EQ(models[0].from, "Daily");
    // The amount from savePPC is stored with a dollar sign, while the AddGems tests below read
    // back bare numbers such as "7".
    EXPECT_EQ(models[0].ppcCoin, "$15");
}

TEST_F(FileManagerTest, ListingReadsInFileOrderAndStopsAtABrokenLine) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> froms;
        bool error;
    } cases[] = {
        {"empty file", "", {}, false},
        {"extra fields ignored", "t|Daily|$1|x\nt|GM|5\n", {"Daily", "GM"}, false},
        {"line without separators", "t|Daily|$1\nnonsense\nt|GM|5\n", {"Daily"}, true},
        {"two fields", "t|Daily\n", {}, true},
        {"windows line ends", "t|Daily|$1\r\nt|GM|5\r\n", {"Daily", "GM"}, false},
    };
    for (auto& c : cases) {
        // Cleared for each case, or the error logged by the third case would still be found in the
        // last one, which expects none.
        logLines.clear();
        writeLedger(c.text);
        auto models = files.LoadFileForPpcCoinModel();
        std::vector<std::string> froms;
        for (auto& m : models) froms.push_back(m.from);
        // In the third case the well-formed GM line after "nonsense" must be missing: reading
        // stops at the broken line and keeps what came before it.
        EXPECT_EQ(froms, c.froms) << c.name;
        EXPECT_EQ(logged("FileManager PpcCoinModel ERR："), c.error) << c.name;
    }
    fs::remove(files.getFileLocalPath());
    EXPECT_TRUE(files.LoadFileForPpcCoinModel().empty());
}

// The list's index is built once and grows with the ledger; a ledger written anew is indexed anew.
TEST_F(FileManagerTest, TheLineIndexIsKeptExtendedAndMadeAnewForARewrittenFile) {
    writeLedger("t1|Daily|$1\nt2|GM|5\nt3|GM|6"); // the last line not ended yet
    auto index = files.IndexLedger();
    ASSERT_EQ(index->Count(), 3);
    EXPECT_EQ(index->Read(2).ppcCoin, "6");
    PpcManager::Instance().AddGems(7, PPCCoinFrom::GM); // the unended line is cut off first
    EXPECT_EQ(files.IndexLedger(), index) << "the same index, brought up to the file";
    // Still three: the unended "t3|GM|6" is dropped and the new credit takes its place after the
    // two whole lines.
    ASSERT_EQ(index->Count(), 3);
    // Lines count from zero, so this asks for two lines starting at the second, and Read(3, 2)
    // below starts just past the last one.
    auto lines = index->Read(1, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, "GM");
    EXPECT_EQ(lines[0].ppcCoin, "5");
    EXPECT_EQ(lines[1].time, "2026/03/01 12:00:00");
    EXPECT_EQ(lines[1].ppcCoin, "7");
    EXPECT_TRUE(index->Read(3, 2).empty()) << "nothing past the end";

    // With 51 bytes this is longer than the ledger before it, so by size alone it could pass for
    // an append. The count of 5 and BonusSpin as the second line show that the old entries were
    // dropped.
    writeLedger("t9|Daily|$9\nt8|BonusSpin|8\nt7|GM|7\nt6|GM|6\nt5|GM|5\n"); // longer, other lines
    ASSERT_EQ(files.IndexLedger()->Count(), 5);
    EXPECT_EQ(files.IndexLedger()->Read(1).from, "BonusSpin");
    writeLedger("t9|Daily|$9\n");
    EXPECT_EQ(files.IndexLedger()->Count(), 1) << "shorter";
}

TEST_F(FileManagerTest, AFailedAppendIsLoggedAndTheBalanceStays) {
    fs::create_directories(files.getFileLocalPath()); // a folder where the file should be
    PpcManager::Instance().AddGems(50, PPCCoinFrom::GM);
    EXPECT_EQ(PpcManager::Instance().GetTotalGems(), 50);
    EXPECT_TRUE(logged("FileManager appendLineData ERR："));
}

TEST_F(FileManagerTest, TheLedgerIsReadWithABound) {
    // A pipe where the ledger should be: the list comes back empty at once.
    files.getFilePersistentDataPath();
    // Opening a pipe for reading waits until someone writes to it, so a reader that did not check
    // the file's type first would hang here instead of returning.
    ASSERT_EQ(::mkfifo(files.getFileLocalPath().c_str(), 0644), 0);
    EXPECT_TRUE(files.LoadFileForPpcCoinModel().empty());
    EXPECT_TRUE(logged("not a regular file"));
    fs::remove(files.getFileLocalPath());

    // A ledger longer than a list can show: its newest lines, from a whole one on.
    std::string line = "2026/03/01 12:00:00|GM|" + std::string(77, '5') + "\n";
    // One line is 101 bytes: 19 for the time, 4 for "|GM|", 77 fives and the line end. A hundred
    // lines beyond the bound put the Oldest line well outside the part that is read.
    const size_t lines = size_t(FileManager::kLedgerReadBytes) / line.size() + 100;
    {
        std::ofstream out(files.getFileLocalPath(), std::ios::binary);
        out << "2026/01/01 00:00:00|Oldest|1\n";
        for (size_t i = 0; i < lines; ++i) out << line;
        out << "2026/03/02 12:00:00|Newest|2\n";
    }
    logLines.clear();
    auto models = files.LoadFileForPpcCoinModel();
    ASSERT_FALSE(models.empty());
    // Neither the Oldest line nor the rest of a line cut by the bound may come first.
    EXPECT_EQ(models.front().from, "GM");
    EXPECT_EQ(models.back().from, "Newest");
    EXPECT_LT(models.size(), lines);
    EXPECT_TRUE(logged("only its last lines are read"));
}

TEST_F(FileManagerTest, TheLedgerGoesAsideUnderTheStampItIsGiven) {
    PpcManager::Instance().AddGems(5, PPCCoinFrom::GM);
    std::string path = files.getFileLocalPath();
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(files.setLedgerAside("20260301-120000"), path + ".broken-20260301-120000");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadLines(path + ".broken-20260301-120000").size(), 1u);
    PpcManager::Instance().AddGems(7, PPCCoinFrom::GM);
    // Only the new credit is in the ledger; the line moved aside is not carried over.
    EXPECT_EQ(ReadLines(path), std::vector<std::string>{"2026/03/01 12:00:00|GM|7"}) << "a new ledger starts";
    fs::remove(path);
    EXPECT_EQ(files.setLedgerAside("20260301-120001"), "") << "no ledger, nothing moved";
}

TEST_F(FileManagerTest, FileToolCreatesWritesAndDeletes) {
    std::string path = dir->path() + "/deep/er/file.bin";
    // Takes the path of the file and makes the folders above it, not a folder called file.bin, or
    // the write below would fail.
    FileTool::CreateDirectory(path);
    EXPECT_TRUE(fs::is_directory(dir->path() + "/deep/er"));
    // The zero byte in the middle shows that the data is written by its length and does not end at
    // the first zero.
    FileTool::CreatFile(path, {'a', '\0', 'b'});
    EXPECT_EQ(fs::file_size(path), 3u);
    FileTool::deleteFile(path);
    EXPECT_FALSE(fs::exists(path));
    FileTool::deleteFile(path); // a missing file is no error
    // CreatFile makes no folders itself: with the parent missing it logs the error and returns.
    FileTool::CreatFile(dir->path() + "/no/such/folder/x", {'a'});
    EXPECT_TRUE(logged("FileTool CreatFile ERR："));
}

} // namespace
