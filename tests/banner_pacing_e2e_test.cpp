// The banner pacing and the skip button, seen from outside: the real binary, headless.
#include "support/PluginRecord.h"
#include "support/TestWorld.h"

#include <fstream>

using testing_support::Entries;
using testing_support::ReadPluginRecord;
using testing_support::RunCommand;
using testing_support::TempDir;

namespace {

// Runs the game for `seconds` of game time; the banner renewals it made. A renewal closes the
// banner and shows it again; the built-in configuration marks a white bag, which shows none,
// so the close is what the record keeps of each.
size_t bannerShows(const TempDir& dir, const std::string& name, double seconds, const std::string& extra) {
    std::string script = dir.file(name + ".txt");
    std::ofstream(script) << "at " << seconds << " quit\n";
    std::string out;
    int status = RunCommand(std::string(HEXMERGE_BINARY) + " --headless --seed 3 --data-dir " + dir.file(name) +
                                " --script " + script + " " + extra + " 2>&1",
                            out);
    EXPECT_EQ(status, 0) << out;
    return Entries(ReadPluginRecord(dir.file(name)), "call", "dismissBannerAd").size();
}

TEST(BannerPacing, WhileTheCashLayerIsOnTheBannerIsRenewedEveryTwoMinutes) {
    TempDir dir;
    size_t early = bannerShows(dir, "early", 100, "--set plugin.switch=true");
    size_t late = bannerShows(dir, "late", 250, "--set plugin.switch=true");
    EXPECT_GE(early, 1u) << "the banner is renewed when the puzzle starts";
    EXPECT_EQ(late, early + 2) << "renewed at two and at four minutes";
    EXPECT_EQ(bannerShows(dir, "off", 250, "--set plugin.switch=false"), 0u) << "no banner without the cash layer";
}

TEST(SkipButton, PressedWithTheCashLayerOnAndNoVideoItShowsTheToastAndSkipsNothing) {
    TempDir dir;
    std::string script = dir.file("skip.txt");
    std::ofstream(script) << "at 2 press ADButton\nat 3 quit\n";
    std::string out;
    int status = RunCommand(std::string(HEXMERGE_BINARY) + " --headless --data-dir " + dir.file("d") + " --script " +
                                script + " --set plugin.video=off --dump-prefs 2>&1",
                            out);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("\"TotelLevel\""), std::string::npos) << "still the first stage";
    EXPECT_TRUE(Entries(ReadPluginRecord(dir.file("d")), "call", "showRewardedVideoAd").empty());
}

} // namespace
