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
