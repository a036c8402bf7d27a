// The economy store: balances with their ledger, stages, guide and flags, all written through.
#include "support/TestWorld.h"

#include "Ppc/PpcManager.h"
#include "Ppc/file/FileManager.h"
#include "engine/Application.h"
#include "engine/DateTime.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

using engine::PlayerPrefs;
using testing_support::ReadLines;
using testing_support::WorldFixture;

namespace {

// Drives the PpcManager singleton and checks what it leaves behind, through its getters, through
// PlayerPrefs keys read directly and through the text ledger that balance changes append to.
// Calling reopen() before a read proves that the value reached the disk and was not just held in
// memory. The cases count on an empty store and on a clock that starts at 2026/03/01 12:00:00. The
// singleton lives on from one case to the next, so a case that changes one of its fields has to
// put it back.
class PpcManagerTest : public WorldFixture {
protected:
    PpcManager& ppc = PpcManager::Instance();
    std::vector<std::string> ledger() { return ReadLines(FileManager::Instance().getFileLocalPath()); }
    // What another process would read: the store file reopened from disk.
    void reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(dir->file("prefs.sqlite"));
    }
};

TEST_F(PpcManagerTest, FreshInstallDefaults) {
    EXPECT_EQ(ppc.getTotelLevel(), 1);
    EXPECT_EQ(ppc.getNoviceGuide(), 1);
    EXPECT_FALSE(ppc.getNoviceGuideState());
    EXPECT_EQ(ppc.getPPC(), 0.0f);
    EXPECT_EQ(ppc.GetTotalGems(), 0);
    EXPECT_EQ(ppc.getInviteCode(), "");
    EXPECT_FALSE(ppc.isUnlockAllLevel());
    EXPECT_FALSE(PlayerPrefs::HasKey("IsJumpAD"));
    // Has to follow the getters above, since it shows that none of them stored its default.
    EXPECT_TRUE(PlayerPrefs::Entries().empty()) << "reading never writes a default";
    // A stored 0 counts the same as a missing key: both getters still answer 1.
    PlayerPrefs::SetInt("TotelLevel", 0);
    PlayerPrefs::SetInt("novice_guide", 0);
    EXPECT_EQ(ppc.getTotelLevel(), 1);
    EXPECT_EQ(ppc.getNoviceGuide(), 1);
}

TEST_F(PpcManagerTest, CashReadsRoundedToCentsAndWritesRoundedOldPlusExactIncrement) {
    ppc.savePPC(1.234f, PPCCoinFrom::Daily);
    EXPECT_EQ(ppc.getPPC(), 1.23f);
    // The increment is added to the rounded reading: 1.23 + 0.002 = 1.232, which reads as 1.23.
    // Added to the raw 1.234 it would give 1.236 and read as 1.24.
    ppc.savePPC(0.002f, PPCCoinFrom::BonusSpin);
    float stored = PlayerPrefs::GetFloat("bm_PPC");
    float expected = 1.23f + 0.002f;
    // Compares the bytes, so a float that is merely close does not pass.
    EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0) << "stored " << stored;
    EXPECT_EQ(ppc.getPPC(), 1.23f);
    reopen();
    float back = PlayerPrefs::GetFloat("bm_PPC");
    EXPECT_EQ(std::memcmp(&back, &expected, sizeof back), 0) << "the flushed float reads back bit for bit";

    PlayerPrefs::SetFloat("bm_PPC", 1.236f);
    EXPECT_EQ(ppc.getPPC(), 1.24f);
    // 0.125 is exact in binary and so a true tie between two cents; it goes up to 0.13, where
    // rounding half to even would give 0.12.
    PlayerPrefs::SetFloat("bm_PPC", 0.125f);
    EXPECT_EQ(ppc.getPPC(), 0.13f);
}

TEST_F(PpcManagerTest, EveryBalanceChangeAppendsItsLedgerLine) {
    ppc.savePPC(0.30f, PPCCoinFrom::Daily);
    ppc.savePPC(-0.5f, PPCCoinFrom::Exchange);
    ppc.AddGems(1024, PPCCoinFrom::RewardContinuousConsumption);
    ppc.AddGems(-295500, PPCCoinFrom::Exchange);
    // Balances are not held at zero: 0.30 - 0.5 leaves -0.2, and the coins end at -294476.
    EXPECT_EQ(ppc.getPPC(), -0.2f);
    EXPECT_EQ(ppc.GetTotalGems(), 1024 - 295500);
    auto lines = ledger();
    ASSERT_EQ(lines.size(), 4u);
    // Matches the lines only while the clock still shows the second in which they were written.
    const std::string now = engine::Clock::Now().ToString();
    EXPECT_EQ(lines[0], now + "|Daily|$0.3");
    EXPECT_EQ(lines[1], now + "|Exchange|$-0.5") << "the amount of the change, not the new total";
    EXPECT_EQ(lines[2], now + "|RewardContinuousConsumption|1024");
    EXPECT_EQ(lines[3], now + "|Exchange|-295500");
    reopen();
    EXPECT_EQ(ppc.GetTotalGems(), 1024 - 295500);
}

TEST_F(PpcManagerTest, StageAndOpenLevel) {
    // Stores level 7 but moves the stage counter by just one, from 1 to 2.
    ppc.saveOpenLevel(7);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("TotelLevel"), 2);
    EXPECT_EQ(ppc.getNextOpenLevel(), 8);
    ppc.saveTotelLevel();
    EXPECT_EQ(ppc.getTotelLevel(), 3);
    ppc.testTotelLevel(5000);
    EXPECT_EQ(ppc.getOpenLevel(), 7) << "within the level list the stored level is used";
    // One past the 5000 levels, the level is drawn at random: with 7 stored, 3 to 11 are ruled
    // out, which leaves 1, 2 and 12 to 5000. The loop repeats the draw because one result would
    // prove little.
    ppc.testTotelLevel(5001);
    for (int i = 0; i < 200; ++i) {
        int level = ppc.getOpenLevel();
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 5000);
        EXPECT_GE(std::abs(level - 7), 5);
    }
    reopen();
    EXPECT_EQ(ppc.getTotelLevel(), 5001);
}

TEST_F(PpcManagerTest, RandLevelNeverLandsNearAndReachesBothEnds) {
    bool low = false, high = false;
    // With 12 levels and 6 as the centre only 1, 11 and 12 are at least 5 away, so 2000 draws can
    // be expected to hit both ends.
    ppc.gameLevelCount = 12;
    for (int i = 0; i < 2000; ++i) {
        int a = ppc.randLevel(6);
        EXPECT_GE(std::abs(a - 6), 5);
        low |= a == 1;
        high |= a == 12;
    }
    // Restored before the last check, because later cases use the same singleton. The EXPECTs in
    // the loop do not leave the function, so this line is reached even when they fail.
    ppc.gameLevelCount = 5000;
    EXPECT_TRUE(low && high);
}

TEST_F(PpcManagerTest, GuideFlagsInviteAndRateUsAreWrittenThrough) {
    ppc.saveNoviceGuide(2, true);
    ppc.saveInviteCode("AB12");
    // Called twice to show that it counts: the value read back is 2, not a flag.
    ppc.saveRataUs();
    ppc.saveRataUs();
    ppc.setUnlockAllLevel(true);
    reopen();
    EXPECT_EQ(ppc.getNoviceGuide(), 2);
    EXPECT_TRUE(ppc.getNoviceGuideState());
    EXPECT_EQ(ppc.getInviteCode(), "AB12");
    EXPECT_EQ(ppc.GetRataUs(), 2);
    EXPECT_TRUE(ppc.isUnlockAllLevel());
    ppc.saveNoviceGuideState(false);
    EXPECT_FALSE(ppc.getNoviceGuideState());
    PlayerPrefs::SetInt("k_unlockAlLev", 2);
    EXPECT_FALSE(ppc.isUnlockAllLevel()) << "only 1 counts as set";
}

TEST_F(PpcManagerTest, DailyDateComparesTodaysShortDateText) {
    EXPECT_FALSE(ppc.checkDailyTodayCollectionDate());
    ppc.saveDailyCollectionDate();
    EXPECT_EQ(ppc.getDailyLastDate(), "2026/03/01");
    EXPECT_TRUE(ppc.checkDailyTodayCollectionDate());
    // Noon plus 43200 seconds is exactly 00:00 of the next day, the first moment at which the
    // short date differs.
    engine::Clock::Advance(12 * 3600); // midnight passes
    EXPECT_FALSE(ppc.checkDailyTodayCollectionDate());
}

TEST_F(PpcManagerTest, TimeTextsAndRuleSplit) {
    EXPECT_EQ(ppc.getCurTime(), "2026/03/01 12:00:00");
    EXPECT_EQ(ppc.getCurDay(), "2026/03/01");
    EXPECT_EQ(PpcManager::splitRulePpc("0.5~1.5"), (std::vector<std::string>{"0.5", "1.5"}));
    // A separator at the end yields an empty second part, while a text without one yields a single
    // part, so a caller has to check the size before it reads the second.
    EXPECT_EQ(PpcManager::splitRulePpc("200~"), (std::vector<std::string>{"200", ""}));
    EXPECT_EQ(PpcManager::splitRulePpc("5"), (std::vector<std::string>{"5"}));
}

TEST_F(PpcManagerTest, NetworkFollowsTheSetting) {
    engine::Settings::Set("network", "off");
    EXPECT_FALSE(ppc.checkNetAvailable());
    engine::Settings::Set("network", "on");
    EXPECT_TRUE(ppc.checkNetAvailable());
}

} // namespace

namespace {

// Kills a child process with SIGKILL right after the balance calls return; the
// parent then opens the same data folder as a restarted game would.
TEST_F(PpcManagerTest, BalancesAndLedgerSurviveAKillRightAfterTheCalls) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PpcManager::Instance().savePPC(2.5f, PPCCoinFrom::BonusSpin);
        PpcManager::Instance().AddGems(300, PPCCoinFrom::ChestBox);
        // SIGKILL cannot be caught, so no destructor, exit handler or stream flush runs in the
        // child; whatever it had only buffered is lost.
        raise(SIGKILL);
        // Keeps the child from running on into the parent's checks should raise() return.
        _exit(0);
    }
    int status = 0;
    // The parent waits for the child's end before it reads, so both calls are over by then.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    reopen();
    EXPECT_EQ(ppc.getPPC(), 2.5f);
    EXPECT_EQ(ppc.GetTotalGems(), 300);
    auto lines = ledger();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("|BonusSpin|$2.5"), std::string::npos);
    EXPECT_NE(lines[1].find("|ChestBox|300"), std::string::npos);
}

} // namespace
