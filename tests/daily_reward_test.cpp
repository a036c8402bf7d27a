// The sign-in calendar on the real "Game" screen, played through taps on a fake clock: the day of
// the cycle, the labels, the regular and the make-up collection, the restart of the cycle.
#include "support/RewardScreenFixture.h"

#include "Ppc/PpcManager.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/DailyReward.h"
#include "Ppc/ui/DayReward.h"
#include "Ppc/ui/PpcPop.h"
#include "engine/Input.h"
#include "engine/Button.h"
#include "engine/DateTime.h"
#include "engine/PlayerPrefs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

using namespace engine;
using testing_support::RewardScreenFixture;

namespace {

class DailyRewardTest : public RewardScreenFixture {
protected:
    void SetUp() override {
        RewardScreenFixture::SetUp();
        PpcManager::Instance().saveNoviceGuide(100, false); // past the guide: the calendar may open
    }
    DailyReward* daily() const { return main()->dailyReward->GetComponent<DailyReward>(); }
    DayReward* tile(int d) const { return daily()->days[size_t(d)].get(); }
    bool open() const { return shown(main()->dailyReward); }
    GameObject* card() const { return main()->dailyReward->Find("Panel"); }
    void openByButton() {
        tap(GameObject::FindAnywhere("ShellCanvas/MainControll/Out_Panel/BonusButtons/ShowDailyReword"));
        Frames(1);
    }
    // The tile that is today's, the ticked past days and the past days offering make-up.
    int current() const {
        for (int d = 0; d < 7; ++d)
            if (shown(tile(d)->btn_1)) return d;
        return -1;
    }
    std::set<int> ticked() const {
        std::set<int> out;
        for (int d = 0; d < 7; ++d)
            if (shown(tile(d)->btn_3) && tile(d)->check->enabled()) out.insert(d);
        return out;
    }
    std::set<int> repairable() const {
        std::set<int> out;
        for (int d = 0; d < 7; ++d)
            if (shown(tile(d)->btn_2)) out.insert(d);
        return out;
    }
    static void setClock(int day, int hour = 12, int minute = 0, int second = 0) {
        Clock::Set(DateTime::FromCivil(2026, 3, day, hour, minute, second));
    }
    static int flag(int d) { return PlayerPrefs::GetInt("SiginDay" + std::to_string(d), 0); }
    size_t dailyLines() const {
        auto lines = ledger();
        return size_t(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("|Daily|") != std::string::npos; }));
    }
    void collectCash() {
        ASSERT_TRUE(shown(main()->ppcPop));
        tap(cashPopup()->btnGetbonus.get());
        settle();
    }
};

TEST_F(DailyRewardTest, AFirstLaunchOpensDayOneWithTheBuiltInLabelsAndCollectingItStoresTheDay) {
    load(true);
    ASSERT_TRUE(open()) << "the calendar opens by itself once the configuration is parsed";
    EXPECT_EQ(main()->panels.Count(), 1);
    EXPECT_EQ(PlayerPrefs::GetString("FirstDayily"), "2026/03/01");
    EXPECT_EQ(current(), 0);
    for (int d = 1; d < 7; ++d) EXPECT_TRUE(shown(tile(d)->btn_4)) << "day " << d + 1 << " is ahead";
    EXPECT_TRUE(ticked().empty());
    std::vector<std::string> labels;
    for (int d = 0; d < 7; ++d) labels.push_back(tile(d)->textCount->text);
    EXPECT_EQ(labels, (std::vector<std::string>{"$15", "5000", "$15", "8000", "$25", "12000",
                                                "Big Giff sign in 7 days and get <color=#E6E41D>$50 </color> paypal"}));

    tap(card()->Find("Ok"));
    ASSERT_TRUE(shown(main()->ppcPop));
    EXPECT_EQ(cashPopup()->mPpc, 15.f);
    collectCash();
    EXPECT_EQ(flag(0), 1);
    EXPECT_EQ(PlayerPrefs::GetString("lastDailyDate"), "2026/03/01");
    EXPECT_FALSE(open());
    EXPECT_EQ(main()->panels.Count(), 0);
    EXPECT_EQ(PpcManager::Instance().getPPC(), 15.f);
    EXPECT_EQ(dailyLines(), 1u);

    // The same day again: the collect only closes.
    openByButton();
    ASSERT_TRUE(open());
    tap(card()->Find("Ok"));
    Run(1);
    EXPECT_FALSE(open());
    EXPECT_FALSE(shown(main()->ppcPop));
    EXPECT_EQ(main()->panels.Count(), 0);
    EXPECT_EQ(dailyLines(), 1u);
}

TEST_F(DailyRewardTest, TheDayOfTheCycleFollowsTheCalendarAndSevenDaysOrMoreStartAgain) {
    struct Case {
        const char* name;
        int today; // day of March, the cycle began on the 1st
        std::set<int> collected;
        int current;
        std::set<int> ticked, repairable;
        bool restarts;
    } cases[] = {
        {"next day", 2, {0}, 1, {0}, {}, false},
        {"a day skipped", 3, {0}, 2, {0}, {1}, false},
        {"two missed, one made up", 5, {0, 2, 3}, 4, {0, 2, 3}, {1}, false},
        {"last day", 7, {0, 1, 2, 3, 4, 5}, 6, {0, 1, 2, 3, 4, 5}, {}, false},
        {"after seven days", 8, {0, 1, 2}, 0, {}, {}, true},
        {"after eight days", 9, {0, 1, 2, 3, 4, 5, 6}, 0, {}, {}, true},
        {"after thirty days", 31, {0}, 0, {}, {}, true},
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetString("FirstDayily", "2026/03/01");
        for (int d = 0; d < 7; ++d) PlayerPrefs::SetInt("SiginDay" + std::to_string(d), c.collected.count(d) ? 1 : 0);
        PlayerPrefs::SetString("lastDailyDate", "2026/03/01");
        PlayerPrefs::Save();
        setClock(c.today);
        openByButton();
        ASSERT_TRUE(open());
        EXPECT_EQ(current(), c.current);
        EXPECT_EQ(ticked(), c.ticked);
        EXPECT_EQ(repairable(), c.repairable);
        if (c.restarts) {
            EXPECT_EQ(PlayerPrefs::GetString("FirstDayily"), DateTime::FromCivil(2026, 3, c.today).ToShortDateString());
            for (int d = 0; d < 7; ++d) EXPECT_EQ(flag(d), 0) << d;
        }
        tap(card()->Find("close"));
        EXPECT_FALSE(open());
        EXPECT_EQ(main()->panels.Count(), 0);
    }
}

TEST_F(DailyRewardTest, AMissedDayIsMadeUpFromItsTileWithoutCountingAsToday) {
    PlayerPrefs::SetString("FirstDayily", "2026/02/27");
    PlayerPrefs::SetInt("SiginDay0", 1);
    PlayerPrefs::SetString("lastDailyDate", "2026/02/27");
    PlayerPrefs::Save();
    load(true); // the 1st of March is day 3: day 2 was missed
    ASSERT_TRUE(open());
    EXPECT_EQ(current(), 2);
    ASSERT_EQ(repairable(), (std::set<int>{1}));

    tap(tile(1)->btn_2.get()); // day 2 pays 5000 coins
    ASSERT_TRUE(shown(main()->coinsPop));
    EXPECT_EQ(coinPopup()->mCoins, 5000);
    Run(2.1); // the plain collect shows after a moment
    tap(coinPopup()->btnCollect.get());
    settle();
    EXPECT_EQ(flag(1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("lastDailyDate"), "2026/02/27") << "a make-up is not today's collection";
    EXPECT_EQ(PpcManager::Instance().GetTotalGems(), 5000);
    EXPECT_FALSE(open());
    EXPECT_EQ(main()->panels.Count(), 0);

    // Reopened: day 2 is ticked now, and today's reward is still there to collect.
    openByButton();
    EXPECT_EQ(ticked(), (std::set<int>{0, 1}));
    EXPECT_TRUE(repairable().empty());
    tap(card()->Find("Ok"));
    collectCash();
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(PlayerPrefs::GetString("lastDailyDate"), "2026/03/01");
    EXPECT_EQ(dailyLines(), 2u);
}

TEST_F(DailyRewardTest, ACycleStartedAtOneMinuteToMidnightMovesToDayTwoAtMidnight) {
    setClock(1, 23, 59, 0);
    load(true);
    ASSERT_TRUE(open());
    EXPECT_EQ(current(), 0);
    tap(card()->Find("close"));
    Run(50); // 23:59:52 or so
    openByButton();
    EXPECT_EQ(current(), 0);
    tap(card()->Find("close"));
    Run(10); // past midnight, on game time
    ASSERT_EQ(Clock::Now().Day(), 2);
    openByButton();
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(repairable(), (std::set<int>{0})) << "day 1 was not collected";
}

// A collect pressed again while its payout waits, or a clock moved back into a collected day,
// never pays the day twice.
TEST_F(DailyRewardTest, ADayIsPaidOnceWhateverIsPressedAgainOrWhereverTheClockIsMoved) {
    load(true);
    ASSERT_TRUE(open());
    auto* ok = card()->Find("Ok")->GetComponent<Button>();
    tap(ok->gameObject());
    ok->Click(); // as a script's press would, under the cash popup
    ok->Click();
    collectCash();
    Run(3);
    EXPECT_FALSE(shown(main()->ppcPop)) << "no second payout was queued";
    EXPECT_EQ(dailyLines(), 1u);

    Clock::Set(DateTime::FromCivil(2026, 2, 28, 20, 0, 0)); // under a day before the cycle: still its day 1
    openByButton();
    ASSERT_TRUE(open());
    EXPECT_EQ(current(), 0);
    tap(card()->Find("Ok"));
    Run(1);
    EXPECT_FALSE(shown(main()->ppcPop));
    EXPECT_FALSE(open());

    Clock::Set(DateTime::FromCivil(2026, 2, 25, 12, 0, 0)); // days before the cycle: no day is today's
    openByButton();
    EXPECT_EQ(current(), -1);
    tap(card()->Find("Ok"));
    Run(1);
    EXPECT_FALSE(shown(main()->ppcPop));
    EXPECT_EQ(dailyLines(), 1u);
    EXPECT_EQ(main()->panels.Count(), 0);
}

// The back key on the calendar's payout turns it down and goes back to the calendar, where the
// day still waits; the next back key closes the calendar.
TEST_F(DailyRewardTest, TheBackKeyOnThePayoutGoesBackToTheCalendar) {
    load(true);
    ASSERT_TRUE(open());
    tap(card()->Find("Ok"));
    ASSERT_TRUE(shown(main()->ppcPop));
    Input::Queue(Input::EventKind::Back);
    Run(1);
    EXPECT_FALSE(shown(main()->ppcPop));
    EXPECT_TRUE(open()) << "the calendar the payout came from";
    EXPECT_EQ(main()->panels.Count(), 1);
    EXPECT_EQ(flag(0), 0) << "turned down: nothing collected";
    tap(card()->Find("Ok")); // the day is still there to collect
    ASSERT_TRUE(shown(main()->ppcPop));
    tap(cashPopup()->btnGetbonus.get());
    settle();
    EXPECT_EQ(flag(0), 1);
    EXPECT_FALSE(open()) << "a collected payout closes the calendar";
    EXPECT_EQ(main()->panels.Count(), 0);
}

// The calendar closed while its payout is on screen, then the payout closed: each is counted
// down once, so the board stays still exactly as long as the cash popup is there.
TEST_F(DailyRewardTest, TheCalendarAndItsPayoutAreEachCountedDownOnce) {
    load(true);
    ASSERT_TRUE(open());
    tap(card()->Find("Ok"));
    ASSERT_TRUE(shown(main()->ppcPop));
    EXPECT_EQ(main()->panels.Count(), 2);
    card()->Find("close")->GetComponent<Button>()->Click(); // a script's press, under the popup
    EXPECT_FALSE(open());
    EXPECT_EQ(main()->panels.Count(), 1);
    main()->showCoins(PPCCoinFrom::ExchangbeBox, 10, nullptr); // another popup meanwhile
    EXPECT_EQ(main()->panels.Count(), 2);
    cashPopup()->btnClose->GetComponent<Button>()->Click(); // it lies under the coin popup now
    Run(1);
    EXPECT_FALSE(shown(main()->ppcPop));
    EXPECT_TRUE(shown(main()->coinsPop));
    EXPECT_EQ(main()->panels.Count(), 1) << "the coin popup is still counted";
    tap(coinPopup()->btnClose.get());
    settle();
    EXPECT_EQ(main()->panels.Count(), 0);
    EXPECT_EQ(flag(0), 0) << "closed without collecting";
    EXPECT_EQ(dailyLines(), 0u);
}

// The real program on two calendar days: the first launch pays day 1 in cash, the next day's
// launch has day 2 current and pays its coins.
TEST(DailyRewardRun, TwoLaunchesOnTwoDaysPayDayOneThenDayTwo) {
    testing_support::TempDir dir;
    std::string data = dir.file("data");
    // A player past the lessons, which the calendar waits out.
    std::filesystem::create_directories(data);
    PlayerPrefs::Open(data + "/prefs.sqlite");
    PlayerPrefs::SetInt(PpcManager::KEY_TOTEL_LEVEL, 5);
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    struct Launch {
        const char* now;
        const char* script;
    } launches[] = {
        {"2026/03/01 12:00:00", "at 1.5 press Ok\nat 2.5 press btnGetbonus\nat 5 quit\n"},
        {"2026/03/02 09:00:00", "at 1.5 press Ok\nat 4 press btnCollect\nat 7 quit\n"},
    };
    for (const Launch& l : launches) {
        std::string script = dir.file("day.txt");
        std::ofstream(script) << l.script;
        std::string out;
        int status = testing_support::RunCommand(std::string(HEXMERGE_BINARY) + " --headless --seed 5 --now \"" + l.now +
                                                     "\" --data-dir " + data + " --script " + script + " --dump-prefs 2>/dev/null",
                                                 out);
        ASSERT_EQ(status, 0) << out;
    }
    auto ledger = testing_support::ReadLines(data + "/SaveFiles/ppcRecord.txt");
    std::vector<std::string> daily;
    for (auto& line : ledger)
        if (line.find("|Daily|") != std::string::npos) daily.push_back(line.substr(line.find('|')));
    EXPECT_EQ(daily, (std::vector<std::string>{"|Daily|$15", "|Daily|5000"}));
    PlayerPrefs::Open(data + "/prefs.sqlite");
    EXPECT_EQ(PlayerPrefs::GetString("FirstDayily"), "2026/03/01");
    EXPECT_EQ(PlayerPrefs::GetInt("SiginDay0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SiginDay1"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("lastDailyDate"), "2026/03/02");
    PlayerPrefs::Close();
}

} // namespace
