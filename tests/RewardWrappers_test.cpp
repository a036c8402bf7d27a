// The economy store's reward wrappers and counters on a real preference store.
#include "Ppc/PpcManager.h"
#include "Ppc/file/Config.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "support/PluginRecord.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using engine::PlayerPrefs;

namespace {

// The tests drive PpcManager and then look at the preference store beneath it, to prove that a
// counter reaches the file and not just memory.
class RewardWrappers : public testing_support::WorldFixture {
protected:
    PpcManager& ppc() { return PpcManager::Instance(); }
    // Written and flushed: a reopened store still has it.
    int storedInt(const std::string& key) {
        PlayerPrefs::Close();
        PlayerPrefs::Open(dir->file("prefs.sqlite"));
        // The default of -1 separates a missing key from a stored 0, which matters where a test
        // expects a cleared counter to be written as 0.
        return PlayerPrefs::GetInt(key, -1);
    }
};

// The extra amount follows from the number of doublings saved so far: 15 at count 0, 25 at count 1
// and 0 from count 2 on. The loop covers counts 2 to 6, so the store must end at 6.
TEST_F(RewardWrappers, ExtraDollarsBeforeTheFirstTwoVideoDoublings) {
    EXPECT_EQ(ppc().getPpcVideoTimes(), 0);
    EXPECT_EQ(ppc().getBefVideoTimesPpc(), 15);
    ppc().savePpcVideoTimes();
    EXPECT_EQ(ppc().getBefVideoTimesPpc(), 25);
    for (int i = 0; i < 5; ++i) {
        ppc().savePpcVideoTimes();
        EXPECT_EQ(ppc().getBefVideoTimesPpc(), 0);
    }
    EXPECT_EQ(storedInt("k_pc_vide_tims"), 6);
}

// The limit is exclusive: exactly 2000 coins still hide the button, and one more coin shows it.
TEST_F(RewardWrappers, VideoButtonFromMoreThan2000Coins) {
    ppc().AddGems(2000, PPCCoinFrom::GM);
    EXPECT_FALSE(ppc().checkShowVideoBtn());
    ppc().AddGems(1, PPCCoinFrom::GM);
    EXPECT_TRUE(ppc().checkShowVideoBtn());
}

// savePPC adds to the balance, so the second call moves it from 200 to 200.01. Exactly 200 still
// gets rule 2, and the extra cent switches to rule 4.
TEST_F(RewardWrappers, ExchangeRuleAt200Dollars) {
    ppc().savePPC(200.0f, PPCCoinFrom::GM);
    EXPECT_EQ(ppc().GetExchangeRule(), 2);
    ppc().savePPC(0.01f, PPCCoinFrom::GM);
    EXPECT_FLOAT_EQ(ppc().getPPC(), 200.01f);
    EXPECT_EQ(ppc().GetExchangeRule(), 4);
}

// Without an argument saveVideoTimes adds one, with an argument it replaces the total. Passing 2 +
// 100 therefore stores 102, not 104.
TEST_F(RewardWrappers, VideoCounter) {
    EXPECT_EQ(ppc().getVideoTimes(), 0);
    ppc().saveVideoTimes();
    ppc().saveVideoTimes();
    EXPECT_EQ(ppc().getVideoTimes(), 2);
    ppc().saveVideoTimes(ppc().getVideoTimes() + 100);
    EXPECT_EQ(storedInt("K_video_tims"), 102);
}

// One stored state and one query: index selects the tier in exchangeNews whose progress is asked
// for.
struct ProgressCase {
    const char* order; // "" = no order record
    int total;
    int index;
    int expected;
};

// The order text lists tier indices, and earlier tiers use up the video total first. With "2-0-1"
// and 330 videos, tier 2 takes 200 and tier 0 takes 100, leaving 30 for tier 1. The result stays
// between 0 and the tier's own count. A tier missing from an existing order gets 0, while an entry
// that is no number or no known tier, like "x" or "9", takes nothing.
TEST_F(RewardWrappers, VideoProgressOfRedeemedTiers) {
    // Tier video counts: 0 -> 100, 1 -> 150, 2 -> 200, 3 -> 250, 4 -> 300.
    const ProgressCase cases[] = {
        {"", 7, 0, 7},        {"", 170, 1, 150},     {"", 0, 4, 0},
        {"1-0", 7, 0, 0},     {"1-0", 7, 1, 7},      {"1-0", 7, 2, 0},     {"1-0", 160, 0, 10},
        {"1-0", 149, 0, 0},   {"1-0", 1000, 0, 100}, {"1-0", 1000, 1, 150}, {"2-0-1", 330, 1, 30},
        {"2-0-1", 300, 1, 0}, {"0", 50, 0, 50},      {"x-1", 20, 1, 20},    {"9-1", 20, 1, 20},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(std::string("order \"") + c.order + "\", total " + std::to_string(c.total) + ", index " +
                     std::to_string(c.index));
        // Both values must be stored before the query, because the call itself receives just the
        // tier.
        PlayerPrefs::SetString("k_exc_order_indx", c.order);
        ppc().saveVideoTimes(c.total);
        EXPECT_EQ(ppc().getProgressVideoTimesTotal(PpcProperties::Instance().exchangeNews[size_t(c.index)]), c.expected);
    }
}

TEST_F(RewardWrappers, VideoProgressUsesTheQueriedTierWithoutAnOrder) {
    PlayerPrefs::DeleteKey("k_exc_order_indx");
    ppc().saveVideoTimes(7);
    ExchangeNew small{0, 200, 5, 3, std::nullopt};
    // This tier is not taken from the list and asks for 5 videos, so the cap of 5 on a total of 7
    // must come from the argument.
    EXPECT_EQ(ppc().getProgressVideoTimesTotal(small), 5);

    // With an order, the share comes from the tier list: news[1] asks 5, news[0] asks 100.
    PpcProperties::Instance().exchangeNews[1].videoNum = 5;
    PlayerPrefs::SetString("k_exc_order_indx", "1-0");
    // Tier 1 comes first in the order and takes 5 of the 7 videos, which leaves 2 for tier 0.
    EXPECT_EQ(ppc().getProgressVideoTimesTotal(PpcProperties::Instance().exchangeNews[0]), 2);
    EXPECT_EQ(ppc().getProgressVideoTimesTotal(PpcProperties::Instance().exchangeNews[1]), 5);
    ppc().saveVideoTimes(4);
    // Four videos do not even fill tier 1. The remainder 4 - 5 is negative and is held at 0.
    EXPECT_EQ(ppc().getProgressVideoTimesTotal(PpcProperties::Instance().exchangeNews[0]), 0);
}

// randRate draws a number and walks the weights until their running sum reaches it, then returns
// that index.
TEST_F(RewardWrappers, RandRateWalksTheWeights) {
    // The draw is 0..total, both ends included; replay the same seed to know it.
    std::set<int> draws;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        engine::Random::Seed(seed);
        // The upper bound of Range is exclusive, so Range(0, 6) gives 0 to 5, matching a total of
        // 5.
        int r = engine::Random::Range(0, 6);
        draws.insert(r);
        // Seeding again makes randRate see the number just drawn. The replay works as long as
        // randRate draws from the same range and draws nothing before it.
        engine::Random::Seed(seed);
        // A draw of 0 already satisfies the first weight although it is zero, so index 0 wins.
        // Draws 1 to 5 pass both zeros and land on index 2.
        EXPECT_EQ(PpcManager::randRate({0, 0, 5}, 5), r == 0 ? 0 : 2) << "draw " << r;
    }
    // The 400 seeds must have produced each value from 0 to 5, or the rare draw of 0 might have
    // gone untested.
    EXPECT_EQ(draws, (std::set<int>{0, 1, 2, 3, 4, 5}));

    for (uint64_t seed = 1; seed <= 400; ++seed) {
        engine::Random::Seed(seed);
        int r = engine::Random::Range(0, 11);
        engine::Random::Seed(seed);
        // The weights add up to 3 but the total is 10. Draws 0 and 1 give index 0, draws 2 and 3
        // give index 1, and draws 4 to 10 run off the end and fall back to index 0.
        int expected = r <= 1 ? 0 : r <= 3 ? 1 : 0; // weights 1, 2 exhausted above 3
        EXPECT_EQ(PpcManager::randRate({1, 2}, 10), expected) << "draw " << r;
    }
    // An empty list also returns 0, which is not a usable index there.
    EXPECT_EQ(PpcManager::randRate({}, 3), 0);
}

// Levels have separate keys, so marking level 3 leaves level 4 unopened. The stored value is the
// level number itself.
TEST_F(RewardWrappers, TreasureBoxMarks) {
    EXPECT_FALSE(ppc().checkUsedTreasureBoxLevel(3));
    ppc().saveLevelTreasureBox(3);
    EXPECT_TRUE(ppc().checkUsedTreasureBoxLevel(3));
    EXPECT_FALSE(ppc().checkUsedTreasureBoxLevel(4));
    EXPECT_EQ(storedInt("TreasureBoxLevel_3"), 3);
}

// The argument 7 of saveBonusSpin does not affect the count: the call adds one spin, just as
// AddBonusSpinDayTimes does. Clearing writes a 0 instead of removing the key, otherwise storedInt
// would report -1.
TEST_F(RewardWrappers, BonusSpinCounter) {
    EXPECT_EQ(ppc().GetBonusSpinDayTimes(), 0);
    ppc().saveBonusSpin(7);
    EXPECT_EQ(ppc().GetBonusSpinDayTimes(), 1);
    ppc().AddBonusSpinDayTimes();
    EXPECT_EQ(storedInt("SpinTimes"), 2);
    ppc().ClearBonusSpinDayTimes();
    EXPECT_EQ(storedInt("SpinTimes"), 0);
    EXPECT_EQ(ppc().GetBonusSpinMaxTimes(), 10) << "before the document is parsed";
}

// The plugin calls (method and arguments) that the desktop plugin records while `action` runs.
std::vector<nlohmann::json> callsDuring(const std::string& folder, const std::function<void()>& action) {
    // The record grows during the test, so its length before the action marks where the new
    // entries begin. Entries in another direction than "call" are skipped.
    size_t before = testing_support::ReadPluginRecord(folder).size();
    action();
    auto after = testing_support::ReadPluginRecord(folder);
    std::vector<nlohmann::json> calls;
    for (size_t i = before; i < after.size(); ++i)
        if (after[i]["direction"] == "call") calls.push_back({after[i]["method"], after[i]["arguments"]});
    return calls;
}

// The steps share one store and run in order, so each builds on the ones before. The balance of
// 12.5 grows by 187.5 to 200, box 3 reports "0" until it is collected and "3" afterwards, and the
// spin count restarts at "1" after the clear. Reordering steps changes the expected arguments.
TEST_F(RewardWrappers, CountersReportTheirAnalyticsEvents) {
    using nlohmann::json;
    struct Step {
        const char* what;
        std::function<void()> action;
        std::vector<json> calls; // [method, arguments] as the plugin records them
    };
    const std::vector<Step> steps{
        {"catalogue read", [this] { ppc().getExchanges(); }, {{"logEvent", {"eventExchangeList"}}}},
        {"rule at $12.5", [this] { ppc().savePPC(12.5f, PPCCoinFrom::GM); ppc().GetExchangeRule(); },
         {{"logEventStatus", {"eventExchangeRule", "12.5"}}}},
        {"rule at $200", [this] { ppc().savePPC(187.5f, PPCCoinFrom::GM); ppc().GetExchangeRule(); },
         {{"logEventStatus", {"eventExchangeRule", "200"}}}},
        {"box 3 unopened", [this] { ppc().checkUsedTreasureBoxLevel(3); },
         {{"logEventStatus", {"eventOpenTreasureBox", "0"}}}},
        {"box 3 collected", [this] { ppc().saveLevelTreasureBox(3); },
         {{"logEventStatus", {"eventSaveTreasureBoxLevel", "3"}}}},
        {"box 3 opened", [this] { ppc().checkUsedTreasureBoxLevel(3); },
         {{"logEventStatus", {"eventOpenTreasureBox", "3"}}}},
        {"first spin", [this] { ppc().saveBonusSpin(7); },
         {{"logEventStatus", {"eventSaveBonusSpinDayTimes", "1"}}}},
        {"second spin", [this] { ppc().AddBonusSpinDayTimes(); },
         {{"logEventStatus", {"eventSaveBonusSpinDayTimes", "2"}}}},
        {"spins cleared", [this] { ppc().ClearBonusSpinDayTimes(); }, {{"logEvent", {"eventClearBonusSpinDayTimes"}}}},
        {"spin after a clear", [this] { ppc().AddBonusSpinDayTimes(); },
         {{"logEventStatus", {"eventSaveBonusSpinDayTimes", "1"}}}},
        {"reward button asks for ad skipping", [this] { ppc().isJumpAD(true); }, {{"logEvent", {"PayPal_click"}}}},
        {"other ad-skip check", [this] { ppc().isJumpAD(false); }, {}},
    };
    for (auto& step : steps) {
        SCOPED_TRACE(step.what);
        // The lists are compared whole, so an additional or repeated event fails the step as
        // surely as a missing one. The last step relies on this to prove that nothing is sent.
        EXPECT_EQ(callsDuring(dir->path(), step.action), step.calls);
    }
}

// The argument of isJumpAD does not change the answer, which comes from the stored switch. It just
// decides whether the button event is logged.
TEST_F(RewardWrappers, AdSkipSwitch) {
    EXPECT_FALSE(ppc().isJumpAD(false));
    ppc().setJumpAD(true);
    EXPECT_TRUE(ppc().isJumpAD(true));
    EXPECT_EQ(storedInt("IsJumpAD"), 1);
    ppc().setJumpAD(false);
    EXPECT_FALSE(ppc().isJumpAD(false));
}

// A balance of 80 is above 50, and 20 videos fall in the band from 10 to 49, so payouts lie
// between 10 and 20 with video flag 1. getPpcRule returns a bare amount from the same band.
TEST_F(RewardWrappers, LadderPayoutForTheCurrentBalanceIsInCents) {
    ppc().savePPC(80, PPCCoinFrom::GM);
    ppc().saveVideoTimes(20);
    std::set<int> flags;
    for (int i = 0; i < 3000; ++i) {
        LadderRule rule = ppc().getPpcLadderRule();
        ASSERT_GE(rule.resultPpc, 10);
        ASSERT_LE(rule.resultPpc, 20);
        ASSERT_EQ(engine::Format::RoundToCents(rule.resultPpc), rule.resultPpc);
        flags.insert(rule.video);
        float plain = ppc().getPpcRule();
        ASSERT_GE(plain, 10);
        ASSERT_LE(plain, 20);
    }
    EXPECT_EQ(flags, std::set<int>{1});
}

// The document is parsed first, so the expected rows are configured ones, visible by the non-zero
// first field of the daily and wheel results.
TEST_F(RewardWrappers, LookupsPassThrough) {
    ASSERT_FALSE(PpcProperties::Instance().parseConfigXml(Config::XML));
    EXPECT_EQ(ppc().GetDailyPpc(4), (DailyPpc{4, 8000, 0, CoinPpcStyle::COIN}));
    EXPECT_EQ(ppc().GetBonusSpin(1), (BonusSpin{1, 2000, CoinPpcStyle::COIN, 10}));
    EXPECT_EQ(ppc().GetTreasureBox(7), (TreasureBox{10, 30}));
    EXPECT_EQ(ppc().getExchanges().size(), 8u);
    for (int i = 0; i < 500; ++i) {
        float star = ppc().GetPpcByStarNum(3);
        ASSERT_GE(star, 1);
        ASSERT_LE(star, 1.5f);
        ASSERT_EQ(engine::Format::RoundToCents(star), star);
        // The wrapper counts goods from 0 while the configuration numbers them from 1, so index 0
        // reads good 1 and index 4 below asks for good 5.
        float good = ppc().GetGoodReward(0); // the document's good 1
        ASSERT_GE(good, 0.01f);
        ASSERT_LE(good, 0.5f);
        int coins = ppc().getCornsForRandomExchangeBox();
        ASSERT_GE(coins, 10);
        ASSERT_LE(coins, 999);
    }
    for (int i = 0; i < 500; ++i) {
        float good = ppc().GetGoodReward(4); // no good 5: the built-in 5..50
        ASSERT_GE(good, 5);
        ASSERT_LE(good, 50);
    }
}

} // namespace
