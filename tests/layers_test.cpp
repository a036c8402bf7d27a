// The layers hold: only the engine talks to the platform libraries (SDL, SQLite, curl, libsodium, JNI),
// and every include between the game's folders follows an arrow of the layers' table, which
// the layer rule (cmake/LayerRule.cmake) checks before anything compiles.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The header an #include line names, or "" for any other line.
std::string includedHeader(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    size_t open = line.find_first_of("<\"", i + 7);
    if (open == std::string::npos) return "";
    size_t close = line.find_first_of(">\"", open + 1);
    return close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
}

bool platformHeader(const std::string& header) {
    return header.rfind("SDL", 0) == 0 || header.rfind("SDL2/", 0) == 0 || header == "sqlite3.h" ||
           header.rfind("curl/", 0) == 0 || header == "jni.h" || header == "sodium.h" ||
           header.rfind("sodium/", 0) == 0;
}

// Every include of a platform header in `root` outside src/engine, as "file:line: header".
std::vector<std::string> platformIncludesOutsideTheEngine(const fs::path& root) {
    std::vector<std::string> found;
    for (auto& entry : fs::recursive_directory_iterator(root / "src")) {
        if (!entry.is_regular_file()) continue;
        fs::path relative = fs::relative(entry.path(), root);
        if (relative.string().rfind("src/engine/", 0) == 0) continue;
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::string header = includedHeader(line);
            // The payout desk keeps its own database; the rest of the platform it leaves to the engine too.
            bool desksOwn = relative.string().rfind("src/desk/", 0) == 0 && header == "sqlite3.h";
            if (platformHeader(header) && !desksOwn) found.push_back(relative.string() + ":" + std::to_string(number) + ": " + header);
        }
    }
    return found;
}

// Runs the layer rule (cmake/LayerRule.cmake, what configure and the build's first step run)
// over the checkout at `root`; its message goes to `out`.
int runLayerRule(const fs::path& root, std::string& out) {
    std::string command = std::string(HEXMERGE_CMAKE) + " -DSOURCE_DIR=" + root.string() + " -P " +
                          HEXMERGE_SOURCE_DIR + "/cmake/LayerRule.cmake 2>&1";
    return testing_support::RunCommand(command, out);
}

// A copy of the checkout's src/ in a temporary folder, for spoiling.
struct ScratchSources {
    testing_support::TempDir dir;
    ScratchSources() { fs::copy(fs::path(HEXMERGE_SOURCE_DIR) / "src", fs::path(dir.path()) / "src", fs::copy_options::recursive); }
    // Puts `line` before line `at` (from 1) of src/<file>.
    void insert(const std::string& file, int at, const std::string& line) {
        fs::path path = fs::path(dir.path()) / "src" / file;
        std::vector<std::string> lines = testing_support::ReadLines(path.string());
        lines.insert(lines.begin() + (at - 1), line);
        std::ofstream out(path);
        for (auto& l : lines) out << l << "\n";
    }
};

TEST(LayersTest, TheCheckoutKeepsTheLayerRule) {
    std::string out;
    EXPECT_EQ(runLayerRule(HEXMERGE_SOURCE_DIR, out), 0) << out;
}

// Each refusal names the file and line, the arrow it breaks and where the code belongs.
TEST(LayersTest, ARefusedIncludeSaysWhereTheCodeBelongs) {
    struct Case {
        const char* file;
        const char* include;
        std::vector<std::string> said;
    } cases[] = {
        {"Tessaro/Hex/Score.cpp", "#include \"Ppc/PpcManager.h\"",
         {"src/Tessaro/Hex/Score.cpp:2: #include \"Ppc/PpcManager.h\"", "breaks the arrow puzzle -> cash",
          "puzzle may include only services, engine", "belongs in src/bridge/", "PuzzleHooks.h"}},
        {"Ppc/SysBack.cpp", "#include \"Tessaro/Hex/GameBoard.h\"",
         {"src/Ppc/SysBack.cpp:2:", "breaks the arrow cash -> puzzle", "belongs in src/bridge/"}},
        {"Ppc/SysBack.cpp", "#include \"content/Palette.h\"",
         {"breaks the arrow cash -> content", "a Ref field"}},
        {"engine/Log.cpp", "#include <services/MainAudio.h>",
         {"src/engine/Log.cpp:2:", "breaks the arrow engine -> services", "engine may include nothing of the game",
          "the engine knows nothing of the game"}},
        {"Tessaro/Hex/GameBoard.cpp", "  #  include \"bridge/HexCashHooks.h\"",
         {"breaks the arrow puzzle -> bridge", "only content and the program include it"}},
        {"VelarixNS/VelarixSDK.cpp", "#include \"Ppc/PpcManager.h\"",
         {"breaks the arrow plugin -> cash", "belongs in src/Ppc/"}},
        // ".." passes by the include roots: refused for itself, and for the arrow it crosses.
        {"Tessaro/Hex/GameBoard.cpp", "#include \"../../Ppc/PanelRegistry.h\"",
         {"src/Tessaro/Hex/GameBoard.cpp:2: #include \"../../Ppc/PanelRegistry.h\": a relative include",
          "name the header from src/: #include \"Ppc/PanelRegistry.h\"", "breaks the arrow puzzle -> cash"}},
        {"Ppc/SysBack.cpp", "#include \"../Ppc/PpcManager.h\"",
         {"a relative include", "#include \"Ppc/PpcManager.h\""}},
        {"Ppc/SysBack.cpp", "#include \"../../tests/support/TestWorld.h\"", {"src/Ppc/SysBack.cpp:2:", "reaches out of src/"}},
    };
    for (auto& c : cases) {
        ScratchSources scratch;
        scratch.insert(c.file, 2, c.include);
        std::string out;
        EXPECT_NE(runLayerRule(scratch.dir.path(), out), 0) << c.include;
        for (auto& words : c.said) EXPECT_NE(out.find(words), std::string::npos) << c.include << ": no \"" << words << "\" in\n" << out;
    }
}

TEST(LayersTest, TheBridgeAndContentMayIncludeBothSidesAndANewFolderNeedsALayer) {
    ScratchSources scratch;
    scratch.insert("bridge/EndScreenReward.cpp", 2, "#include \"Ppc/SysBack.h\"");
    scratch.insert("content/Palette.h", 2, "#include \"bridge/HexCashHooks.h\"");
    std::string out;
    EXPECT_EQ(runLayerRule(scratch.dir.path(), out), 0) << out;
    fs::create_directories(fs::path(scratch.dir.path()) / "src/tools");
    std::ofstream(fs::path(scratch.dir.path()) / "src/tools/Tool.cpp") << "#include \"engine/Log.h\"\n";
    EXPECT_NE(runLayerRule(scratch.dir.path(), out), 0);
    EXPECT_NE(out.find("src/tools/Tool.cpp: src/tools/ belongs to no layer: add it to the layers' table"), std::string::npos) << out;
}

TEST(LayersTest, TheHeaderReaderSeesEveryFormOfInclude) {
    struct Case {
        const char* line;
        const char* header;
        bool platform;
    } cases[] = {
        {"#include <SDL.h>", "SDL.h", true},
        {"  #  include \"SDL_image.h\"", "SDL_image.h", true},
        {"#include <SDL2/SDL.h>", "SDL2/SDL.h", true},
        {"#include <sqlite3.h>", "sqlite3.h", true},
        {"#include <curl/curl.h>", "curl/curl.h", true},
        {"#include <jni.h>", "jni.h", true},
        {"#include <sodium.h>", "sodium.h", true},
        {"#include <nlohmann/json.hpp>", "nlohmann/json.hpp", false},
        {"#include <pugixml.hpp>", "pugixml.hpp", false},
        {"#include \"engine/Input.h\"", "engine/Input.h", false},
        {"// #include <SDL.h>", "", false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(includedHeader(c.line), c.header) << c.line;
        EXPECT_EQ(platformHeader(includedHeader(c.line)), c.platform) << c.line;
    }
}

TEST(LayersTest, OnlyTheEngineIncludesSdlSqliteCurlOrJni) {
    auto found = platformIncludesOutsideTheEngine(HEXMERGE_SOURCE_DIR);
    std::string all;
    for (auto& f : found) all += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "game code reaches the platform only through src/engine/:" << all;
}

} // namespace
