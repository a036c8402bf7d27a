// The stored switches of the remote application configuration.
#include "support/TestWorld.h"

#include "Ppc/PpcManager.h"
#include "Ppc/download/DownManager.h"
#include "Ppc/file/Config.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/PlayerPrefs.h"

using engine::PlayerPrefs;
using testing_support::WorldFixture;

namespace {

// Calls DownManager's setters and checks the result in PlayerPrefs, in the captured error lines
// and through PpcManager's queries. Parsing a document is covered too, since it stores the
// document's version by itself.
class DownManagerTest : public WorldFixture {
protected:
    DownManager& down = DownManager::Instance();
};

TEST_F(DownManagerTest, TheConfigurationVersionOnlyRises) {
    EXPECT_EQ(down.getConfigVersion(), 3) << "the built-in document's version on a fresh install";
    // The rows build on one another: 5 is stored, 4 is then ignored without an error, 7 replaces
    // 5, and the three unreadable texts leave 7 in place with one error line apiece.
    struct Case {
        const char* text;
        int stored;
        bool error;
    } cases[] = {{"5", 5, false}, {"4", 5, false}, {"7", 7, false}, {"x9", 7, true}, {"8.5", 7, true}, {"", 7, true}};
    for (auto& c : cases) {
        // Cleared per row so that the count belongs to this call alone.
        errorLines.clear();
        down.saveConfigVersion(c.text);
        EXPECT_EQ(PlayerPrefs::GetInt("K_CFIG_VER"), c.stored) << c.text;
        EXPECT_EQ(errorLines.size(), c.error ? 1u : 0u) << c.text;
    }
    EXPECT_EQ(down.getConfigVersion(), 7);
}

TEST_F(DownManagerTest, ParsingADocumentKeepsItsVersion) {
    ASSERT_FALSE(PpcProperties::Instance().parseConfigXml(Config::XML));
    EXPECT_EQ(PlayerPrefs::GetInt("K_CFIG_VER"), 3);
    ASSERT_TRUE(PpcProperties::Instance().parseConfigXml("<config version=\"12\"><whiteBag>x</whiteBag></config>"));
    EXPECT_EQ(PlayerPrefs::GetInt("K_CFIG_VER"), 12) << "kept even though the document then fails";
}

TEST_F(DownManagerTest, FlagsAreSetOnlyByTheValueOne) {
    auto& ppc = PpcManager::Instance();
    EXPECT_FALSE(ppc.checShowGM());
    EXPECT_FALSE(ppc.checkForceUpdate());
    down.setShowGM(1);
    down.saveAPPForceUpdate(1);
    // Closing and reopening the store makes the next reads come from the file.
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir->file("prefs.sqlite"));
    EXPECT_TRUE(ppc.checShowGM()) << "stored and flushed";
    EXPECT_TRUE(ppc.checkForceUpdate());
    // Both flags are 1 at this point, so 2 and 0 must actively switch them off.
    down.setShowGM(2);
    down.saveAPPForceUpdate(0);
    EXPECT_FALSE(ppc.checShowGM());
    EXPECT_FALSE(ppc.checkForceUpdate());
}

} // namespace
