// A window's loop runs at the frame rate while anything changes, and rests after a few quiet
// frames until the next timed wait, for no less than a frame and no more than its longest rest.
#include "engine/FramePacer.h"

#include <gtest/gtest.h>

#include <limits>

using engine::FramePacer;

namespace {

TEST(FramePacer, RestsOnlyOnceQuietAndThenUntilTheNextDueWait) {
    const double frame = 1.0 / 60, never = std::numeric_limits<double>::infinity();
    FramePacer pacer;
    bool waitForInput = true;
    for (int i = 0; i + 1 < FramePacer::kQuietFrames; ++i) {
        EXPECT_DOUBLE_EQ(pacer.RestAfter(false, never, 60, waitForInput), frame) << "quiet frame " << i;
        EXPECT_FALSE(waitForInput);
    }
    struct Case { double due, rest; };
    for (Case c : {Case{never, FramePacer::kLongestRest}, Case{0.05, 0.05}, Case{0.001, frame}, Case{0, frame}}) {
        EXPECT_DOUBLE_EQ(pacer.RestAfter(false, c.due, 60, waitForInput), c.rest) << "due in " << c.due;
        EXPECT_TRUE(waitForInput);
    }
    EXPECT_DOUBLE_EQ(pacer.RestAfter(true, never, 60, waitForInput), frame) << "something changed";
    EXPECT_FALSE(waitForInput);
    EXPECT_FALSE(pacer.quiet()) << "quiet frames are counted afresh";
}

} // namespace
