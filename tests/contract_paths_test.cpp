// The paths the game code still looks objects up by (the rest are fields that content sets):
// every one of them is read from the sources and must lead to an object of the real screens, so
// that renaming an object in content fails here instead of leaving a screen quietly empty.
#include "support/RewardScreenFixture.h"

#include "Ppc/anim/DropDownList.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Lookup {
    std::string path, where; // where: "src/...:line"
};

// Code whose class no screen builds yet: its paths have nothing to lead to (the test below
// checks that the screens still leave it out).
const char* const kOnNoScreen = "src/Ppc/anim/DropDownList.cpp"; // the country picker

// Every Find("...") and FindOrReport("...") with a literal path in the code of `folders`.
std::vector<Lookup> lookupsInTheCode(const std::vector<std::string>& folders) {
    const std::regex call(R"re(\bFind(?:OrReport)?\("([^"]+)"\))re");
    std::vector<Lookup> found;
    for (auto& folder : folders)
        for (auto& entry : fs::recursive_directory_iterator(fs::path(HEXMERGE_SOURCE_DIR) / folder)) {
            std::string file = fs::relative(entry.path(), HEXMERGE_SOURCE_DIR).string();
            if (!entry.is_regular_file() || file == kOnNoScreen) continue;
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                for (std::sregex_iterator m(line.begin(), line.end(), call), end; m != end; ++m)
                    found.push_back({(*m)[1], file + ":" + std::to_string(number)});
            }
        }
    return found;
}

bool leadsSomewhere(const GameObject& from, const std::string& path) {
    if (from.Find(path)) return true;
    for (auto& child : from.children())
        if (leadsSomewhere(*child, path)) return true;
    return false;
}

// The lookups that no object of the world answers, one line each.
std::string unanswered(const std::vector<Lookup>& lookups) {
    std::string misses;
    for (auto& lookup : lookups) {
        bool answered = false;
        for (auto& root : World::Roots()) answered = answered || leadsSomewhere(*root, lookup.path);
        if (!answered) misses += "\n  \"" + lookup.path + "\" (asked at " + lookup.where + ")";
    }
    return misses;
}

class ContractPathsTest : public testing_support::RewardScreenFixture {};

TEST_F(ContractPathsTest, EveryPathTheCodeAsksForLeadsToAnObjectOfTheRealScreens) {
    std::vector<Lookup> lookups = lookupsInTheCode({"src/Ppc", "src/Tessaro", "src/bridge"});
    ASSERT_FALSE(lookups.empty()) << "the reader found no lookup at all";
    load();
    EXPECT_EQ(unanswered(lookups), "") << "paths no object of the screens answers: rename it back in src/content/, "
                                           "or hand the code the object (a field content sets)";
    EXPECT_EQ(FindObjectOfType<DropDownList>(), nullptr)
        << "a screen has the country picker now: take " << kOnNoScreen << " off the list of code on no screen";
}

// What this test is for: a name changed in content is a path that no longer leads anywhere.
TEST_F(ContractPathsTest, ANameChangedInContentIsReportedWithWhereItIsAsked) {
    std::vector<Lookup> lookups = lookupsInTheCode({"src/Tessaro", "src/bridge"});
    load();
    GameObject* glow = World::FindRoot("Canvas")->Find("GameUI/ADButton/effict");
    ASSERT_NE(glow, nullptr);
    ASSERT_EQ(unanswered(lookups), "");
    glow->name = "effect";
    std::string misses = unanswered(lookups);
    EXPECT_NE(misses.find("\"effict\" (asked at src/Tessaro/Hex/HexGameModeGuide.cpp:"), std::string::npos) << misses;
}

} // namespace
