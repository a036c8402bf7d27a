// Files the engine reads from outside and the log it writes: reads that cannot block or grow
// without end, a log that turns over instead of filling the disk.
#include "support/TestWorld.h"

#include "engine/BoundedFile.h"
#include "engine/Log.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace engine;
using testing_support::ReadLines;
using testing_support::TempDir;

namespace {

// Exercises the engine's file access on a temporary directory: whole reads under a size cap, reads
// of a file's tail, and a log that rotates through numbered files. The read tests pair ordinary
// files with paths that would hang or never end if simply read, and expect an empty result with an
// error text instead. The log test fills several files' worth of lines, then checks which files
// remain and that their lines join up.
TEST(BoundedFile, OnlyARegularFileWithinItsSizeIsRead) {
    TempDir dir;
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    std::ofstream(dir.file("small")) << "abc";
    // One byte over the cap of 100 passed below.
    std::ofstream(dir.file("large")) << std::string(101, 'x');
    fs::create_directory(dir.file("folder"));
    struct Case {
        const char* name;
        std::string path;
        std::optional<std::string> text;
        const char* said;
    } cases[] = {
        {"a small file", dir.file("small"), "abc", ""},
        {"a file at the cap", dir.file("large"), std::nullopt, "more than the 100"},
        {"an endless device", "/dev/zero", std::nullopt, "not a regular file"},
        {"a pipe nobody writes to", dir.file("pipe"), std::nullopt, "not a regular file"},
        {"a folder", dir.file("folder"), std::nullopt, "not a regular file"},
        {"nothing there", dir.file("missing"), std::nullopt, "cannot open"},
    };
    for (auto& c : cases) {
        std::string error;
        auto text = ReadBoundedFile(c.path, 100, error);
        EXPECT_EQ(text, c.text) << c.name;
        // An empty expected text is found in any string, so the successful case puts no demand on
        // the error.
        EXPECT_NE(error.find(c.said), std::string::npos) << c.name << ": " << error;
    }
}

TEST(BoundedFile, TheTailOfALongFileStartsAtAWholeLine) {
    TempDir dir;
    std::ofstream(dir.file("lines")) << "first line\nsecond\nthird\n";
    // The file has 24 bytes, in lines of 11, 7 and 6. A window of 13 is exactly the last two
    // lines, so nothing more may be dropped. A window of 10 starts at "ond", and that partial line
    // goes, leaving "third".
    struct Case {
        std::int64_t max;
        const char* text;
        bool cut;
    } cases[] = {
        {100, "first line\nsecond\nthird\n", false},
        {13, "second\nthird\n", true}, // the window begins on a line's first byte
        {10, "third\n", true},         // and inside a line, which is dropped
    };
    for (auto& c : cases) {
        bool cut = false;
        std::string error;
        auto text = ReadFileTail(dir.file("lines"), c.max, cut, error);
        ASSERT_TRUE(text) << error;
        EXPECT_EQ(*text, c.text) << c.max;
        EXPECT_EQ(cut, c.cut) << c.max;
    }
    bool cut = false;
    std::string error;
    EXPECT_FALSE(ReadFileTail("/dev/zero", 10, cut, error));
}

TEST(LogFile, AFullLogTurnsOverAndTheOldestGoes) {
    TempDir dir;
    std::string path = dir.file("hexmerge.log");
    Log::SetStderr(false);
    // A cap of 1000 bytes and three files in all: the current one, ".1" and ".2".
    Log::SetFile(path, 1000, 3);
    // Each line is over 50 bytes, so 200 of them exceed 10000 bytes, far more than three files
    // hold, and the oldest must be discarded.
    for (int i = 0; i < 200; ++i) Log::Info("Test line " + std::to_string(i) + " " + std::string(40, '.'));
    Log::SetFile("");
    Log::SetStderr(true);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(fs::exists(path + ".1"));
    EXPECT_TRUE(fs::exists(path + ".2"));
    EXPECT_FALSE(fs::exists(path + ".3"));
    // The margin above 1000 leaves room for a line that crosses the cap.
    for (const std::string& p : {path, path + ".1", path + ".2"}) EXPECT_LT(fs::file_size(p), 1100u) << p;
    auto newest = ReadLines(path);
    ASSERT_FALSE(newest.empty());
    EXPECT_NE(newest.back().find("Test line 199 "), std::string::npos);
    auto older = ReadLines(path + ".1");
    ASSERT_FALSE(older.empty());
    // If the newest file holds 10 lines, they are 190 to 199, and the file before it must end with
    // 189. A gap would mean lines lost while turning over.
    EXPECT_NE(older.back().find("Test line " + std::to_string(199 - int(newest.size())) + " "), std::string::npos)
        << "the lines go on where the newer file starts";

    // A log already full when the game starts turns over at once.
    std::ofstream(path, std::ios::trunc) << std::string(2000, 'x');
    // Nothing is logged after this, so the empty current file and the 2000 bytes in ".1" come from
    // SetFile alone.
    Log::SetFile(path, 1000, 3);
    Log::SetFile("");
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(fs::file_size(path + ".1"), 2000u);
}

} // namespace
