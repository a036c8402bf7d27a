// Date texts, day differences and countdown texts on the fake clock.
#include "Ppc/util/UIUtil.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::Clock;
using engine::DateTime;

namespace {

// The clock stands at noon plus 250 milliseconds. The extra milliseconds show whether stamps and
// comparisons work in whole seconds.
class UIUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetProcessState();
        Clock::Set(DateTime::FromCivil(2026, 3, 1, 12, 0, 0, 250));
    }
    // The reset after a test keeps the faked clock from leaking into tests of other fixtures.
    void TearDown() override { testing_support::ResetProcessState(); }
};

// The parts are simply summed as seconds, so hours above 23, fractions and negative values are
// allowed.
TimeSpan hms(int h, int m, double s) { return TimeSpan::FromSeconds(h * 3600.0 + m * 60.0 + s); }

TEST_F(UIUtilTest, FillZero) {
    const std::pair<int, const char*> cases[] = {{0, "00"}, {9, "09"}, {10, "10"}, {26, "26"}, {123, "123"}};
    for (auto [v, text] : cases) EXPECT_EQ(UIUtil::fillZero(v), text) << v;
}

// Hours count on past a day, so 26 hours read "26:00:00" instead of wrapping to 2. Fractions are
// cut, not rounded: 3.9 seconds show as 03 and 59.999 as 59.
TEST_F(UIUtilTest, SpanTexts) {
    const std::pair<TimeSpan, const char*> cases[] = {
        {hms(1, 2, 3.9), "01:02:03"}, {hms(26, 0, 0), "26:00:00"}, {hms(0, 0, 0), "00:00:00"},
        {hms(0, 59, 59.999), "00:59:59"}, {hms(100, 10, 10), "100:10:10"}};
    for (auto [span, text] : cases) EXPECT_EQ(UIUtil::getOffHMSCurTimeToFromTime(span), text);

    EXPECT_EQ(UIUtil::TimeToHhMmSs(0), "00:00:00");
    EXPECT_EQ(UIUtil::TimeToHhMmSs(3723), "01:02:03");
    EXPECT_EQ(UIUtil::TimeToHhMmSs(93600), "26:00:00");
    EXPECT_EQ(UIUtil::TimeToHhMmSsMs(59), "00:00:59.000");
}

// Less than one full second counts as over, so half a second gives true. So does a span of exactly
// 24 hours, while 1 hour does not; callers with spans of a day or more need to know this.
TEST_F(UIUtilTest, CheckOverZero) {
    const std::pair<TimeSpan, bool> cases[] = {{hms(0, 0, 0), true},   {hms(0, 0, -5), true},
                                               {hms(0, 0, 1), false},  {hms(0, 1, 0), false},
                                               {hms(24, 0, 0), true},  {hms(1, 0, 0), false},
                                               {hms(0, 0, 0.5), true}};
    for (auto [span, over] : cases) EXPECT_EQ(UIUtil::checkOverZero(span), over) << span.TotalSeconds() << " s";
}

TEST_F(UIUtilTest, DateTextsUseFixedSeparatorsAndReadBack) {
    EXPECT_EQ(UIUtil::getCurDay(), "2026/03/01");
    EXPECT_EQ(UIUtil::getCurTime(), "2026/03/01 12:00:00");
    EXPECT_EQ(UIUtil::getCurTime(31), "2026/04/01 12:00:00");
    EXPECT_EQ(UIUtil::getCutTime(), "2026/03/01 12:00:00");
    EXPECT_EQ(UIUtil::getAddDaysByBefTime("2024/02/28 23:59:59", 1), "2024/02/29 23:59:59");
    EXPECT_EQ(UIUtil::getAddDaysByBefTime("2026/12/31", 1), "2027/01/01 00:00:00");
    // The clock's 250 milliseconds are lost in both stamps, so going back three days and forward
    // again yields the same text.
    EXPECT_EQ(UIUtil::getAddDaysByBefTime(UIUtil::getCurTime(-3), 3), UIUtil::getCurTime());
    // A date in another format throws instead of being guessed at, and so does an empty text.
    EXPECT_THROW(UIUtil::getAddDaysByBefTime("01.03.2026", 1), std::invalid_argument);
    EXPECT_THROW(UIUtil::checkOverDay(""), std::invalid_argument);
}

// The difference is cut to whole days of 24 hours, not counted in calendar dates. At 23:59:59 the
// start of the day before is almost 48 hours away and still gives 1.
TEST_F(UIUtilTest, DaysSinceATextAreWholeDays) {
    for (auto [h, m] : {std::pair{0, 0}, {0, 1}, {12, 0}, {23, 59}}) {
        Clock::Set(DateTime::FromCivil(2026, 3, 1, h, m, 59));
        EXPECT_EQ(UIUtil::getOffDaysCurTimeToFromTime("2026/02/28"), 1) << h << ":" << m;
        EXPECT_EQ(UIUtil::getOffDaysCurTimeToFromTime("2026/03/01"), 0);
    }
    Clock::Set(DateTime::FromCivil(2026, 3, 1, 12, 0, 0));
    // One second short of 48 hours is still 1 day; the next line reaches the full 48 hours and
    // gives 2.
    EXPECT_EQ(UIUtil::getOffDaysCurTimeToFromTime("2026/02/27 12:00:01"), 1);
    EXPECT_EQ(UIUtil::getOffDaysCurTimeToFromTime("2026/02/27 12:00:00"), 2);
    // The stamp lies 25 hours ahead. Cutting toward zero gives -1, where rounding down would give
    // -2.
    EXPECT_EQ(UIUtil::getOffDaysCurTimeToFromTime("2026/03/02 13:00:00"), -1) << "truncated toward zero";
}

// Here a started day counts in full: 36 hours ahead give 2, and 24 hours and one second also give
// 2. For past dates rounding up moves toward zero, so 36 hours ago give -1.
TEST_F(UIUtilTest, DaysUntilATextRoundUp) {
    Clock::Set(DateTime::FromCivil(2026, 3, 1, 12, 0, 0));
    EXPECT_EQ(UIUtil::getOffDaysFromTim(UIUtil::getAddDaysByBefTime("2026/03/03 00:00:00", 0)), 2) << "36 hours ahead";
    EXPECT_EQ(UIUtil::getOffDaysFromTim("2026/03/02 12:00:00"), 1);
    EXPECT_EQ(UIUtil::getOffDaysFromTim("2026/03/02 12:00:01"), 2);
    EXPECT_EQ(UIUtil::getOffDaysFromTim("2026/03/01 12:00:00"), 0);
    EXPECT_EQ(UIUtil::getOffDaysFromTim("2026/02/28 00:00:00"), -1);
}

// Two overloads share one name: a text gives the span left until it, and a span gives its
// countdown text. One day, 1:02:03 becomes "25:02:03", since days are folded into the hours.
TEST_F(UIUtilTest, TimeLeftUntilAText) {
    Clock::Set(DateTime::FromCivil(2026, 3, 1, 12, 0, 0));
    TimeSpan left = UIUtil::getOffHMSCurTimeToFromTime("2026/03/02 13:02:03");
    EXPECT_EQ(left.Days(), 1);
    EXPECT_EQ(UIUtil::getOffHMSCurTimeToFromTime(left), "25:02:03");
    EXPECT_TRUE(UIUtil::checkOverZero(UIUtil::getOffHMSCurTimeToFromTime("2026/03/01 11:59:55")));
    EXPECT_FALSE(UIUtil::checkOverZero(UIUtil::getOffHMSCurTimeToFromTime("2026/03/01 12:00:01")));
}

TEST_F(UIUtilTest, CheckOverDay) {
    EXPECT_TRUE(UIUtil::checkOverDay("2026/03/01 11:59:59")) << "one second in the past";
    // The clock is 250 milliseconds past its own stamp. Comparing the raw times would call the
    // stamp past, so whole seconds are compared.
    EXPECT_FALSE(UIUtil::checkOverDay(UIUtil::getCurTime())) << "now's stamp is not past, milliseconds aside";
    EXPECT_FALSE(UIUtil::checkOverDay("2026/03/01 12:00:01"));
    EXPECT_TRUE(UIUtil::checkOverDay("2026/02/28"));
    EXPECT_FALSE(UIUtil::checkOverDay("2026/03/02"));
}

// Stamps are held between the first second of year 1 and the last second of year 9999. A
// five-digit year could not be parsed again, so a stored stamp would become unreadable.
TEST_F(UIUtilTest, AClockPastYear9999StillWritesStampsThatReadBack) {
    struct Case {
        DateTime now;
        const char* stamp;
    } cases[] = {
        {DateTime::FromCivil(10000, 1, 1, 0, 0, 0), "9999/12/31 23:59:59"},
        {DateTime::FromCivil(12345, 6, 7, 8, 9, 10), "9999/12/31 23:59:59"},
        {DateTime::FromCivil(9999, 12, 31, 23, 59, 59), "9999/12/31 23:59:59"},
        {DateTime::FromMilliseconds(-62135596800000 - 1000), "0001/01/01 00:00:00"}, // a second before year 1
    };
    for (const Case& c : cases) {
        Clock::Set(c.now);
        EXPECT_EQ(UIUtil::getCurTime(), c.stamp);
        EXPECT_TRUE(DateTime::Parse(UIUtil::getCurTime())) << "reads back";
        EXPECT_TRUE(DateTime::Parse(UIUtil::getCurDay()));
        // Adding three days to a clock that is already at the limit must stay within it too.
        EXPECT_TRUE(DateTime::Parse(UIUtil::getCurTime(3)));
        EXPECT_NO_THROW(UIUtil::checkOverDay("2024/03/01 10:00:00"));
    }
    EXPECT_EQ(UIUtil::getAddDaysByBefTime("9999/12/30 10:00:00", 8), "9999/12/31 23:59:59");
}

// The expected values fit together: 25202 days times 24 are 604848 hours. In the second row
// 2912383 full days and 23:59:59 remain, so the past count is cut to -2912383, the days left round
// up to 2912384 and the hours are 2912383 * 24 + 23 = 69897215.
TEST_F(UIUtilTest, DatesFarFromTheClockGiveWholeNumbersNotOverflow) {
    // 69 years and more: an int of seconds would wrap there.
    struct Case {
        DateTime now;
        const char* stamp;
        int days;              // since the stamp
        const char* countdown; // time left until it ("0" before a negative part, as fillZero has it)
        int daysLeft;          // rounded up
    } cases[] = {
        {DateTime::FromCivil(2026, 3, 1), "1957/03/01 00:00:00", 25202, "0-604848:00:00", -25202},
        {DateTime::FromCivil(2026, 3, 1), "9999/12/31 23:59:59", -2912383, "69897215:59:59", 2912384},
        {DateTime::FromCivil(9999, 12, 31, 23, 59, 59), "0001/01/01 00:00:00", 3652058, "0-87649415:0-59:0-59", -3652058},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        Clock::Set(c.now);
        EXPECT_EQ(UIUtil::getOffDaysCurTimeToFromTime(c.stamp), c.days);
        // The inner call turns the stamp into a span, the outer one turns that span into the
        // countdown text.
        EXPECT_EQ(UIUtil::getOffHMSCurTimeToFromTime(UIUtil::getOffHMSCurTimeToFromTime(c.stamp)), c.countdown);
        EXPECT_EQ(UIUtil::getOffDaysFromTim(c.stamp), c.daysLeft);
    }
    // The span between the ends of what a clock can read is held, not wrapped.
    Clock::Set(DateTime::FromMilliseconds(INT64_MAX / 2));
    TimeSpan far = UIUtil::getOffHMSCurTimeToFromTime("0001/01/01 00:00:00");
    EXPECT_LT(far.Ticks(), 0);
    // The expected value is the largest whole number of milliseconds that still fits into 64-bit
    // ticks. It is negative because the stamp lies before the clock, and a wrapped result could
    // have come out positive.
    EXPECT_EQ(far.Ticks(), -(INT64_MAX / TimeSpan::TicksPerMillisecond) * TimeSpan::TicksPerMillisecond);
}

// ReadStoredTime reports failure through its result instead of throwing. The second argument names
// the value in the log line, so the reader can see which stored time was bad.
TEST_F(UIUtilTest, AStoredTimeIsReadWithoutThrowingAndABadOneIsLogged) {
    std::vector<std::string> errorLines;
    int token = engine::Log::Subscribe([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errorLines.push_back(line);
    });
    EXPECT_TRUE(UIUtil::ReadStoredTime("2024/03/01 10:00:00", "request time"));
    EXPECT_TRUE(errorLines.empty());
    // A year with five digits does not parse, which must give a false result and exactly one error
    // line.
    EXPECT_FALSE(UIUtil::ReadStoredTime("10000/01/01 00:00:00", "request time"));
    ASSERT_EQ(errorLines.size(), 1u);
    EXPECT_NE(errorLines[0].find("request time"), std::string::npos) << errorLines[0];
    // The callback refers to the local errorLines, so it has to be removed before that vector goes
    // out of scope.
    engine::Log::Unsubscribe(token);
}

} // namespace
