// The data folder and the ledger file.
#include "support/TestWorld.h"

#include "Ppc/PpcManager.h"
#include "Ppc/file/FileManager.h"
#include "Ppc/file/FileTool.h"
#include "engine/Application.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using testing_support::ReadLines;
using testing_support::WorldFixture;

namespace {

class FileManagerTest : public WorldFixture {
protected:
    FileManager& files = FileManager::Instance();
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
        logLines.clear();
        writeLedger(c.text);
        auto models = files.LoadFileForPpcCoinModel();
        std::vector<std::string> froms;
        for (auto& m : models) froms.push_back(m.from);
        EXPECT_EQ(froms, c.froms) << c.name;
        EXPECT_EQ(logged("FileManager PpcCoinModel ERR："), c.error) << c.name;
    }
    fs::remove(files.getFileLocalPath());
    EXPECT_TRUE(files.LoadFileForPpcCoinModel().empty());
}

TEST_F(FileManagerTest, AFailedAppendIsLoggedAndTheBalanceStays) {
    fs::create_directories(files.getFileLocalPath()); // a folder where the file should be
    PpcManager::Instance().AddGems(50, PPCCoinFrom::GM);
    EXPECT_EQ(PpcManager::Instance().GetTotalGems(), 50);
    EXPECT_TRUE(logged("FileManager appendLineData ERR："));
}

TEST_F(FileManagerTest, FileToolCreatesWritesAndDeletes) {
    std::string path = dir->path() + "/deep/er/file.bin";
    FileTool::CreateDirectory(path);
    EXPECT_TRUE(fs::is_directory(dir->path() + "/deep/er"));
    FileTool::CreatFile(path, {'a', '\0', 'b'});
    EXPECT_EQ(fs::file_size(path), 3u);
    FileTool::deleteFile(path);
    EXPECT_FALSE(fs::exists(path));
    FileTool::deleteFile(path); // a missing file is no error
    FileTool::CreatFile(dir->path() + "/no/such/folder/x", {'a'});
    EXPECT_TRUE(logged("FileTool CreatFile ERR："));
}

} // namespace
