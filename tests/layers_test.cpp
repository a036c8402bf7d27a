// The layers hold: only the engine talks to the platform libraries (SDL, SQLite, curl, JNI),
// and every include between the game's folders follows an arrow of the layers' table (the
// build draws the same arrows as include roots, CMakeLists.txt).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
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
           header.rfind("curl/", 0) == 0 || header == "jni.h";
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
            if (platformHeader(header)) found.push_back(relative.string() + ":" + std::to_string(number) + ": " + header);
        }
    }
    return found;
}

// The hook classes: puzzle classes whose sources reach the cash layer. Their headers are the puzzle's.
const std::set<std::string> kHookSources = {
    "src/Tessaro/Hex/GameOverUI.cpp",    "src/Tessaro/Hex/GameOverBunosVideo.cpp",
    "src/Tessaro/Hex/HexGameModeCash.cpp", "src/Tessaro/Hex/HexCashHooks.cpp",
    "src/Tessaro/Hex/Score.cpp",         "src/Tessaro/Hex/Operations/MergeSelection.cpp",
};

// The layer a file under src/ belongs to, or "" for none.
std::string layerOf(const std::string& path) {
    if (kHookSources.count(path)) return "hooks";
    const std::pair<const char*, const char*> folders[] = {
        {"src/engine/", "engine"}, {"src/services/", "services"}, {"src/VelarixNS/", "plugin"},
        {"src/Ppc/", "cash"},      {"src/Tessaro/", "puzzle"},    {"src/content/", "content"},
        {"src/app/", "app"},
    };
    for (auto& [folder, layer] : folders)
        if (path.rfind(folder, 0) == 0) return layer;
    return "";
}

// The arrows: what each layer may include besides itself.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"engine", {}},
    {"services", {"engine"}},
    {"plugin", {"engine"}},
    {"cash", {"plugin", "services", "engine"}},
    {"puzzle", {"services", "engine"}},
    {"hooks", {"puzzle", "cash", "services", "engine"}},
    {"content", {"hooks", "puzzle", "cash", "plugin", "services", "engine"}},
    {"app", {"content", "hooks", "puzzle", "cash", "plugin", "services", "engine"}},
};

struct Arrow {
    std::string from, to, where; // where: "file:line: header"
};

// Every include in src/ of a file of another layer.
std::vector<Arrow> arrowsBetweenLayers(const fs::path& root) {
    std::vector<Arrow> arrows;
    for (auto& entry : fs::recursive_directory_iterator(root / "src")) {
        if (!entry.is_regular_file()) continue;
        std::string file = fs::relative(entry.path(), root).generic_string();
        std::string from = layerOf(file);
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::string header = includedHeader(line);
            if (header.empty() || !fs::exists(root / "src" / header)) continue;
            std::string to = layerOf("src/" + header);
            if (to != from) arrows.push_back({from, to, file + ":" + std::to_string(number) + ": " + header});
        }
    }
    return arrows;
}

TEST(LayersTest, TheTableSortsEveryFolderAndHookSource) {
    struct Case {
        const char* path;
        const char* layer;
    } cases[] = {
        {"src/engine/Event.h", "engine"},
        {"src/services/MainAudio.h", "services"},
        {"src/VelarixNS/VelarixSDK.h", "plugin"},
        {"src/Ppc/PpcManager.h", "cash"},
        {"src/Tessaro/Hex/Score.h", "puzzle"},
        {"src/Tessaro/Hex/Score.cpp", "hooks"},
        {"src/Tessaro/Hex/GameBoard.cpp", "puzzle"},
        {"src/content/GameScene.cpp", "content"},
        {"src/app/main.cpp", "app"},
        {"tests/layers_test.cpp", ""},
    };
    for (auto& c : cases) EXPECT_EQ(layerOf(c.path), c.layer) << c.path;
    for (auto& hook : kHookSources) EXPECT_TRUE(fs::exists(fs::path(HEXMERGE_SOURCE_DIR) / hook)) << hook;
}

TEST(LayersTest, EveryIncludeFollowsAnArrowOfTheTable) {
    std::string crossings;
    std::set<std::string> used;
    for (auto& arrow : arrowsBetweenLayers(HEXMERGE_SOURCE_DIR)) {
        ASSERT_FALSE(arrow.from.empty()) << arrow.where << ": a folder of src/ that no layer owns";
        used.insert(arrow.from + " -> " + arrow.to);
        if (kMayInclude.at(arrow.from).count(arrow.to)) continue;
        std::string allowed;
        for (auto& to : kMayInclude.at(arrow.from)) allowed += " " + to;
        crossings += "\n  " + arrow.where + " (" + arrow.from + " may include only:" + allowed + ")";
    }
    EXPECT_TRUE(crossings.empty()) << "includes across the layers' arrows:" << crossings;
    // The arrows the sources use, for the reader of the log.
    std::string list;
    for (auto& arrow : used) list += "\n  " + arrow;
    std::cout << "arrows in use:" << list << "\n";
    // The table is what the game stands on: each layer reaches the engine, the puzzle the hooks
    // only through the hook classes.
    EXPECT_TRUE(used.count("puzzle -> engine") && used.count("cash -> engine") && used.count("hooks -> cash")) << list;
}

TEST(LayersTest, OnlyTheHookClassesOfThePuzzleIncludeTheCashLayer) {
    std::set<std::string> reaching;
    for (auto& arrow : arrowsBetweenLayers(HEXMERGE_SOURCE_DIR))
        if (arrow.to == "cash" && arrow.where.rfind("src/Tessaro/", 0) == 0)
            reaching.insert(arrow.where.substr(0, arrow.where.find(':')));
    EXPECT_EQ(reaching, kHookSources);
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
