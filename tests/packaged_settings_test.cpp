// The packaged endpoints against the player's settings, in a shipped build and in a test build.
#include "app/PackagedSettings.h"
#include "engine/Settings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::Settings;
using testing_support::TempDir;

namespace {

// The temporary stream is destroyed at the end of its statement, so the text is flushed and the
// file closed before the path goes back to a caller that loads it. A second call in the same
// directory replaces the earlier package.
std::string writePackage(const TempDir& dir, const std::string& text) {
    std::ofstream(dir.file("endpoints.conf")) << text;
    return dir.file("endpoints.conf");
}

TEST(PackagedSettings, AShippedBuildKeepsThePackagedEndpointsAndTakesThePlayersOtherSettings) {
    TempDir dir;
    // A shipped build refuses both endpoint changes below, one notice each, hence 2; mute is no
    // endpoint and adds none. A test build takes all three, hence 0.
    struct Case {
        const char* name;
        bool playerMayMove;
        const char* feedback;  // after the player named another service
        size_t notices;
    } cases[] = {{"shipped", false, "https://feedback.example.org", 2}, {"test build", true, "http://127.0.0.1:9", 0}};
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Settings are shared by the whole process: without this the second case would start with
        // the first one's endpoints.
        Settings::Reset();
        PackagedSettings packaged(tc.playerMayMove);
        ASSERT_EQ(packaged.Load(writePackage(dir, "# the release's services\nendpoint.feedback = https://feedback.example.org\n"
                                           "endpoint.deskKey = AAAA\n")),
                  "");
        packaged.SetFromPlayer("endpoint.feedback", "http://127.0.0.1:9", "settings.conf");
        packaged.SetFromPlayer("endpoint.deskKey", "", "--set");
        packaged.SetFromPlayer("mute", "on", "--set");
        EXPECT_EQ(Settings::Get("endpoint.feedback"), tc.feedback);
        EXPECT_EQ(Settings::Get("endpoint.deskKey"), tc.playerMayMove ? "" : "AAAA");
        EXPECT_EQ(Settings::Get("mute"), "on") << "not an endpoint: the player's";
        // Stops the test on a wrong count, so the index below stays in range. Notices keep the
        // order of the calls, which puts endpoint.feedback first.
        ASSERT_EQ(packaged.Notices().size(), tc.notices);
        if (tc.notices) {
            EXPECT_EQ(packaged.Notices()[0], "PackagedSettings endpoint.feedback from settings.conf is ignored: a shipped "
                                             "build trusts only the services of its packaged endpoints.conf");
        }
    }
    Settings::Reset();
}

TEST(PackagedSettings, APackageThatNamesAnotherSettingOrDoesNotParseStopsTheStartAndAMissingOneReachesNoService) {
    TempDir dir;
    Settings::Reset();
    PackagedSettings packaged(false);
    // The valid endpoint comes before the bad line on purpose: the Has check below then shows that
    // a refused package is dropped whole, not set up to its first error.
    EXPECT_NE(packaged.Load(writePackage(dir, "endpoint.feedback = https://f.example.org\nresources = /tmp\n")).find(
                  "resources is not an endpoint setting"),
              std::string::npos);
    EXPECT_NE(packaged.Load(writePackage(dir, "endpoint.feedback https://f.example.org\n")).find("expected key = value"),
              std::string::npos);
    EXPECT_FALSE(Settings::Has("endpoint.feedback")) << "nothing of a refused package is set";
    EXPECT_TRUE(packaged.Notices().empty());

    // A missing file is no error, only a notice. The count of 1 holds because the two refused
    // loads above added none.
    EXPECT_EQ(packaged.Load(dir.file("missing.conf")), "");
    ASSERT_EQ(packaged.Notices().size(), 1u);
    EXPECT_NE(packaged.Notices()[0].find("no service is reached"), std::string::npos);
    Settings::Reset();
}

} // namespace
