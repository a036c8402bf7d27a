// The layers hold: only the engine talks to the platform libraries (SDL, SQLite, curl, JNI).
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
