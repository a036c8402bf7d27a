// Lookups of the reward configuration: the ladder rule, sign-in days, wheel cells,
// treasure boxes, stars, goods, redemption items and tiers.
#include "Ppc/PpcManager.h"
#include "Ppc/file/Config.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

// A fresh fixture has not parsed the configuration document, so lookups answer from built-in
// fallbacks until a test calls loadBuiltIn() or fills a list by hand. Tests depend on that order:
// the same lookup can give different values before and after the parse.
class RewardRules : public testing_support::WorldFixture {
protected:
    PpcProperties& config() { return PpcProperties::Instance(); }
    // A false result from parseConfigXml means success here. ASSERT_FALSE leaves just this helper
    // when it fails, so the calling test records the failure but still runs on.
    void loadBuiltIn() { ASSERT_FALSE(config().parseConfigXml(Config::XML)); }
};

// The value must survive rounding to cents unchanged, and its hundredfold must lie within 0.001 of
// a whole number. For 0.075 the second check sees 7.5 and rejects it. The tolerance absorbs float
// error: near 6000, the hundredfold of the largest payout of 60, neighbouring floats are about
// 0.0005 apart.
bool hasAtMostTwoDecimals(float value) {
    return engine::Format::RoundToCents(value) == value && std::fabs(value * 100 - std::round(value * 100)) < 1e-3;
}

struct Draws {
    // The two infinities start at the wrong ends on purpose, so the first draw replaces both.
    float lowest = INFINITY, highest = -INFINITY;
    bool allCents = true;
    std::set<int> videoFlags;
};

Draws drawMany(const std::function<LadderRule()>& draw, int count) {
    Draws d;
    for (int i = 0; i < count; ++i) {
        LadderRule r = draw();
        d.lowest = std::min(d.lowest, r.resultPpc);
        d.highest = std::max(d.highest, r.resultPpc);
        // Once one draw fails the cents check, the flag stays false for the rest of the run.
        d.allCents &= hasAtMostTwoDecimals(r.resultPpc);
        d.videoFlags.insert(r.video);
    }
    return d;
}

struct LadderCase {
    float balance;
    int videos;
    float low, high;
    int video;
};

// Comparing the observed extremes with the exact bounds needs many draws. The range 20 to 60 holds
// 4001 cent values, so 100000 evenly spread draws hit each about 25 times and both ends are
// expected to turn up. With too few draws the test would fail by chance.
TEST_F(RewardRules, VideoLadderBranchesDrawWithinTheirBoundsAndReachBoth) {
    // Up to a balance of 50 the video count does not matter: even 500 videos give 20 to 60. Above
    // 50 the count picks the band, and the limits 10, 50, 100 and 200 already belong to the next
    // one: 9 videos give 10 to 35, 10 videos give 10 to 20.
    const LadderCase cases[] = {
        {0, 0, 20, 60, 0},       {50, 500, 20, 60, 0},  {50.01f, 0, 10, 35, 1}, {50.01f, 9, 10, 35, 1},
        {50.01f, 10, 10, 20, 1}, {300, 49, 10, 20, 1},  {300, 50, 5, 15, 1},    {300, 99, 5, 15, 1},
        {300, 100, 0.2f, 5, 1},  {300, 199, 0.2f, 5, 1}, {300, 200, 0.1f, 2, 1}, {50.01f, 5000, 0.1f, 2, 1},
    };
    for (const LadderCase& c : cases) {
        SCOPED_TRACE("balance " + engine::Format::Shortest(c.balance) + ", videos " + std::to_string(c.videos));
        // getLadderRule receives just the balance, so the video count has to be stored before the
        // draws begin.
        PpcManager::Instance().saveVideoTimes(c.videos);
        Draws d = drawMany([&] { return config().getLadderRule(c.balance); }, 100000);
        EXPECT_FLOAT_EQ(d.lowest, c.low);
        EXPECT_FLOAT_EQ(d.highest, c.high);
        EXPECT_TRUE(d.allCents);
        EXPECT_EQ(d.videoFlags, std::set<int>{c.video});
    }
}

// With isUseVideoNum off, the ladder is read from the rules list instead of the video count.
TEST_F(RewardRules, TableLadderTakesTheFirstRuleWithAnExclusiveUpperBound) {
    loadBuiltIn();
    config().isUseVideoNum = false;
    config().rules.resize(2); // "0~5" -> 2~5 video 0, "5~50" -> 1~3 video 1
    // A balance of 5 touches both rules. The first ends before 5 and the second starts at 5, so
    // the draws must run from 1 to 3 with video flag 1.
    Draws atFive = drawMany([&] { return config().getLadderRule(5); }, 20000);
    EXPECT_FLOAT_EQ(atFive.lowest, 1);
    EXPECT_FLOAT_EQ(atFive.highest, 3);
    EXPECT_EQ(atFive.videoFlags, std::set<int>{1});
    // The drawn amount goes into a returned copy. Writing it into the list would change the rule
    // for later draws.
    EXPECT_EQ(config().rules[1].resultPpc, 0) << "the configured rule is not changed by a draw";

    // Cutting the list to two rules leaves nothing for balances of 50 and up, so 250 falls through
    // to the built-in range of 0.1 to 2.
    Draws above = drawMany([&] { return config().getLadderRule(250); }, 20000);
    EXPECT_FLOAT_EQ(above.lowest, 0.1f);
    EXPECT_FLOAT_EQ(above.highest, 2);
    EXPECT_TRUE(above.allCents);

    config().rules = {{0, 100, 5, 0, 1, 0}}; // outPpc "5": a draw between 0 and 5
    Draws open = drawMany([&] { return config().getLadderRule(10); }, 20000);
    EXPECT_FLOAT_EQ(open.lowest, 0);
    EXPECT_FLOAT_EQ(open.highest, 5);
}

// Here no rule is loaded, so the built-in ranges answer. Their upper bounds are inclusive, unlike
// those of the table: a balance of 5 still draws 2 to 5 here, while the table above already moves
// it on to 1 to 3.
TEST_F(RewardRules, TableLadderDefaultsFollowTheBalance) {
    config().isUseVideoNum = false;
    const LadderCase cases[] = {{5, 0, 2, 5, 0},        {5.01f, 0, 1, 3, 1},  {100, 0, 1, 2, 1},
                                {150, 0, 0.7f, 3, 1},   {200, 0, 0.5f, 2, 1}, {200.01f, 0, 0.1f, 2, 1}};
    for (const LadderCase& c : cases) {
        SCOPED_TRACE("balance " + engine::Format::Shortest(c.balance));
        Draws d = drawMany([&] { return config().getLadderRule(c.balance); }, 20000);
        EXPECT_FLOAT_EQ(d.lowest, c.low);
        EXPECT_FLOAT_EQ(d.highest, c.high);
        EXPECT_EQ(d.videoFlags, std::set<int>{c.video});
    }
}

// Built-in rows carry 0 in their first field, while configured rows carry their own day there.
// Days outside 1 to 7, such as 0 and 8, give a zero coin payout rather than an error.
TEST_F(RewardRules, DailyPayoutsWithAndWithoutTheDocument) {
    using S = CoinPpcStyle;
    EXPECT_EQ(config().GetDailyPpc(7), (DailyPpc{0, 0, 50, S::PPC}));
    EXPECT_EQ(config().GetDailyPpc(6), (DailyPpc{0, 12000, 0, S::COIN}));
    EXPECT_EQ(config().GetDailyPpc(8), (DailyPpc{0, 0, 0, S::COIN}));
    EXPECT_EQ(config().GetDailyPpc(0), (DailyPpc{0, 0, 0, S::COIN}));
    // Two rows for day 3 show that the search stops at the first match, so the 99 is not reached.
    config().dailyPpcs = {{3, 10, 0, S::COIN}, {3, 99, 0, S::COIN}};
    EXPECT_EQ(config().GetDailyPpc(3), (DailyPpc{3, 10, 0, S::COIN})) << "the first matching row";
    // A list that lacks the requested day does not block the fallback: day 1 still gets the
    // built-in 15.
    EXPECT_EQ(config().GetDailyPpc(1), (DailyPpc{0, 0, 15, S::PPC}));
}

// Cells 0 and 9 lie outside the wheel and give a zero coin prize, but the last field still reads
// 10. After the parse, cell 2 changes from 6.2 to 6.6 and carries its own number, while cell 9
// keeps the empty result.
TEST_F(RewardRules, WheelCellsWithAndWithoutTheDocument) {
    using S = CoinPpcStyle;
    const std::pair<int, BonusSpin> builtIn[] = {{1, {0, 2000, S::COIN, 10}}, {2, {0, 6.2f, S::PPC, 10}},
                                                 {3, {0, 3.5f, S::PPC, 10}},  {4, {0, 1500, S::COIN, 10}},
                                                 {5, {0, 8.7f, S::PPC, 10}},  {6, {0, 10.3f, S::PPC, 10}},
                                                 {7, {0, 2500, S::COIN, 10}}, {8, {0, 2.1f, S::PPC, 10}},
                                                 {9, {0, 0, S::COIN, 10}},    {0, {0, 0, S::COIN, 10}}};
    for (auto& [cell, expected] : builtIn) EXPECT_EQ(config().GetBonusSpin(cell), expected) << "cell " << cell;
    loadBuiltIn();
    EXPECT_EQ(config().GetBonusSpin(2), (BonusSpin{2, 6.6f, S::PPC, 10}));
    EXPECT_EQ(config().GetBonusSpin(9), (BonusSpin{0, 0, S::COIN, 10}));
}

// A level is first rounded up to its grade, so level 7 finds the box of grade 10. Past the
// configured grades the amount is drawn once and stored under a key that ends in the grade, which
// keeps later calls stable.
TEST_F(RewardRules, TreasureBoxGradesAndRememberedDraws) {
    loadBuiltIn();
    EXPECT_EQ(config().GetTreasureBoxDollor(1), (TreasureBox{5, 50}));
    EXPECT_EQ(config().GetTreasureBoxDollor(7), (TreasureBox{10, 30}));
    EXPECT_EQ(config().GetTreasureBoxDollor(100), (TreasureBox{100, 5}));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("TreasureBox_n100")) << "configured grades draw nothing";

    // Level 101 rounds up to 110, but box 100 carries no opened mark, so the lookup steps back and
    // offers 100 with a drawn amount.
    TreasureBox first = config().GetTreasureBoxDollor(101);
    EXPECT_EQ(first.num, 100) << "box 100 is not opened yet, so it is offered again";
    EXPECT_GE(first.dollor, 0.5f);
    EXPECT_LE(first.dollor, 6.0f);
    EXPECT_TRUE(hasAtMostTwoDecimals(first.dollor));
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("TreasureBox_n100"), first.dollor);
    // Level 105 belongs to the same grade as 101 and is held back in the same way, so it must
    // return the amount already stored for 100.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(config().GetTreasureBoxDollor(105), first) << "drawn once, remembered";

    // The mark on 100 releases the next grade: 101 now resolves to 110, which gets its own draw
    // and its own key.
    PpcManager::Instance().saveLevelTreasureBox(100);
    TreasureBox next = config().GetTreasureBoxDollor(101);
    EXPECT_EQ(next.num, 110);
    EXPECT_EQ(config().GetTreasureBoxDollor(110), next);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("TreasureBox_n110"), next.dollor);
}

// Stages played one by one, every other box collected: the boxes offered are those of a store
// that keeps every grade's keys, while the store keeps only the grades the stage can still
// offer (its own and the one before).
TEST_F(RewardRules, TreasureBoxKeysLeftBehindGoWithoutChangingABox) {
    loadBuiltIn();
    auto play = [&](bool advance) {
        engine::PlayerPrefs::DeleteAll();
        engine::Random::Seed(7);
        std::vector<TreasureBox> offered;
        PpcManager& ppc = PpcManager::Instance();
        ppc.testTotelLevel(95);
        for (int stage = 95; stage < 160; ++stage) {
            if (advance) ppc.saveTotelLevel(); // as a won stage moves on
            else ppc.testTotelLevel(stage + 1);
            const int now = ppc.getTotelLevel();
            EXPECT_EQ(now, stage + 1);
            offered.push_back(ppc.GetTreasureBox(now));
            if (now % 20 < 10 && !ppc.checkUsedTreasureBoxLevel(offered.back().num)) ppc.saveLevelTreasureBox(offered.back().num);
        }
        return offered;
    };
    const std::vector<TreasureBox> kept = play(false);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("TreasureBox_n110")) << "nothing is removed without a stage won";
    const std::vector<TreasureBox> pruned = play(true);
    EXPECT_EQ(pruned, kept);
    // Stage 160: grade 160 and the one before it.
    for (const std::string prefix : {"TreasureBox_n", "TreasureBoxLevel_"})
        for (const std::string& key : engine::PlayerPrefs::KeysWithPrefix(prefix))
            EXPECT_GE(std::stoi(key.substr(prefix.size())), 150) << key;
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("TreasureBox_n160"));
}

TEST_F(RewardRules, TreasureBoxDrawsStayInTheirRangePerGrade) {
    std::map<int, float> drawn;
    for (int g = 10; g <= 2000; g += 10) {
        // The grade before must be marked as opened, otherwise the lookup would offer that one
        // again and box.num would not equal g.
        PpcManager::Instance().saveLevelTreasureBox(g - 10);
        TreasureBox box = config().GetTreasureBoxDollor(g);
        ASSERT_EQ(box.num, g);
        ASSERT_GE(box.dollor, 0.5f);
        ASSERT_LE(box.dollor, 6.0f);
        ASSERT_TRUE(hasAtMostTwoDecimals(box.dollor)) << box.dollor;
        drawn[g] = box.dollor;
    }
    std::set<float> distinct;
    // The second pass runs after the other grades have been drawn, so it would catch a draw that
    // overwrote the amount of another grade.
    for (auto& [g, d] : drawn) {
        distinct.insert(d);
        EXPECT_EQ(config().GetTreasureBoxDollor(g).dollor, d) << "grade " << g;
    }
    // The range 0.5 to 6 holds 551 cent values. Drawing 200 grades evenly from it gives about 168
    // different amounts, so the limit of 100 leaves wide room for chance.
    EXPECT_GT(distinct.size(), 100u) << "each grade draws its own amount";
}

// buNum returns how many levels are missing up to the next multiple of ten, and 0 on a multiple
// itself. Level 101 gives 9, which leads to grade 110.
TEST_F(RewardRules, GradeRounding) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 9}, {9, 1}, {10, 0}, {101, 9}, {109, 1}, {110, 0}};
    for (auto [i, steps] : cases) EXPECT_EQ(PpcProperties::buNum(i), steps) << i;
}

TEST_F(RewardRules, StarsAndGoods) {
    for (int i = 0; i < 2000; ++i) {
        float v = config().GetPpcByStarNum(2);
        ASSERT_GE(v, 0.01f);
        ASSERT_LE(v, 0.5f);
    }
    // A configured row for star 2 replaces the built-in range of 0.01 to 0.5 with 3 to 4.
    config().starPpcs = {{2, 3, 4}};
    for (int i = 0; i < 2000; ++i) {
        float v = config().GetPpcByStarNum(2);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 4);
    }
    EXPECT_EQ(config().GetGoodReward(1), (RewardGood{0, 5, 50}));
    loadBuiltIn();
    EXPECT_EQ(config().GetGoodReward(1), (RewardGood{1, 0.01f, 0.5f}));
    // The loaded document has no good 5, so the built-in range 5 to 50 answers, recognisable by
    // the 0 in the first field.
    EXPECT_EQ(config().GetGoodReward(5), (RewardGood{0, 5, 50}));
}

TEST_F(RewardRules, ExchangesRefillAShortList) {
    EXPECT_EQ(config().getExchanges().size(), 8u) << "an empty list is filled";
    config().exchanges.clear();
    // The seven rows have other prices and a gift text, so the check below can tell a full
    // replacement from a list that was merely topped up with an eighth row.
    for (int i = 1; i <= 7; ++i) config().exchanges.push_back({i, 5, 7, std::string("gift")});
    auto& seven = config().getExchanges();
    ASSERT_EQ(seven.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(seven[size_t(i)], (Exchange{i + 1, 100, 295500, std::nullopt}));
    // Callers get a reference to the configuration's own list, so later changes to that list show
    // through it. The clear() that follows empties what `seven` refers to as well.
    EXPECT_EQ(&seven, &config().exchanges) << "the live list";

    config().exchanges.clear();
    for (int i = 1; i <= 8; ++i) config().exchanges.push_back({i, 5, 7, std::nullopt});
    auto& eight = config().getExchanges();
    ASSERT_EQ(eight.size(), 8u);
    EXPECT_EQ(eight[0], (Exchange{1, 5, 7, std::nullopt})) << "eight configured items stay";
}

// The tiers exist before a document is parsed. createExchangeNew() rebuilds the list instead of
// appending, so the extra row vanishes and a repeated call still leaves five.
TEST_F(RewardRules, FiveFixedTiers) {
    const std::vector<ExchangeNew> expected = {{0, 200, 100, 3, std::nullopt},
                                               {1, 300, 150, 3, std::nullopt},
                                               {2, 400, 200, 3, std::nullopt},
                                               {3, 500, 250, 3, std::nullopt},
                                               {4, 600, 300, 3, std::nullopt}};
    EXPECT_EQ(config().exchangeNews, expected);
    config().exchangeNews.push_back({9, 1, 1, 1, std::string("x")});
    config().createExchangeNew();
    EXPECT_EQ(config().exchangeNews, expected);
    loadBuiltIn();
    EXPECT_EQ(config().exchangeNews, expected) << "the document does not touch the tiers";
}

} // namespace
