// Dates past 2038 and before 1970 through the game's own date code, which never goes through the
// platform's time_t: on a 32-bit phone that is 32 bits wide and ends in January 2038. The
// expected numbers come from an outside calendar (Python's datetime), not from this code.
#include "support/TestWorld.h"

#include "Ppc/ExchangeTimeline.h"
#include "Ppc/PpcManager.h"
#include "Ppc/file/FileManager.h"
#include "Ppc/util/UIUtil.h"
#include "engine/DateTime.h"

using engine::Clock;
using engine::DateTime;
using testing_support::WorldFixture;

namespace {

// Checks date handling outside the 32-bit range in layers: DateTime conversions and arithmetic
// first, then the UIUtil day helpers, then a cash request passing through PpcManager, FileManager
// and ExchangeTimeline. The last two groups depend on the engine clock, so Clock::Set has to come
// before the calls whose results are checked.
class DateRange : public WorldFixture {};

// A row is converted from civil fields to milliseconds, day number, weekday and text, then back
// from the milliseconds and from the text. Both directions are needed, since an error in one could
// hide behind a matching error in the other.
TEST_F(DateRange, CivilDatesReadBackAcrossTheEpochAndThe32BitEnds) {
    struct Case {
        int y, mo, d, h, mi, s;
        int64_t ms;
        int64_t dayNumber;
        int dayOfWeek;
        const char* text;
    } cases[] = {
        {1900, 1, 1, 0, 0, 0, -2208988800000, -25567, 1, "1900/01/01 00:00:00"},
        {1901, 12, 13, 20, 45, 52, -2147483648000, -24856, 5, "1901/12/13 20:45:52"}, // 32-bit time_t's first second
        {1969, 12, 31, 23, 59, 59, -1000, -1, 3, "1969/12/31 23:59:59"},
        {1970, 1, 1, 0, 0, 0, 0, 0, 4, "1970/01/01 00:00:00"},
        {2038, 1, 19, 3, 14, 7, 2147483647000, 24855, 2, "2038/01/19 03:14:07"}, // its last second
        {2038, 1, 19, 3, 14, 8, 2147483648000, 24855, 2, "2038/01/19 03:14:08"},
        {2040, 2, 29, 12, 30, 0, 2214131400000, 25626, 3, "2040/02/29 12:30:00"},
        {2106, 2, 7, 6, 28, 16, 4294967296000, 49710, 0, "2106/02/07 06:28:16"}, // past an unsigned 32-bit count
        {2199, 12, 31, 23, 59, 59, 7258118399000, 84005, 2, "2199/12/31 23:59:59"},
    };
    for (const Case& c : cases) {
        DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Milliseconds(), c.ms) << c.text;
        // Day numbers round down, not toward zero: -1000 ms is one second before the epoch and
        // belongs to day -1.
        EXPECT_EQ(t.DayNumber(), c.dayNumber) << c.text;
        // Weekdays count from Sunday as 0, so Thursday 1970/01/01 gives 4.
        EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek) << c.text;
        EXPECT_EQ(t.ToString(), c.text);
        EXPECT_EQ(DateTime::FromMilliseconds(c.ms).Year(), c.y) << c.text;
        // The remainder must come out positive before 1970: -1000 ms reads as second 59, not -1.
        EXPECT_EQ(DateTime::FromMilliseconds(c.ms).Second(), c.s) << c.text;
        auto parsed = DateTime::Parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, t) << c.text;
    }
}

TEST_F(DateRange, ArithmeticCrossesTheEnds) {
    DateTime last = DateTime::FromCivil(2038, 1, 19, 3, 14, 7);
    EXPECT_EQ(last.AddSeconds(1).ToString(), "2038/01/19 03:14:08");
    // 86400.5 seconds is one day and 500 ms, so the fraction has to survive the addition.
    EXPECT_EQ(last.AddSeconds(86400.5).Format("yyyy/MM/dd HH:mm:ss.fff"), "2038/01/20 03:14:07.500");
    // 730 days lead to 2040/01/19; the other 70 pass through 29 February and end on 29 March.
    EXPECT_EQ(last.AddDays(800).ToString(), "2040/03/29 03:14:07");
    DateTime epoch = DateTime::FromCivil(1970, 1, 1);
    EXPECT_EQ(epoch.AddSeconds(-1).ToString(), "1969/12/31 23:59:59");
    // -250 ms belongs to the previous second, at 750 ms into it.
    EXPECT_EQ(epoch.AddSeconds(-0.25).Format("yyyy/MM/dd HH:mm:ss.fff"), "1969/12/31 23:59:59.750");
    // 1969 has 365 days, so 365 back is its first day and one more is the last of 1968.
    EXPECT_EQ(epoch.AddDays(-366).ToShortDateString(), "1968/12/31");
    // Dropping the time goes back to the same day's midnight; cutting toward zero would give 21
    // July.
    EXPECT_EQ(DateTime::FromCivil(1969, 7, 20, 20, 17, 40).Date().ToString(), "1969/07/20 00:00:00");
}

TEST_F(DateRange, DayCountsOnTheDeviceClockAcrossTheEnds) {
    Clock::Set(DateTime::FromCivil(2038, 1, 25, 12, 0, 0));
    EXPECT_EQ(UIUtil::getOffDaysCurTimeToFromTime("2038/01/17 12:00:00"), 8);
    EXPECT_EQ(UIUtil::getAddDaysByBefTime("2038/01/18 03:14:08", 1), "2038/01/19 03:14:08");
    // This one counts forward from the clock, 25 January to 1 February, where
    // getOffDaysCurTimeToFromTime above counts back to a past date.
    EXPECT_EQ(UIUtil::getOffDaysFromTim("2038/02/01 12:00:00"), 7);
    EXPECT_TRUE(UIUtil::checkOverDay("2038/01/19 03:14:08"));

    Clock::Set(DateTime::FromCivil(1970, 1, 2, 10, 0, 0)); // a device clock set back before 1970
    EXPECT_EQ(UIUtil::getOffDaysCurTimeToFromTime("1969/12/30 10:00:00"), 3);
    // The argument is an offset in days: 2 January less 3 is 30 December, with the time of day
    // kept.
    EXPECT_EQ(UIUtil::getCurTime(-3), "1969/12/30 10:00:00");
    EXPECT_FALSE(UIUtil::checkOverDay("1970/01/03"));
}

// A cash request stamped in 2040 is stored, read back and walked through its timeline, and the
// ledger line of a credit made then carries the 2040 stamp.
TEST_F(DateRange, ARequestStampedIn2040WalksItsTimeline) {
    auto& ppc = PpcManager::Instance();
    auto tiers = ppc.getExchangeNews();
    ASSERT_FALSE(tiers.empty());
    // Set before the saves, because both the request and the ledger line take their stamp from the
    // clock.
    Clock::Set(DateTime::FromCivil(2040, 2, 27, 10, 0, 0));
    ppc.saveExchangeNewsTime(tiers[0]);
    ppc.saveExchangeNewStatus(tiers[0]);
    ppc.savePPC(15, PPCCoinFrom::Daily);
    std::string stamp = ppc.getExchangeNewsTime(tiers[0]);
    EXPECT_EQ(stamp, "2040/02/27 10:00:00");
    EXPECT_EQ(ppc.getExchangeNewStatus(tiers[0]), ExchangeTimeline::Pending);
    auto lines = FileManager::Instance().LoadFileForPpcCoinModel();
    // Stops here unless there is exactly one line, as lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].time, "2040/02/27 10:00:00");

    // Stamped 27 February, the first target is three days on, 1 March because 2040 has a 29th;
    // reaching it to the second gives Pending and a target five days later. One second past that
    // is Succeed with an empty target. A clock earlier than the stamp still gives Processing and
    // the first target.
    struct Case {
        DateTime now;
        int status;
        const char* target;
    } cases[] = {
        {DateTime::FromCivil(2040, 2, 29, 9, 59, 59), ExchangeTimeline::Processing, "2040/03/01 10:00:00"},
        {DateTime::FromCivil(2040, 3, 1, 10, 0, 0), ExchangeTimeline::Pending, "2040/03/06 10:00:00"},
        {DateTime::FromCivil(2040, 3, 6, 10, 0, 1), ExchangeTimeline::Succeed, ""},
        {DateTime::FromCivil(2037, 12, 31, 10, 0, 0), ExchangeTimeline::Processing, "2040/03/01 10:00:00"}, // set back
    };
    for (const Case& c : cases) {
        Clock::Set(c.now);
        auto e = ExchangeTimeline::Evaluate(stamp);
        ASSERT_TRUE(e) << c.now.ToString();
        EXPECT_EQ(e->status, c.status) << c.now.ToString();
        EXPECT_EQ(e->target, c.target) << c.now.ToString();
    }
}

} // namespace
