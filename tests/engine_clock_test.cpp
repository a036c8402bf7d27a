// The clock a test or a headless run sets and moves.
#include "support/TestWorld.h"

#include "engine/DateTime.h"

using namespace engine;

namespace {

TEST(TestClock, AdvancesByTheExactFrameTime) {
    const DateTime start = DateTime::FromCivil(2024, 3, 1, 10, 0, 0);
    struct Case {
        double step;
        int steps;
        int64_t ms;
    } cases[] = {
        {1.0 / 60, 600, 10000},  // frames of 16.67 ms, not 17
        {1.0 / 60, 59, 983},     // rounded once, at the end
        {0.25, 4, 1000},
        {1.0 / 3, 3, 1000},
    };
    for (auto& c : cases) {
        Clock::Set(start);
        for (int i = 0; i < c.steps; ++i) Clock::Advance(c.step);
        EXPECT_EQ(Clock::Now().Milliseconds() - start.Milliseconds(), c.ms) << c.step << " x " << c.steps;
    }
    // A new setting starts the count again.
    Clock::Set(start);
    Clock::Advance(0.0006);
    Clock::Set(start);
    Clock::Advance(0.0004);
    EXPECT_EQ(Clock::Now(), start);
}

} // namespace

namespace {

// Past the last second of year 9999 the clock stands still: every stamp it gives reads back.
TEST(TestClock, StopsAtTheLastSecondAStampCanShow) {
    Clock::Set(*DateTime::Parse("9999/12/31 23:59:58"));
    for (double step : {0.5, 1.0, 3600.0 * 24 * 400}) {
        Clock::Advance(step);
        const std::string stamp = Clock::Now().ToString();
        ASSERT_TRUE(DateTime::Parse(stamp)) << stamp;
    }
    EXPECT_EQ(Clock::Now().ToString(), "9999/12/31 23:59:59");
    EXPECT_EQ(Clock::Now().Format("yyyyMMdd-HHmmss"), "99991231-235959");
}

} // namespace
