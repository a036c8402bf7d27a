// Input scripts a typing error or a hostile user may hand over: each is refused at once with
// its line, instead of hanging a headless run or reading without end.
#include "support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using testing_support::RunCommand;
using testing_support::TempDir;

namespace {

// `timeout` turns a hang into status 124.
int runScript(const TempDir& dir, const std::string& script, std::string& out) {
    // Both paths are single-quoted so the shell passes each as one argument, and 2>&1 puts error
    // text into out, where the tests look for the reason.
    return RunCommand("timeout 60 " + std::string(HEXMERGE_BINARY) + " --headless --network off --data-dir '" +
                          dir.file("data") + "' --script '" + script + "' 2>&1",
                      out);
}

// 1e300 is a finite double, so only a limit catches it, not a check for finite numbers. nan
// compares false with any bound, so a plain range test can miss it.
TEST(InputScriptFaults, ABadScriptIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    } cases[] = {
        {"nan as a time", "at nan quit\n", "starts with \"at SECONDS\""},
        {"inf as a time", "at inf quit\n", "starts with \"at SECONDS\""},
        {"a time past a day", "at 1e300 quit\n", "at most 86400 seconds"},
        {"nan as a point", "at 0 tap nan 10\n", "is not a number"},
        {"a point far off", "at 0 tap 1e300 10\n", "far off the screen"},
        {"a huge cell", "at 0 drag-cells 1e300 0 1 0\n", "far off the screen"},
        {"a cell that is no whole number", "at 0 drag-cells 1.5 0 1 0\n", "not a whole cell number"},
    };
    TempDir dir;
    for (auto& c : cases) {
        std::string file = dir.file("script.txt");
        // The unnamed stream closes at the semicolon, so the text is written before the game
        // starts. Opening the same path again empties it of the previous case.
        std::ofstream(file) << c.text;
        std::string out;
        EXPECT_EQ(runScript(dir, file, out), 2) << c.name << ": " << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << c.name << ": " << out;
        EXPECT_NE(out.find("script.txt:1:"), std::string::npos) << "names the line: " << out;
    }
}

TEST(InputScriptFaults, AFolderAPipeADeviceOrAHugeFileIsNoScript) {
    TempDir dir;
    std::string out;
    EXPECT_EQ(runScript(dir, dir.path(), out), 2) << out;
    EXPECT_NE(out.find("is a folder"), std::string::npos) << out;
    // Opening a pipe for reading normally waits for a writer, and none comes here; /dev/zero opens
    // but never ends.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    for (std::string file : {std::string("/dev/zero"), dir.file("pipe")}) {
        EXPECT_EQ(runScript(dir, file, out), 2) << file << ": " << out;
        EXPECT_NE(out.find("\"" + file + "\""), std::string::npos) << "names it: " << out;
        EXPECT_NE(out.find("is not a regular file"), std::string::npos) << out;
    }
    std::string huge = dir.file("huge.txt");
    std::ofstream(huge) << "at 0.1 quit\n";
    // The file grows to 67,108,864 bytes behind a valid first line, so its size has to be noticed
    // for the run to be refused.
    std::filesystem::resize_file(huge, 64u << 20);
    EXPECT_EQ(runScript(dir, huge, out), 2) << out;
    EXPECT_NE(out.find("larger than"), std::string::npos) << out;
    std::string file = dir.file("ok.txt");
    std::ofstream(file) << "at 0.1 quit\n";
    EXPECT_EQ(runScript(dir, file, out), 0) << "a good script still runs: " << out;
    // The literal is split because a hex escape takes every hex digit after it: joined up, the "a"
    // of "at" would become part of \xBF.
    std::ofstream(file, std::ios::trunc) << "\xEF\xBB\xBF" "at 0.1 quit\n";
    EXPECT_EQ(runScript(dir, file, out), 0) << "a byte-order mark starts a UTF-8 script: " << out;
}

} // namespace
